// The colour module on the shipped pages of a test printer: the colour controls follow the
// adjustment target, the profile commands keep the colour-matching selection within the list, and
// the quality-set switch of the print-quality page reacts only to a change of its state.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

#include "controls/button_controls.h"
#include "dialogs/file_kinds.h"
#include "dialogs/sub_dialogs.h"
#include "engine/control_types.h"
#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "modal_steps.h"
#include "model/items/item_access.h"
#include "own_machine_folder.h"
#include "page_harness.h"
#include "platform/ini.h"
#include "settings/colour_profiles/colour_profiles.h"
#include "settings/environment/settings_paths.h"
#include "settings/resources/display_language.h"
#include "settings/ui_services/action_code.h"

namespace kelm::test {
namespace {

// Drives the colour dialogs through a PageHarness and judges them by the state behind the
// controls: which item a control is bound to, which value an item holds, and which file kind a
// dialog was opened with. Each case first moves to a work folder of its own, then builds a
// harness, requires it to be ready and opens a page. That order matters, because the lookups below
// need the page state of an opened dialog. Profile counts are planted in the settings ini, while
// all other starting values are set as items in the PrinterContext.
constexpr std::uint16_t kDithering = 2258;
constexpr std::uint16_t kBrightnessScroll = 2264;
constexpr std::uint16_t kBrightnessEdit = 2263;
constexpr std::uint16_t kSample = 2249;
constexpr std::uint16_t kAllObjectsRadio = 2976;
constexpr std::uint16_t kEachObjectRadio = 2977;
constexpr std::uint16_t kPhotoRadio = 2286;
constexpr std::uint16_t kUseSetSwitch = 2133;

// This number and the next are action codes handed to RunActionCode, not control ids, so the
// profile commands run without a button being pressed.
constexpr std::uint16_t kAddProfileThroughTable = 123;
constexpr std::uint16_t kDeleteProfile = 112;
constexpr std::uint16_t kProfileFileButton = 2826;

// Usable only once the dialog's page state exists. REQUIRE ends the test case when the page or the
// control is not found, so callers may use the returned reference without a check of their own.
ui::ControlState& ControlOf(PrinterContext& context, std::uint16_t dialog, std::uint16_t control) {
    ui::PageState* page = ui::FindPageState(context, dialog);
    REQUIRE(page != nullptr);
    ui::ControlState* state = ui::FindControlState(*page, control);
    REQUIRE(state != nullptr);
    return *state;
}

// A control without an item row yields ItemId{0}, so a lost binding shows up as a failed
// comparison instead of a null dereference.
ItemId BoundItem(PrinterContext& context, std::uint16_t dialog, std::uint16_t control) {
    const ItemRow* row = ControlOf(context, dialog, control).itemRow;
    return row != nullptr ? row->id : ItemId{0};
}

ItemId FirstSampleItem(PrinterContext& context) {
    // The sample names its items in its ColourSampleItems extra rather than through an item row,
    // so BoundItem would not do here. The first of those items stands for the target in the
    // checks.
    const auto* items = ui::GetControlExtra<ColourSampleItems>(
        ControlOf(context, Dialog::KLX_IDD_DIALOG_USER_BALANCE, kSample));
    return items != nullptr ? items->items[0] : ItemId{0};
}

// Plants profile counts straight into the settings ini, so that a case can start from a list of 2,
// 3 or 16 without adding that many profiles. It keeps a reference, so the context must outlive it.
struct ProfileList {
    PrinterContext& context;
    std::wstring Language() const { return std::wstring(GetLanguageSectionName(context)); }
    void Set(const wchar_t* key, int value) const {
        // The temporary string from to_wstring lives until the end of the full expression, so its
        // c_str() stays valid for the whole call.
        WriteIniString(Language(), key, std::to_wstring(value).c_str(), GetSettingsIniPath(context));
    }
};

}  // namespace

TEST_CASE(
    "the colour controls edit the settings of the target that the dialog starts with and is switched to") {
    REQUIRE(UseOwnMachineWorkFolder({GetModuleHandleW(nullptr)}));
    struct Case {
        std::uint32_t mode;
        std::uint32_t object;
        ItemId dithering;
        ItemId brightness;
    };
    // In mode 0 the overall items are expected even though the object is 1, so the object must not
    // count there. In mode 1 the object picks the item: 0 text, 1 line, 2 image.
    const Case cases[] = {
        {0, 1, Item::kdmDitherType, Item::kdmBrightness},
        {1, 0, Item::wdmDitherTypeText, Item::wdmBrightnessText},
        {1, 1, Item::wdmDitherTypeLine, Item::wdmBrightnessLine},
        {1, 2, Item::wdmDitherTypeImage, Item::wdmBrightnessImage},
    };
    for (const Case& each : cases) {
        // Captured values are printed with a failed check, which tells the row of the table that
        // failed.
        CAPTURE(each.mode);
        CAPTURE(each.object);
        PageHarness harness(L"colour binding");
        REQUIRE(harness.ready());
        PrinterContext& context = harness.context();
        // Mode and object are set before the page is opened, since these rows test the binding
        // made at opening. A new harness for each row keeps the previous target out of it.
        SetItemValue(context, Item::kdmAdjustMode, each.mode);
        SetItemValue(context, Item::kdmAdjustObject, each.object);
        REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_USER_PQC) != nullptr);
        CHECK(BoundItem(context, Dialog::KLX_IDD_DIALOG_USER_PQC, kDithering) == each.dithering);
        // Only the USER_PQC dialog was opened, yet the balance dialog's controls are looked up
        // too: opening the first must also set up the page state of the second.
        CHECK(BoundItem(context, Dialog::KLX_IDD_DIALOG_USER_BALANCE, kBrightnessScroll) == each.brightness);
        CHECK(BoundItem(context, Dialog::KLX_IDD_DIALOG_USER_BALANCE, kBrightnessEdit) == each.brightness);
        CHECK(FirstSampleItem(context) == each.brightness);
    }

    // The second half starts again with a fresh harness and changes the target by clicks while the
    // page is open, so the controls have to be bound anew.
    PageHarness harness(L"colour binding");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_USER_PQC) != nullptr);
    // Each object, then photographs: the dithering combo shows and edits the photographs' own.
    harness.Click(kEachObjectRadio);
    harness.Click(kPhotoRadio);
    CHECK(GetItemValue(context, Item::kdmAdjustMode) == 1);
    CHECK(BoundItem(context, Dialog::KLX_IDD_DIALOG_USER_PQC, kDithering) == Item::wdmDitherTypeImage);
    harness.SelectComboEntry(kDithering, 2);
    // The value of entry 2 is only remembered, not compared with a fixed number. When choosing
    // entry 1 then changes the same item, the combo is shown to write to the photographs' setting.
    const std::uint32_t photoDithering = GetItemValue(context, Item::wdmDitherTypeImage);
    harness.SelectComboEntry(kDithering, 1);
    CHECK(GetItemValue(context, Item::wdmDitherTypeImage) != photoDithering);
    // Back to all objects: the combo edits the overall item again.
    harness.Click(kAllObjectsRadio);
    CHECK(BoundItem(context, Dialog::KLX_IDD_DIALOG_USER_PQC, kDithering) == Item::kdmDitherType);
    // The sample belongs to the balance dialog, so this shows that the switch back reaches that
    // dialog as well as the combo.
    CHECK(FirstSampleItem(context) == Item::kdmBrightness);
}

