// The capability answers that are a flag: whether a feature is offered at all.
#include <vector>

#include "api/api_levels.h"
#include "api/item_services.h"
#include "api/printer_services.h"
#include "capabilities/capability_dispatch.h"
#include "capabilities/capability_handlers.h"
#include "capabilities/value_lists.h"
#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "model/items/item_access.h"
#include "settings/capabilities/device_capabilities.h"
#include "settings/environment/registry_settings.h"

namespace kelm {
namespace {

// kdmMachineTypeColor of a colour printer.
constexpr std::uint32_t kColorMachine = 1;
// The paper source that picks a tray by itself (DMBIN_AUTO), which is no choice for inserted
// sheets.
constexpr std::uint32_t kAutomaticSource = DMBIN_AUTO;

// Where the toner-save choice is offered (capability 274).
namespace TonerSavePlace {
// Unscoped inside a namespace, so the values convert to the handler's std::int32_t answer without
// a cast.
enum : std::int32_t { Nowhere = 0, PrintQualityPage = 1, UserSettings = 2 };
}

std::int32_t Flag(bool offered) { return offered ? 1 : 0; }

// The shared test behind the selectable, cover and inserted-sheet answers; it asks about value 0
// of the item.
bool IsSelectable(ApiContext& api, ItemId item) {
    return IsItemValueSelectable(api, item, 0, UsableTest::NotHidden);
}

}  // namespace

// For rows where being offered is the whole answer: DispatchCapability has already checked the
// row's support and test item, and answers 0 itself when either fails.
std::int32_t AnswerOne(ApiContext&, const CapabilityRow&, void*) { return 1; }

std::int32_t AnswerItemAvailable(ApiContext& api, const CapabilityRow& row, void*) {
    return Flag(ItemAvailable(api, row.item));
}

std::int32_t AnswerItemSelectable(ApiContext& api, const CapabilityRow& row, void*) {
    return Flag(IsSelectable(api, row.item));
}

// Reports whether the current value is non-zero, not the value itself: 5 answers 1.
std::int32_t AnswerItemSet(ApiContext& api, const CapabilityRow& row, void*) {
    return Flag(GetItemValue(*api.context, row.item) != 0);
}

std::int32_t AnswerColorMachine(ApiContext& api, const CapabilityRow& row, void*) {
    return Flag(GetItemValue(*api.context, row.item) == kColorMachine);
}

// Angle 0 means no landscape; any other angle, such as 90 or 270, answers 1.
std::int32_t AnswerLandscape(ApiContext& api, const CapabilityRow&, void*) {
    return Flag(GetOrientationAngle(api.context->model) != 0);
}

std::int32_t AnswerCover(ApiContext& api, const CapabilityRow& row, void*) {
    return Flag(IsSelectable(api, row.item) && CanCollate(*api.context));
}

// Inserted sheets need a second paper source to come from.
std::int32_t AnswerInsertedSheet(ApiContext& api, const CapabilityRow& row, void*) {
    if (!IsSelectable(api, row.item))
        return 0;
    // Asked twice, first for the size and then for the entries. Both calls pass through the full
    // dispatch, so the paper-source row's own checks apply, and a failure there (-1) becomes a
    // plain 0 here.
    const std::int32_t count = AskCapability(api, KELM_CAP_PAPER_SOURCES);
    if (count <= 0)
        return 0;
    std::vector<std::uint32_t> sources(static_cast<std::size_t>(count));
    const std::int32_t taken = AskCapability(api, KELM_CAP_PAPER_SOURCES, sources.data());
    std::size_t others = 0;
    // Bounded by both answers: a second call that reports more than the first cannot run past the
    // vector, and one that fails with -1 counts nothing.
    for (std::int32_t index = 0; index < taken && index < count; ++index)
        others += sources[static_cast<std::size_t>(index)] != kAutomaticSource ? 1 : 0;
    // The automatic source does not count: automatic plus one tray answers 0, automatic plus two
    // trays answers 1.
    return Flag(others > 1);
}

std::int32_t AnswerDuplex(ApiContext& api, const CapabilityRow&, void*) {
    return Flag(IsDuplexUnitInstalled(*api.context));
}

// Image shift counts as offered when the second pair of shift limits has a range, the same limits
// that AnswerShiftMargin reports for that pair.
std::int32_t AnswerImageShift(ApiContext& api, const CapabilityRow&, void*) {
    return Flag(GetShiftMarginLimits(api, LimitPairs::Second).has_value());
}

std::int32_t AnswerMergeApplication(ApiContext&, const CapabilityRow&, void*) {
    return Flag(IsCompanionAppInstalled(static_cast<int>(CompanionApp::JobBinding)));
}

std::int32_t AnswerApiFlag2(ApiContext& api, const CapabilityRow&, void*) { return Flag(IsApiFlag2Set(api)); }

// Tied to the newest level by equality, so raising kNewestApiLevel also moves the level at which
// this is offered.
std::int32_t AnswerTrackingId(ApiContext&, const CapabilityRow&, void*) {
    return Flag(CurrentApiLevel() == kNewestApiLevel);
}

// The print quality page is asked first, so it wins when the item is on both dialogs.
std::int32_t AnswerTonerSavePlace(ApiContext& api, const CapabilityRow&, void*) {
    if (IsItemOnDialog(api, Item::kdmFuncSelectTonerSave, Dialog::KLX_IDD_PRINTQUALITY))
        return TonerSavePlace::PrintQualityPage;
    if (IsItemOnDialog(api, Item::kdmFuncSelectTonerSave, Dialog::KLX_IDD_DIALOG_USER_OTHERS))
        return TonerSavePlace::UserSettings;
    return TonerSavePlace::Nowhere;
}

// Colour matching through the system is offered on Windows 2000 and Windows 98 only.
std::int32_t AnswerColorMatching(ApiContext& api, const CapabilityRow& row, void*) {
    // The system is checked before the item, so on other systems the answer is 0 whatever the
    // item's state.
    const std::uint8_t osKind = GetOsKind(*api.context);
    if (osKind != Value::KDMOSKIND_2000 && osKind != Value::KDMOSKIND_98)
        return 0;
    return Flag(ItemAvailable(api, row.item));
}

}  // namespace kelm
