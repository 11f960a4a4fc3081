// The quality statuses: print and balance macros with the user quality sets (262), and toner
// save (264).
#include <cstdint>

#include "api/api_context.h"
#include "api/item_services.h"
#include "capabilities/capability_dispatch.h"
#include "kelm/model_ids.h"
#include "kelmapi.h"
#include "model/items/item_access.h"
#include "settings/stored_lists/quality_sets.h"
#include "status/status_family.h"
#include "status/status_handlers.h"

namespace kelm {
namespace {

constexpr std::int32_t kRecordSize = 32;
// Selections map to set indexes by subtracting this value: 32 is index 0, 33 is index 1.
constexpr std::uint32_t kFirstQualitySetValue = 32;  // kdmUserPrintMacro of the first stored set
// The same number as the first set's selection, but a value of another item: as kdmBalanceMacro it
// says that the balance comes from a quality set.
constexpr std::uint32_t kBalanceMacroOfQualitySet = 32;
// Passed to the save as an index of its own; the subtraction used for stored sets does not apply
// to it.
constexpr int kCurrentQualitySetSlot = 128;

// Where capability 274 says the toner-save choice is offered.
enum TonerSavePlace : std::int32_t { Nowhere = 0, QualityPage = 1, UserSettings = 2 };
// Capability 275's answer when the model has a single fixed level.
constexpr std::int32_t kFixedTonerSaveLevel = 1;

bool IsOn(std::uint32_t value) { return value != 0; }

bool Accepts(ApiContext& api, ItemId item, std::uint32_t value) {
    return api::IsAccepted(api::CheckItemValue(api, item, value));
}

// Tells which record fields count on this model. A macro that is not offered has its field
// ignored, neither checked nor stored.
struct MacroOffers {
    bool printMacros = false;    // capability 266
    bool balanceMacros = false;  // capability 268
};

MacroOffers AskMacroOffers(ApiContext& api) {
    return {IsCapabilityOffered(api, KELM_CAP_PRINT_MACROS),
            IsCapabilityOffered(api, KELM_CAP_BALANCE_MACROS)};
}

// Without a quality set: the macros as the record gives them; a balance macro first lets the
// media type's rules run under the first quality set's selection.
std::int32_t SetMacrosWithoutQualitySet(ApiContext& api, const KELM_STATUS_VALUE& record,
                                        MacroOffers offers) {
    PrinterContext& context = *api.context;
    // Both macros are checked before the first write, so a bad balance macro does not leave a new
    // print macro behind.
    if (offers.printMacros && !Accepts(api, Item::kdmPrintMacro, record.value))
        return KELM_FAILED;
    if (offers.balanceMacros && !Accepts(api, Item::kdmBalanceMacro, record.value2))
        return KELM_FAILED;
    SetItemValue(context, Item::kdmUseUserMacro, 0);
    if (offers.printMacros)
        SetItemValue(context, Item::kdmPrintMacro, record.value);
    if (!offers.balanceMacros)
        return 1;
    // wdmUIStart is raised only around the media type's rules and has to be lowered again, or
    // later item changes would run with it still set.
    SetItemValue(context, Item::wdmUIStart, 1);
    SetItemValue(context, Item::kdmUserPrintMacro, kFirstQualitySetValue);
    RunItemTransacts(context, Item::kdmMediaType);
    SetItemValue(context, Item::wdmUIStart, 0);
    // Stored after the rules have run, so that the record's balance macro is the value that
    // remains whatever the rules did.
    SetItemValue(context, Item::kdmBalanceMacro, record.value2);
    if (record.value2 == kBalanceMacroOfQualitySet) {
        // The selection is read back because the rules may have changed it since it was set to 32.
        // If it is still 32, index 0 is applied.
        const std::uint32_t selection = GetItemValue(context, Item::kdmUserPrintMacro);
        ApplyQualitySetByIndex(context, static_cast<int>(selection - kFirstQualitySetValue));
    }
    return 1;
}

// With a quality set: the current quality settings are kept as the interface's own set, a
// stored set is applied.
std::int32_t SetMacrosWithQualitySet(ApiContext& api, const KELM_STATUS_VALUE& record, MacroOffers offers) {
    PrinterContext& context = *api.context;
    const std::uint32_t selection = record.value3;
    if (!Accepts(api, Item::kdmUserPrintMacro, selection))
        return KELM_FAILED;
    // The current settings are only saved, not applied, so this choice does not need the selection
    // item to be usable as a stored set does.
    if (selection == KELM_CURRENT_QUALITY_SET) {
        SaveQualitySetByIndex(context, kCurrentQualitySetSlot);
    } else {
        // Values below 32 have no index: 31 would give -1 after the subtraction. The test has to
        // stay ahead of the apply call.
        if (selection < kFirstQualitySetValue || !IsItemUsable(api, Item::kdmUserPrintMacro))
            return KELM_FAILED;
        ApplyQualitySetByIndex(context, static_cast<int>(selection - kFirstQualitySetValue));
    }
    // The switch and the selection are stored only after the set was saved or applied, and a
    // refused selection leaves both as they were.
    SetItemValue(context, Item::kdmUseUserMacro, record.enabled);
    SetItemValue(context, Item::kdmUserPrintMacro, selection);
    // On a model with balance macros only, the balance item is what shows that a quality set is in
    // force.
    if (!offers.printMacros && offers.balanceMacros)
        SetItemValue(context, Item::kdmBalanceMacro, kBalanceMacroOfQualitySet);
    return 1;
}

}  // namespace

std::int32_t SetQualityMacros(const StatusSetCall& call) {
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    const MacroOffers offers = AskMacroOffers(call.api);
    return IsOn(record.enabled) ? SetMacrosWithQualitySet(call.api, record, offers)
                                : SetMacrosWithoutQualitySet(call.api, record, offers);
}

std::int32_t CheckQualityMacros(const StatusSetCall& call) {
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    const PrinterContext& context = *call.api.context;
    if (IsOn(record.enabled)) {
        // The selection must match exactly, while the switch only has to be non-zero. The macros
        // are not compared, since the set call ignores their fields in this case.
        const bool held = GetItemValue(context, Item::kdmUserPrintMacro) == record.value3 &&
                          IsOn(GetItemValue(context, Item::kdmUseUserMacro));
        return held ? 1 : KELM_FAILED;
    }
    const MacroOffers offers = AskMacroOffers(call.api);
    if (offers.printMacros && GetItemValue(context, Item::kdmPrintMacro) != record.value)
        return KELM_FAILED;
    if (offers.balanceMacros && GetItemValue(context, Item::kdmBalanceMacro) != record.value2)
        return KELM_FAILED;
    // With balance macro 32 the switch is left out of the comparison, because the set call may
    // have applied a quality set for that value.
    if (record.value2 != kBalanceMacroOfQualitySet && GetItemValue(context, Item::kdmUseUserMacro) != 0)
        return KELM_FAILED;
    return 1;
}

std::int32_t GetQualityMacros(const StatusGetCall& call) {
    KELM_STATUS_VALUE* record = ValueRecord(call);
    if (record == nullptr)
        return kRecordSize;
    const PrinterContext& context = *call.api.context;
    record->value = GetItemValue(context, Item::kdmPrintMacro);
    record->value2 = GetItemValue(context, Item::kdmBalanceMacro);
    record->value3 = GetItemValue(context, Item::kdmUserPrintMacro);
    record->enabled = GetItemValue(context, Item::kdmUseUserMacro);
    const MacroOffers offers = AskMacroOffers(call.api);
    // On a model with balance macros only, the switch is reported as off unless the current
    // settings are the selected set, whatever kdmUseUserMacro holds.
    if (!offers.printMacros && offers.balanceMacros && record->value3 != KELM_CURRENT_QUALITY_SET)
        record->enabled = 0;
    return kRecordSize;
}

// Works through the gates in order: the model has to offer toner save, the user quality has to be
// on where the choice belongs to it, and the level has to be acceptable. The switch is stored
// last, so a refused level does not turn toner save on.
std::int32_t SetTonerSave(const StatusSetCall& call) {
    ApiContext& api = call.api;
    const std::int32_t place = AskCapability(api, KELM_CAP_TONER_SAVE_PLACE);
    if (place != QualityPage && place != UserSettings)
        return KELM_FAILED;
    if (place == UserSettings && !IsUserQualityOn(api)) {
        SetApiError(api, KELM_ERROR_QUALITY_SET);
        return KELM_FAILED;
    }
    // When this reports true the call is finished, and the record's level is neither checked nor
    // stored.
    if (SwitchedOffBySet(call, Item::kdmFuncSelectTonerSave))
        return 1;
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    PrinterContext& context = *api.context;
    // A fixed level cannot be changed, so the record has to name the stored one: with 1 stored, a
    // record asking for 2 is refused.
    if (AskCapability(api, KELM_CAP_TONER_SAVE_LEVELS) == kFixedTonerSaveLevel) {
        if (GetItemValue(context, Item::kdmTonerSave) != record.value)
            return KELM_FAILED;
    } else {
        if (!Accepts(api, Item::kdmTonerSave, record.value))
            return KELM_FAILED;
        SetItemValue(context, Item::kdmTonerSave, record.value);
    }
    SetItemValue(context, Item::kdmFuncSelectTonerSave, record.enabled);
    return 1;
}

std::int32_t CheckTonerSave(const StatusSetCall& call) {
    // A non-zero answer is already the final result; 0 means that the level and the switch still
    // have to be compared.
    const std::int32_t switched = CheckSwitchAfterSet(call, Item::kdmFuncSelectTonerSave);
    if (switched != 0)
        return switched;
    const KELM_STATUS_VALUE& record = ValueRecord(call);
    const PrinterContext& context = *call.api.context;
    // The switch is compared as on or off, so 1 and 2 count as equal, but the level has to be the
    // same number.
    const bool held = IsOn(GetItemValue(context, Item::kdmFuncSelectTonerSave)) == IsOn(record.enabled) &&
                      GetItemValue(context, Item::kdmTonerSave) == record.value;
    return held ? 1 : KELM_FAILED;
}

std::int32_t GetTonerSave(const StatusGetCall& call) {
    KELM_STATUS_VALUE* record = ValueRecord(call);
    if (record == nullptr)
        return kRecordSize;
    const PrinterContext& context = *call.api.context;
    record->value = GetItemValue(context, Item::kdmTonerSave);
    record->enabled = GetItemValue(context, Item::kdmFuncSelectTonerSave);
    return kRecordSize;
}

}  // namespace kelm
