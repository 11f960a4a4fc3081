// Statuses of the finishing: sort, and the one-item features staple, punch and fold.
//
// Record fields (KELM_STATUS_VALUE; enabled is the feature's switch):
//   19 sort:               value kdmSortType; version 2 also value2 the separation sheet
//                          (kdmExtOutput2SeparationSheet) and value3 its cycle
//                          (kdmSeparationSheetCycle), while the model offers separation sheets
//   20, 21, 51 staple, punch, fold: value the row's main item
#include "api/item_services.h"
#include "api/lookup_tables.h"
#include "capabilities/capability_dispatch.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "status/status_family.h"
#include "status/status_handlers.h"
#include "status/status_record_fields.h"

namespace kelm {

using namespace record_fields;

namespace {

constexpr std::uint32_t kFirstSeparationVersion = 2;
constexpr std::uint32_t kSeparationSheetOn = 1;  // the separation sheet that has a cycle

bool Accepts(ApiContext& api, ItemId item, std::uint32_t value) {
    return api::IsAccepted(api::CheckItemValue(api, item, value));
}

// The record carries separation sheets: version 2 on, and the model offers them.
bool CarriesSeparation(ApiContext& api, const StatusRow& row, std::uint32_t version) {
    // The version is tested first, so a version 1 record never leads to the capability query.
    return EffectiveVersion(row, version) >= kFirstSeparationVersion &&
           IsCapabilityOffered(api, KELM_CAP_SEPARATION_CYCLE_MAX);
}

}  // namespace

// Every check comes before the first write, so a refused sort leaves the items as they were. The
// version is tested even for a record that only switches sorting off.
std::int32_t SetSort(const StatusSetCall& call) {
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    if (!IsVersionServed(call.row, record.version))
        return kRefused;
    if (SwitchedOffBySet(call, Item::kdmFuncSelectSort))
        return kDone;
    ApiContext& api = call.api;
    const bool separation = CarriesSeparation(api, call.row, record.version);
    // The cycle counts only with separation sheet 1. With separation offered, value2 = 1 and
    // value3 = 5 has both checked and written; value2 = 0 writes the sheet, ignores the 5 and
    // leaves the stored cycle alone.
    const bool cycle = separation && record.value2 == kSeparationSheetOn;
    if (!Accepts(api, Item::kdmSortType, record.value) ||
        (separation && !Accepts(api, Item::kdmExtOutput2SeparationSheet, record.value2)) ||
        (cycle && !Accepts(api, Item::kdmSeparationSheetCycle, record.value3)))
        return kRefused;
    PrinterContext& context = *api.context;
    SetItemValue(context, Item::kdmSortType, record.value);
    if (separation)
        SetItemValue(context, Item::kdmExtOutput2SeparationSheet, record.value2);
    if (cycle)
        SetItemValue(context, Item::kdmSeparationSheetCycle, record.value3);
    // Written last, once the values it switches on are in place; the record's switch is nonzero
    // here, since 0 returned above.
    SetItemValue(context, Item::kdmFuncSelectSort, record.enabled);
    return kDone;
}

// The switch rule settles the answer unless it gives 0. Then the separation sheet is compared, and
// only if the record carries one; the sort type and the cycle are not compared.
std::int32_t CheckSort(const StatusSetCall& call) {
    const std::int32_t answer = CheckSwitchAfterSet(call, Item::kdmFuncSelectSort);
    if (answer != 0)
        return answer;
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    if (!CarriesSeparation(call.api, call.row, record.version))
        return kDone;
    return GetItemValue(*call.api.context, Item::kdmExtOutput2SeparationSheet) == record.value2 ? kDone
                                                                                                : kRefused;
}

// A null record skips the filling and still yields the size for the version, so a caller can ask
// how large a buffer it needs.
std::int32_t GetSort(const StatusGetCall& call) {
    if (!IsVersionServed(call.row, call.version)) {
        SetApiError(call.api, KELM_ERROR_VERSION);
        return kRefused;
    }
    if (KELM_STATUS_VALUE* record = ValueRecord(call)) {
        ApiContext& api = call.api;
        const PrinterContext& context = *api.context;
        record->value = GetItemValue(context, Item::kdmSortType);
        // Below version 2 value2 and value3 are left untouched. From version 2 on they are always
        // written, as 0 when the model offers no separation sheets, so the caller never reads
        // stale values.
        if (EffectiveVersion(call.row, call.version) >= kFirstSeparationVersion) {
            const bool separation = IsCapabilityOffered(api, KELM_CAP_SEPARATION_CYCLE_MAX);
            record->value2 = separation ? GetItemValue(context, Item::kdmExtOutput2SeparationSheet) : 0;
            record->value3 = separation ? GetItemValue(context, Item::kdmSeparationSheetCycle) : 0;
        }
        record->enabled = GetItemValue(context, Item::kdmFuncSelectSort);
    }
    return VersionRecordSize(call.row, call.version);
}

// Shared by staple, punch and fold: the row's identifier selects the switch item and the row's
// first related item holds the position. A record with switch 0 is done before its value is looked
// at, so the stored position stays.
std::int32_t SetFinishing(const StatusSetCall& call) {
    const ItemId switchItem = FindStatusSwitchItem(call.row.id);
    if (SwitchedOffBySet(call, switchItem))
        return kDone;
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    ApiContext& api = call.api;
    const ItemId item = FinishingPositionItem(call.row);
    // Two tests in order: the value under the present settings, then under a trial with the
    // feature on. The second catches a value, or a switch, that the rules turn down only once the
    // feature is active; it is skipped when the first already refuses.
    if (!Accepts(api, item, record.value) ||
        !ProbeSwitchedValue(api, call.row.id, switchItem, item, record.value))
        return kRefused;
    PrinterContext& context = *api.context;
    SetItemValue(context, item, record.value);
    SetItemValue(context, switchItem, record.enabled);
    return kDone;
}

// Only the switch is verified. An answer of 0, which means the switch stayed on, is turned into
// done without comparing the position.
std::int32_t CheckFinishing(const StatusSetCall& call) {
    const std::int32_t answer = CheckSwitchAfterSet(call, FindStatusSwitchItem(call.row.id));
    return answer == 0 ? kDone : answer;
}

std::int32_t GetFinishing(const StatusGetCall& call) {
    if (KELM_STATUS_VALUE* record = ValueRecord(call)) {
        const PrinterContext& context = *call.api.context;
        // The position is reported even while the switch is off; the caller has to read enabled to
        // know whether it applies.
        record->value = GetItemValue(context, FinishingPositionItem(call.row));
        record->enabled = GetItemValue(context, FindStatusSwitchItem(call.row.id));
    }
    return kValueRecordSize;
}

}  // namespace kelm