// doctest runs the body from the top for each subcase, so every one of them gets its own harness
// and a newly opened page before its counts are written.
TEST_CASE("the profile commands keep the colour-matching selection within the list") {
    REQUIRE(UseOwnMachineWorkFolder({GetModuleHandleW(nullptr)}));
    PageHarness harness(L"colour profiles");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    const ProfileList list{context};
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_USER_ICMMODE) != nullptr);

    SUBCASE("a full list takes no profile, and the last one is chosen") {
        // With 16 of 16 places taken the count must stay 16. Profiles are numbered from 0, so the
        // last one has the value kFirstStoredProfileValue + 15.
        list.Set(L"CmmMax", 16);
        list.Set(L"CmmCount", 16);
        RunActionCode(&context, kAddProfileThroughTable);
        CHECK(GetCmmCount(context) == 16);
        CHECK(GetItemValue(context, Item::kdmColorMatchingMode) == kFirstStoredProfileValue + 15);
    }
    SUBCASE("an added profile is chosen") {
        // Two profiles take the numbers 0 and 1, so the added one gets number 2 and the count
        // becomes 3.
        list.Set(L"CmmCount", 2);
        RunActionCode(&context, kAddProfileThroughTable);
        CHECK(GetCmmCount(context) == 3);
        CHECK(GetItemValue(context, Item::kdmColorMatchingMode) == kFirstStoredProfileValue + 2);
    }
    SUBCASE("removing the last profile listed falls back to the first entry") {
        list.Set(L"CmmCount", 2);
        // Number 1 is the last of two. Once it is deleted only number 0 is left, and the selection
        // would point past the end of the list if it stayed.
        SetItemValue(context, Item::kdmColorMatchingMode, kFirstStoredProfileValue + 1);
        RunActionCode(&context, kDeleteProfile);
        CHECK(GetCmmCount(context) == 1);
        CHECK(GetItemValueId(context, Item::kdmColorMatchingMode) == Value::IDS_COLORMATCHING_OFF);
    }
    SUBCASE("removing an earlier profile keeps the choice of the one that moved up") {
        list.Set(L"CmmCount", 3);
        // Number 1 is the middle one of three. After the deletion the former number 2 takes its
        // place, so the same value is still within the list of two and now means another profile.
        SetItemValue(context, Item::kdmColorMatchingMode, kFirstStoredProfileValue + 1);
        RunActionCode(&context, kDeleteProfile);
        CHECK(GetCmmCount(context) == 2);
        CHECK(GetItemValue(context, Item::kdmColorMatchingMode) == kFirstStoredProfileValue + 1);
    }
}

