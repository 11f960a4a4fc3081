// The colour-matching snapshot of the user sub-dialogs: the item in force remembered, put back on
// Cancel and given up on OK; and the hook items reaching the profile list through the conditions'
// hook.
#include <doctest/doctest.h>

#include <vector>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "profiles_fixture.h"
#include "settings/colour_profiles/colour_profiles.h"
#include "settings/extensions/extension_events.h"
#include "settings/extensions/page_items.h"
#include "settings/merge/public_fields.h"

namespace kelm::test {
namespace {

// Every field but kind stays zero, so the pages below differ only in their flags.
constexpr PageRecord SubDialog(std::uint32_t kind) {
    PageRecord page{};
    page.kind = kind;
    return page;
}
// Both flags are needed to count as a user sub-dialog. The page is a named constant because the
// module below recognises it by its address.
constexpr PageRecord kUserSubDialog = SubDialog(PageKind::SubDialog | PageKind::UserQualitySheet);
constexpr PageRecord kOtherSubDialog = SubDialog(PageKind::SubDialog);

// Global because the extension callback is a plain function; a test that reads it clears it first.
std::vector<std::uint32_t> seenEvents;

// The job-type module's answer to an accepted sub-dialog.
bool JobTypeModule(PrinterContext& context, std::uint32_t event, void* argument, void*) {
    seenEvents.push_back(event);
    if (event == ExtensionEvent::SubDialogAccepted) {
        const auto* notice = static_cast<SubDialogNotice*>(argument);
        CHECK(notice->page == &kUserSubDialog);
        CHECK(notice->qualitySet == -1);
        // Gives the snapshot up from inside the notice, while RestoreColorMatchingSnapshot is
        // still at work. The remembered values therefore have to be put back before this event is
        // sent.
        DiscardColorMatchingSnapshot(context, notice->page);
    }
    return false;
}

struct Adjusted {
    std::uint32_t adjustMode;
    std::uint32_t adjustObject;
    ItemId item;  // the item remembered; 0 for none
    // One bit for each slot of the snapshot: 1 for the mode, 2 for text, 4 for line and 8 for
    // image.
    std::uint8_t mask;
};

// In adjust mode 0 the general item is remembered whatever the object, as the first row shows with
// object 2. In the other modes the object chooses: 0 text, 1 line, 2 image. Object 3 has no item,
// so nothing is remembered.
TEST_CASE("the colour-matching item in force is remembered by the adjust mode and object") {
    for (const Adjusted& a :
         {Adjusted{0, 2, Item::kdmColorMatchingMode, 1}, Adjusted{1, 0, Item::wdmColorMatchingText, 2},
          Adjusted{1, 1, Item::wdmColorMatchingLine, 4}, Adjusted{2, 2, Item::wdmColorMatchingImage, 8},
          Adjusted{1, 3, 0, 0}}) {
        CAPTURE(a.adjustMode);
        CAPTURE(a.adjustObject);
        // A new context for each row, so that no mask or value is carried over from the row
        // before.
        ProfileContext profiles;
        SetItemValue(profiles.context, Item::kdmAdjustMode, a.adjustMode);
        SetItemValue(profiles.context, Item::kdmAdjustObject, a.adjustObject);
        // Only the expected item holds 203. The others hold 1, so remembering a wrong item would
        // show up as a 1 in the snapshot and not pass for an empty slot.
        for (ItemId item : {Item::kdmColorMatchingMode, Item::wdmColorMatchingText,
                            Item::wdmColorMatchingLine, Item::wdmColorMatchingImage})
            SetItemValue(profiles.context, item, item == a.item ? 203 : 1);
        RememberColorMatchingSelection(profiles.context);
        const ColorMatchingSnapshot& snapshot = profiles.context.work.colorMatching;
        CHECK(snapshot.mask == a.mask);
        // Bit and slot go together: with mask 4 only slot 2 holds 203 and the other slots are 0.
        for (std::size_t slot = 0; slot < snapshot.values.size(); ++slot)
            CHECK(snapshot.values[slot] == ((a.mask >> slot) & 1 ? 203 : 0));
    }
}

// The order matters: remember one item, change all four, then cancel. Only the remembered one may
// return to its old value.
TEST_CASE("cancelling a user sub-dialog puts back only what was remembered and ends with the mask clear") {
    ProfileContext profiles;
    PrinterContext& context = profiles.context;
    // The module is put straight into the context's extension table, so no library traits are
    // needed.
    context.work.pageExtensions = {{PageExtensionRow{.event = &JobTypeModule}, {}}};
    // Mode 1 with object 1 selects the line item, so its value 201 goes into slot 2.
    SetItemValue(context, Item::kdmAdjustMode, 1);
    SetItemValue(context, Item::kdmAdjustObject, 1);
    SetItemValue(context, Item::wdmColorMatchingLine, 201);
    RememberColorMatchingSelection(context);
    for (ItemId item : {Item::kdmColorMatchingMode, Item::wdmColorMatchingText, Item::wdmColorMatchingLine,
                        Item::wdmColorMatchingImage})
        SetItemValue(context, item, 5);

    seenEvents.clear();
    // A sub-dialog without the user flag must change nothing and send nothing. It is tried first,
    // while the snapshot is still there to be put back.
    RestoreColorMatchingSnapshot(context, &kOtherSubDialog);
    CHECK(seenEvents.empty());
    CHECK(GetItemValue(context, Item::wdmColorMatchingLine) == 5);

    RestoreColorMatchingSnapshot(context, &kUserSubDialog);
    CHECK(GetItemValue(context, Item::wdmColorMatchingLine) == 201);
    CHECK(GetItemValue(context, Item::kdmColorMatchingMode) == 5);
    CHECK(GetItemValue(context, Item::wdmColorMatchingText) == 5);
    CHECK(GetItemValue(context, Item::wdmColorMatchingImage) == 5);
    // The change is announced before the sub-dialog's end, and each event is sent once.
    CHECK(seenEvents ==
          std::vector<std::uint32_t>{MergeEvent::ColorMatchingChanged, ExtensionEvent::SubDialogAccepted});
    CHECK(context.work.colorMatching.mask == 0);
    CHECK(context.work.colorMatching.values[2] == 201);  // kept, but no longer guarded
}

TEST_CASE("only a user sub-dialog gives the remembered values up") {
    ProfileContext profiles;
    // All four slots marked as remembered, so a partial clearing would show as well.
    profiles.context.work.colorMatching.mask = 0x0f;
    DiscardColorMatchingSnapshot(profiles.context, &kOtherSubDialog);
    // A null page is allowed and counts as no user sub-dialog. Both calls without effect come
    // before the one that clears, since afterwards the mask could not show a difference.
    DiscardColorMatchingSnapshot(profiles.context, nullptr);
    CHECK(profiles.context.work.colorMatching.mask == 0x0f);
    DiscardColorMatchingSnapshot(profiles.context, &kUserSubDialog);
    CHECK(profiles.context.work.colorMatching.mask == 0);
}

TEST_CASE("revalidating against the selected quality set leaves the settings and their marks as they were") {
    ProfileContext profiles;
    PrinterContext& context = profiles.context;
    profiles.SetCount(3);
    SetItemValue(context, Item::kdmUseUserMacro, 1);
    SetItemValueId(context, Item::kdmUserPrintMacro, Value::IDS_QUALITY_KEY1);
    SetItemValue(context, Item::kdmColorMatchingMode, 202);
    profiles.SetText(Item::wdmUserSetName, L"Mine");
    // A copy, not a reference, because the call may work on the context's own states in between.
    const std::vector<ItemState> marks = context.itemStates;
    // The flag has to be set beforehand, or the check after the call could not tell keeping it
    // from never having had it.
    REQUIRE(context.work.settingsChanged);

    RevalidateColorMatchingItems(context);
    CHECK(GetItemValue(context, Item::kdmColorMatchingMode) == 202);
    CHECK(profiles.Text(Item::wdmUserSetName) == L"Mine");
    CHECK(context.work.settingsChanged);
    // Whatever the call saves in order to put the settings back must be gone when it returns.
    CHECK(context.work.snapshots.empty());
    bool sameMarks = true;
    // Collected into one result, so a difference is reported once and not for each item. Only the
    // flags are compared.
    for (std::size_t i = 0; i < marks.size(); ++i)
        sameMarks = sameMarks && marks[i].flags == context.itemStates[i].flags;
    CHECK(sameMarks);
}

TEST_CASE("the conditions' hook gives the colour-profile and job-type items their values, others 0") {
    ProfileContext profiles;
    // Sixteen profiles are a full list, which is what makes wdmJudgeHookUcf21 answer 1.
    // wdmJudgeHookUcf20 answers 1 because no profile of the user's is selected.
    profiles.SetCount(16);
    SetItemValue(profiles.context, Item::dmCopies, 5);
    SetItemValue(profiles.context, Item::kdmSeparationSheetCycle, 10);
    CHECK(EvaluatePageDerivedItem(profiles.context, Item::wdmJudgeHookUcf20) == 1);
    CHECK(EvaluatePageDerivedItem(profiles.context, Item::wdmJudgeHookUcf21) == 1);
    CHECK(EvaluatePageDerivedItem(profiles.context, Item::wdmJudgeHookUcf90) == 1);
    // Items that the hook does not serve must give 0, also those whose names lie close to the
    // served ones.
    for (ItemId other : {Item::wdmJudgeHookUcf00, Item::wdmJudgeHookUcf115, Item::wdmJudgeHookUcf30,
                         Item::wdmJudgeHookUcf91})
        CHECK(EvaluatePageDerivedItem(profiles.context, other) == 0);
}

}  // namespace
}  // namespace kelm::test
