// The get side of the status identifiers: the record version asked for, resolved and checked,
// and the handler run with the printer open.
#include "api/api_levels.h"
#include "status/status_dispatch.h"

namespace kelm {
namespace {

std::int32_t DispatchGetStatus(ApiContext& api, std::uint32_t id, void* record, std::uint32_t version) {
    const StatusRow* row = FindStatusRecord(id);
    if (row == nullptr) {
        SetApiError(api, KELM_ERROR_FAILED);
        return KELM_FAILED;
    }
    if (!row->supported) {
        SetApiError(api, KELM_ERROR_NOT_SUPPORTED);
        return KELM_FAILED;
    }
    if (row->get == nullptr)
        return KELM_FAILED;
    // Stays in scope until the function returns, so the printer is open while the handler runs.
    // The context and its settings are tested only after this, and handlers dereference both
    // without a test of their own.
    const ApiPrinterScope printer(api);
    if (!printer.IsOpen() || api.context == nullptr || api.context->settings == nullptr) {
        SetApiError(api, KELM_ERROR_FAILED);
        return KELM_FAILED;
    }
    KeptApiError kept(api);
    // The error a failing handler leaves behind unless it sets a more exact one, as GetSort does
    // with KELM_ERROR_VERSION. Success restores the kept error below.
    SetApiError(api, KELM_ERROR_FAILED);
    if (CompareGetRecordVersion(id, row->recordVersion, version) == GetVersionCheck::Higher) {
        SetApiError(api, KELM_ERROR_VERSION);
        return KELM_FAILED;
    }
    // With table version 2, a request for 0 becomes 2, 1 stays 1, and 3 was refused above.
    const std::uint32_t resolved = version == 0 ? row->recordVersion : version;
    const std::int32_t size = row->get(StatusGetCall{api, *row, record, resolved});
    if (size == KELM_FAILED)
        return KELM_FAILED;
    // Written through KELM_STATUS_VALUE whatever the record's real type, so each record must keep
    // its version at that same offset.
    if (record != nullptr)
        static_cast<KELM_STATUS_VALUE*>(record)->version = resolved;
    kept.Restore();
    return size;
}

}  // namespace

GetVersionCheck CompareGetRecordVersion(std::uint32_t, std::uint32_t tableVersion, std::uint32_t requested) {
    if (requested == 0 || requested == tableVersion)
        return GetVersionCheck::Same;
    return requested < tableVersion ? GetVersionCheck::Lower : GetVersionCheck::Higher;
}

std::int32_t GetStatus(ApiContext* api, std::uint32_t id, void* record, std::uint32_t version) {
    if (api == nullptr)
        return KELM_FAILED;
    if (!IsIdSupported(IdentifierSide::Status, id)) {
        SetApiError(*api, KELM_ERROR_NOT_SUPPORTED);
        return KELM_FAILED;
    }
    return DispatchGetStatus(*api, id, record, version);
}

}  // namespace kelm