TEST_CASE("the colour-balance buttons step red, green and blue together, each within its range") {
    REQUIRE(UseOwnMachineWorkFolder({GetModuleHandleW(nullptr)}));
    constexpr std::uint16_t kLessButton = 2502;
    constexpr std::uint16_t kMoreButton = 2503;
    constexpr ItemId kBalance[] = {Item::kdmColorBalanceR, Item::kdmColorBalanceG, Item::kdmColorBalanceB};
    PageHarness harness(L"colour balance");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_USER_PQC) != nullptr);
    ui::PageState* page = ui::FindPageState(context, Dialog::KLX_IDD_DIALOG_USER_BALANCE);
    REQUIRE(page != nullptr);
    struct Step {
        std::uint16_t button;
        std::int32_t expected[3];
    };
    // Red starts at the lower end of its range. The first step must leave it at -50 while green
    // goes from 0 to -1 and blue from 50 to 49.
    const std::int32_t start[] = {-50, 0, 50};
    for (std::size_t index = 0; index < 3; ++index)
        SetItemValue(context, kBalance[index], static_cast<std::uint32_t>(start[index]));
    // The second step works on the results of the first, so the order of the two matters: -50, -1,
    // 49 become -49, 0, 50.
    for (const Step& step : {Step{kLessButton, {-50, -1, 49}}, Step{kMoreButton, {-49, 0, 50}}}) {
        CAPTURE(step.button);
        // The step is called directly with the button's state, so the case depends on neither a
        // mouse press nor a repeat timer.
        ui::StepRepeatButtonTargets(context, *page,
                                    ControlOf(context, Dialog::KLX_IDD_DIALOG_USER_BALANCE, step.button));
        // Items are read as unsigned numbers. The cast takes the low byte as a signed value, so
        // 0xCE reads as -50 whether or not the upper bytes are set.
        for (std::size_t index = 0; index < 3; ++index)
            CHECK(static_cast<std::int8_t>(GetItemValue(context, kBalance[index])) == step.expected[index]);
    }
}

TEST_CASE("the profile dialog's file button opens the file-reference dialog for colour profiles only") {
    REQUIRE(UseOwnMachineWorkFolder({GetModuleHandleW(nullptr)}));
    PageHarness harness(L"profile file");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_CMMADDPROFILE) != nullptr);
    // The old-style file dialog holds the file name field 1152; it is cancelled once its kind is noted.
    constexpr int kFileNameField = 1152;
    std::uint32_t kindShown = 0;
    // ModalSteps takes over its vector, so this builds a new one for each dialog. The action
    // captures kindShown by reference, which therefore has to be declared outside both blocks.
    auto cancelNoting = [&] {
        return std::vector<ModalStep>{
            {[](HWND active) { return GetDlgItem(active, kFileNameField) != nullptr; },
             [&](HWND active) {
                 // The kind is read while the dialog is still open, before the cancel. Posting the
                 // cancel queues it for the dialog's own message loop, so the action returns
                 // before the dialog closes.
                 kindShown = ui::Sheet(context).dialogs.fileKind;
                 PostMessageW(active, WM_COMMAND, IDCANCEL, 0);
             }}};
    };
    {
        // The steps must be in place before the click, which does not return until the modal
        // dialog is closed. The block then destroys them, which stops their timer and clears the
        // shared current_ pointer before the next ones are made.
        ModalSteps steps(cancelNoting());
        harness.Click(kProfileFileButton);
        CHECK(steps.finished());
    }
    CHECK((kindShown & ui::kColourRenderingFileKind) != 0);
    // Cleared so that the checks below cannot pass or fail on the kind noted from the first
    // dialog.
    kindShown = 0;
    {
        ModalSteps steps(cancelNoting());
        ui::OpenSubDialog(context, 4, Dialog::KLX_FILEREFER, nullptr);
        CHECK(steps.finished());
    }
    // The kind is a set of bits. Requiring the file-reference bit first proves that a kind was
    // noted at all, so the missing colour bit below is not just a leftover zero.
    CHECK((kindShown & PageKind::FileReference) != 0);
    CHECK((kindShown & ui::kColourRenderingFileKind) == 0);
}

TEST_CASE("the quality-set switch reacts to a change of its state only") {
    REQUIRE(UseOwnMachineWorkFolder({GetModuleHandleW(nullptr)}));
    PageHarness harness(L"colour switch");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_PRINTQUALITY) != nullptr);
    // The starting state is read rather than assumed. The last check expects the opposite of it, 1
    // from 0 and 0 from anything else.
    const std::uint32_t before = GetItemValue(context, Item::kdmUseUserMacro);
    // A command whose box agrees with the item, as a program may send it, changes nothing.
    harness.Command(kUseSetSwitch);
    CHECK(GetItemValue(context, Item::kdmUseUserMacro) == before);
    // A click turns it round.
    harness.Click(kUseSetSwitch);
    CHECK(GetItemValue(context, Item::kdmUseUserMacro) == (before == 0 ? 1u : 0u));
}

}  // namespace kelm::test
