// The set side of the status identifiers: the checks before a handler runs, the rollback of a
// refused set and the result.
#include "status/status_dispatch.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "api/api_levels.h"
#include "api/item_services.h"
#include "api/settings_state.h"
#include "capabilities/capability_dispatch.h"
#include "capabilities/value_lists.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/rules/rule_queries.h"
#include "settings/context/saved_settings.h"
#include "settings/persistence/printer_data_store.h"

namespace kelm {
namespace {

// Capability: the interface's own user quality set is offered.
inline constexpr std::uint32_t kCapabilityUserQuality = 270;

bool IsOneOf(std::uint32_t id, std::initializer_list<std::uint32_t> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool IsInRange(std::uint32_t id, std::uint32_t first, std::uint32_t last) {
    return id >= first && id <= last;
}

// Identifiers that are refused unless their main item is usable on this printer.
bool NeedsUsableMainItem(std::uint32_t id) { return IsOneOf(id, {5, 35, 39, 42, 43, 46, 48, 51}); }

// The job actions, which a terminal-server session may not change.
bool IsJobAction(std::uint32_t id) { return IsInRange(id, 29, 33); }

// Quality settings that belong to the user quality set while the printer offers one.
bool NeedsUserQualitySet(std::uint32_t id) {
    return IsOneOf(id, {34, 35, 46, 49, 257}) || IsInRange(id, 38, 43) || IsInRange(id, 265, 269);
}

// Whether the rules leave the row's main option open to this record. The colour-matching ids
// are judged by their capabilities instead; sorting may be switched on under a disabled switch
// while the sort type stays open.
bool IsMainOptionOpen(ApiContext& api, const StatusRow& row, const void* record) {
    PrinterContext& context = *api.context;
    const OptionNode* node = row.mainItem != 0 ? FindLinkedOptionNode(api, row.mainItem) : nullptr;
    if (node == nullptr)
        return true;
    const bool hidden = IsValueHidden(context, node, 0);
    const bool disabled = IsValueDisabled(context, node, 0);
    if (!hidden && !disabled)
        return true;
    if (IsInRange(row.id, KELM_STATUS_COLOR_MATCHING, KELM_STATUS_COLOR_MATCHING_MODE))
        return true;
    if (row.id == KELM_STATUS_SORT) {
        const OptionNode* sortType = FindLinkedOptionNode(api, Item::kdmSortType);
        return disabled && !hidden && static_cast<const KELM_STATUS_VALUE*>(record)->enabled != 0 &&
               !IsValueHidden(context, sortType, 0) && !IsValueDisabled(context, sortType, 0);
    }
    return false;
}

// The error code that refuses the set before its handler runs, or KELM_ERROR_NONE.
std::int32_t CheckSetAllowed(ApiContext& api, const StatusRow& row, const void* record) {
    if (NeedsUsableMainItem(row.id) && !IsItemUsable(api, row.mainItem))
        return KELM_ERROR_NOT_SUPPORTED;
    if (IsJobAction(row.id) && IsTerminalServerMode(*api.context))
        return KELM_ERROR_TERMINAL_SERVER;
    if (NeedsUserQualitySet(row.id)) {
        const std::int32_t offered = AskCapability(api, kCapabilityUserQuality);
        if (offered != KELM_FAILED && offered != 0 && !IsUserQualityOn(api))
            return KELM_ERROR_QUALITY_SET;
    }
    if (!IsMainOptionOpen(api, row, record))
        return KELM_ERROR_REFUSED;
    return KELM_ERROR_NONE;
}

// The parts of the settings that a refused set puts back: the DEVMODE and the work store. The
// printer configuration loaded for the set stays. Unless the set is committed they are put back
// when the scope ends, also when running out of memory ends it early.
class SettingsRollback {
public:
    explicit SettingsRollback(PrinterContext& context)
        : context_(context),
          devmode_(context),
          workStore_(context.settings->bytes.begin() + kWorkStoreBase,
                     context.settings->bytes.begin() + kWorkStoreBase + kWorkStoreSize) {}
    ~SettingsRollback() {
        if (!committed_) {
            devmode_.Restore(context_);
            std::copy(workStore_.begin(), workStore_.end(),
                      context_.settings->bytes.begin() + kWorkStoreBase);
        }
    }
    SettingsRollback(const SettingsRollback&) = delete;
    SettingsRollback& operator=(const SettingsRollback&) = delete;

    void Commit() { committed_ = true; }

private:
    PrinterContext& context_;
    DevmodeBackup devmode_;
    std::vector<std::uint8_t> workStore_;
    bool committed_ = false;
};

std::int32_t Refuse(ApiContext& api, std::int32_t code) {
    SetApiError(api, code);
    return KELM_FAILED;
}

// The handler, the consequences and the after-set check; the settings are as before on -1.
std::int32_t ApplySet(ApiContext& api, const StatusRow& row, void* record, std::uint8_t* changed,
                      std::uint32_t mode) {
    PrinterContext& context = *api.context;
    SettingsRollback rollback(context);
    const bool marginsNoted = MarginOnForLayout(api, row.id);
    LoadDeviceSettings(context.printer, DeviceSettingsKind::Document, context);
    PrepareChangeTracking(api, row, record, changed);

    const StatusSetCall call{api, row, record, changed, mode};
    std::int32_t result = KELM_FAILED;
    if (const std::int32_t refusal = CheckSetAllowed(api, row, record); refusal != KELM_ERROR_NONE) {
        SetApiError(api, refusal);
    } else {
        KeptApiError kept(api);
        SetApiError(api, KELM_ERROR_REFUSED);
        if (row.set(call) == 1) {
            kept.Restore();
            ComputeStatusChanges(api, row, record, changed);
            if (changed != nullptr && !GetShiftMarginLimits(api))
                ClearIdentifierBit(changed, KELM_STATUS_IMAGE_SHIFT);
            result = 0;
            if (row.afterSet != nullptr && row.afterSet(call) != 1)
                result = Refuse(api, KELM_ERROR_REFUSED);
        }
    }
    if (result == KELM_FAILED)
        return KELM_FAILED;
    rollback.Commit();
    // The printer's stored action word is not part of the rollback, so only a done set stores it.
    if (row.storesAction)
        StoreActionItem(api, row.mainItem);
    if (marginsNoted && GetItemValue(context, Item::kdmFuncSelectMargin) == 0)
        ResetMarginsIfOff(api);
    return 0;
}

std::int32_t DispatchSetStatus(ApiContext& api, std::uint32_t id, void* record, std::uint8_t* changed,
                               std::uint32_t mode) {
    const StatusRow* row = FindStatusRecord(id);
    if (row == nullptr)
        return Refuse(api, KELM_ERROR_FAILED);
    if (!row->supported)
        return Refuse(api, KELM_ERROR_NOT_SUPPORTED);
    if (record == nullptr)
        return Refuse(api, KELM_ERROR_NO_RECORD);
    if (row->set == nullptr || api.context == nullptr || api.context->settings == nullptr)
        return Refuse(api, KELM_ERROR_FAILED);
    const ApiPrinterScope printer(api);
    if (!printer.IsOpen())
        return Refuse(api, KELM_ERROR_FAILED);
    const RecordVersionCheck check = CheckRecordVersion(id, record, row->recordVersion, mode);
    if (check == RecordVersionCheck::Skip)
        return static_cast<std::int32_t>(row->recordVersion);
    if (ApplySet(api, *row, record, changed, mode) == KELM_FAILED)
        return KELM_FAILED;
    return check == RecordVersionCheck::Newer ? static_cast<std::int32_t>(row->recordVersion) : 0;
}

}  // namespace

RecordVersionCheck CheckRecordVersion(std::uint32_t, const void* record, std::uint32_t tableVersion,
                                      std::uint32_t mode) {
    if (record == nullptr)
        return RecordVersionCheck::Skip;
    if (static_cast<const KELM_STATUS_VALUE*>(record)->version <= tableVersion)
        return RecordVersionCheck::Served;
    return mode == KELM_SET_VERSION_ONLY ? RecordVersionCheck::Skip : RecordVersionCheck::Newer;
}

void PrepareChangeTracking(ApiContext& api, const StatusRow&, const void*, std::uint8_t*) {
    PrinterContext& context = *api.context;
    if (context.saved == nullptr)
        return;
    FreeSavedFontLists(context);
    SaveSettingsCopy(context);
    SnapshotConstraints(api);
}

std::int32_t SetStatus(ApiContext* api, std::uint32_t id, void* record, std::uint8_t* changed,
                       std::uint32_t mode) {
    if (api == nullptr)
        return KELM_FAILED;
    std::int32_t result = KELM_FAILED;
    if (!IsIdSupported(IdentifierSide::Status, id))
        SetApiError(*api, KELM_ERROR_NOT_SUPPORTED);
    else
        result = DispatchSetStatus(*api, id, record, changed, mode);
    if (result == KELM_FAILED && changed != nullptr)
        std::fill_n(changed, StatusBitmapBytes(), std::uint8_t{0});
    return result;
}

}  // namespace kelm
