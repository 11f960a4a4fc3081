/*
 * Writes, verifies and reads back the one item value of a status record, and supplies the switch
 * and trial steps that handlers of larger records build on. A set has its value checked before the
 * current settings are touched, the after-set compares what the settings then hold, and a get
 * copies the item into the record. They work on the settings of the api's context, which must be
 * present before a call.
 */
#include "status/status_family.h"

#include <windows.h>

#include <span>

#include "api/item_services.h"
#include "api/settings_state.h"
#include "kelm/model_ids.h"
#include "kelm/option_database.h"
#include "model/devmode/public_fields.h"
#include "model/items/item_access.h"
#include "model/rules/action_lists.h"
#include "settings/environment/registry_settings.h"
#include "settings/paper/resolution_coupling.h"

namespace kelm {
namespace {

// The companion application whose install decides whether merge jobs may be asked for.
inline constexpr int kJobMergeApplication = 2;

std::span<std::uint8_t> CurrentDevmode(PrinterContext& context) {
    return std::span<std::uint8_t>(context.settings->bytes).first(kDevmodeSize);
}

}  // namespace

void RunItemTransacts(PrinterContext& context, ItemId item) {
    if (context.options == nullptr || item == 0)
        return;
    // The loop goes on after a match, so several nodes with the same item all run.
    for (const OptionNode& node : context.options->options) {
        if (node.item == item)
            RunOptionTransact(context, &node);
    }
}

std::int32_t SetMainItemValue(const StatusSetCall& call) {
    PrinterContext& context = *call.api.context;
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    const ItemId item = call.row.mainItem;
    if (call.row.id == KELM_STATUS_ACTION_MERGE && !IsCompanionAppInstalled(kJobMergeApplication))
        return KELM_FAILED;
    if (!api::IsAccepted(api::CheckItemValue(call.api, item, record.value)))
        return KELM_FAILED;
    SetItemValue(context, item, record.value);
    // A row with devmodeField 0 has no dmFields bit to raise.
    if (call.row.devmodeField != 0)
        SetDevmodeFieldBits(CurrentDevmode(context), call.row.devmodeField);
    return 1;
}

std::int32_t CheckMainItemValue(const StatusSetCall& call) {
    return GetItemValue(*call.api.context, call.row.mainItem) == ValueRecord(call).value ? 1 : KELM_FAILED;
}

std::int32_t GetMainItemValue(const StatusGetCall& call) {
    if (KELM_STATUS_VALUE* record = ValueRecord(call))
        record->value = GetItemValue(*call.api.context, call.row.mainItem);
    return sizeof(KELM_STATUS_VALUE);
}

std::int32_t AcceptAfterSet(const StatusSetCall&) { return 1; }

bool SwitchedOffBySet(const StatusSetCall& call, ItemId switchItem) {
    if (ValueRecord(call).enabled != 0)
        return false;
    SetItemValue(*call.api.context, switchItem, 0);
    return true;
}

std::int32_t CheckSwitchAfterSet(const StatusSetCall& call, ItemId switchItem) {
    if (ValueRecord(call).enabled == 0)
        return 1;
    if (GetItemValue(*call.api.context, switchItem) == 0)
        return KELM_FAILED;
    return 0;
}

bool ProbeSwitchedValue(ApiContext& api, std::uint32_t id, ItemId switchItem, ItemId item,
                        std::uint32_t value) {
    PrinterContext& context = *api.context;
    // With the feature already on no trial is needed: a plain CheckItemValue, such as SetFinishing
    // makes first, already judges the value under that condition.
    if (GetItemValue(context, switchItem) != 0)
        return true;
    // Has to live until the return, whose result is computed from the trial settings before the
    // destructor runs.
    const DevmodeTrial trial(context);
    SetItemValue(context, switchItem, 1);
    SetItemValue(context, item, value);
    if (id == KELM_STATUS_DUPLEX)
        SetDevmodeDuplex(context, CurrentDevmode(context));
    RunItemTransacts(context, switchItem);
    // Repeated because the transacts may have changed items since the first call.
    SetDevmodeDuplex(context, CurrentDevmode(context));
    RevalidateKeepingFinishing(api);
    // An accepted value is not enough: the switch must also have survived the revalidation.
    return GetItemValue(context, switchItem) != 0 && api::IsAccepted(api::CheckItemValue(api, item, value));
}

}  // namespace kelm
