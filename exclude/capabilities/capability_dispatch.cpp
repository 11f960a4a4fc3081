// KELMDrvGetCaps: the routing of an identifier, the checks before a handler and the last error
// kept across it.
#include "capabilities/capability_dispatch.h"

#include <cstring>
#include <new>

#include "api/api_levels.h"
#include "api/item_services.h"
#include "api/settings_state.h"
#include "capabilities/capability_aggregate.h"
#include "capabilities/capability_table.h"
#include "settings/capabilities/device_capabilities.h"

namespace kelm {
namespace {

// The action capabilities that a terminal-server session never offers.
constexpr std::uint32_t kFirstActionCapability = KELM_CAP_ACTION_MERGE;
constexpr std::uint32_t kLastActionCapability = KELM_CAP_ACTION_OVERLAY;

bool IsActionCapability(std::uint32_t id) {
    return id >= kFirstActionCapability && id <= kLastActionCapability;
}

// A supported row's answer, with the printer open for the call. A handler that fails leaves
// KELM_ERROR_FAILED unless it stored a code of its own; any other answer keeps the last error.
std::int32_t DispatchCapability(ApiContext& api, std::uint32_t id, void* buffer) {
    const CapabilityRow* row = FindCapabilityRecord(id);
    if (row == nullptr || !row->supported || row->handler == nullptr)
        return 0;
    ApiPrinterScope printer(api);
    if (!printer.IsOpen()) {
        SetApiError(api, KELM_ERROR_FAILED);
        return kNoCapabilityList;
    }
    if (row->testItem != 0 && !IsItemUsable(api, row->testItem))
        return 0;
    if (IsActionCapability(id) && IsTerminalServerMode(*api.context))
        return 0;
    KeptApiError kept(api);
    SetApiError(api, KELM_ERROR_FAILED);
    std::int32_t answer = kNoCapabilityList;
    try {
        answer = row->handler(api, *row, buffer);
    } catch (const std::bad_alloc&) {
        // The capability's lists could not be built: this answer fails, the caller's others stand.
        answer = kNoCapabilityList;
    }
    if (answer != kNoCapabilityList)
        kept.Restore();
    return answer;
}

}  // namespace

std::intptr_t GetCapabilities(ApiContext* api, std::uint32_t id, void* buffer) {
    if (api == nullptr)
        return kNoCapabilityList;
    switch (id) {
        case KELM_CAPS_ALL:
            return reinterpret_cast<std::intptr_t>(GetAllCapabilities(*api));
        case KELM_CAPS_FREE_ALL:
            return FreeAllCapabilities(static_cast<KELM_CAPABILITIES*>(buffer));
    }
    return AskCapability(*api, id, buffer);
}

std::int32_t AskCapability(ApiContext& api, std::uint32_t id, void* buffer) {
    if (id == KELM_CAPS_STATUS_BITMAP)
        return SupportedStatusBitmap(buffer);
    if (!IsIdSupported(IdentifierSide::Capability, id))
        return 0;
    return DispatchCapability(api, id, buffer);
}

bool IsCapabilityOffered(ApiContext& api, std::uint32_t id) {
    const std::int32_t answer = AskCapability(api, id);
    return answer != 0 && answer != kNoCapabilityList;
}

std::int32_t SupportedStatusBitmap(void* buffer) {
    const std::uint32_t size = StatusBitmapBytes();
    if (buffer == nullptr)
        return static_cast<std::int32_t>(size);
    auto* bitmap = static_cast<std::uint8_t*>(buffer);
    std::memset(bitmap, 0, size);
    const IdentifierCounts counts = CurrentIdentifierCounts(IdentifierSide::Status);
    auto mark = [&](std::uint32_t id) {
        if ((id - 1) / 8 < size && IsIdSupported(IdentifierSide::Status, id))
            SetIdentifierBit(bitmap, id);
    };
    for (std::uint32_t id = 1; id <= counts.low; ++id)
        mark(id);
    for (std::uint32_t id = kFirstHighIdentifier; id <= counts.high; ++id)
        mark(id);
    return static_cast<std::int32_t>(size);
}

}  // namespace kelm
