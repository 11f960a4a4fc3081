// Radio buttons, check boxes, the push button with a two-part caption and the tab control.
#include <doctest/doctest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "control_fixture.h"
#include "controls/button_controls.h"
#include "engine/control_types.h"
#include "kelm/model_ids.h"
#include "list_printer.h"
#include "model/items/item_access.h"
#include "test_library_traits.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

constexpr SymbolId kSymbol = 60200;
// These value ids also serve as control ids below, which is how a radio button can apply its own
// id as the value.
constexpr std::uint16_t kPortrait = Value::IDS_ORIENTATION_PORTRAIT;
constexpr std::uint16_t kLandscape = Value::IDS_ORIENTATION_LANDSCAPE;
// The tests first set one copy, so reading five proves that a rule ran and reading one proves that
// none did.
constexpr std::uint32_t kRuleCopies = 5;

// Landscape, or the fold switched on, sets five copies.
struct CopyRules {
    // The context is given a pointer to this builder's database, so the rules must be declared
    // before the context and outlive it.
    OptionDbBuilder builder;
    CopyRules() {
        builder.AddList(kSymbol, Item::dmOrientation, {kPortrait, kLandscape});
        // The fold starts at 0, which is why the check box test can click straight away and expect
        // 1.
        builder.AddOption({.symbol = kSymbol + 1, .item = Item::kdmFuncSelectFold, .type = UiType::Boolean},
                          BooleanDefault(0));
        Rule(kSymbol, Item::dmOrientation, kLandscape);
        Rule(kSymbol + 1, Item::kdmFuncSelectFold, 1);
    }
    // Builds the rule from the inside out: the condition "item equals value", the action that sets
    // dmCopies to 5, and a transact that pairs the two by their indexes. For the fold the call
    // reads: when kdmFuncSelectFold equals 1, set five copies.
    void Rule(SymbolId option, ItemId item, std::uint16_t value) {
        const std::int32_t condition = builder.AddCondition(ItemEquals(item, value));
        const std::int32_t actions = builder.AddActions({{Item::dmCopies, ActionTarget::Item, kRuleCopies}});
        builder.AddRule({.option = option, .actions = builder.AddTransacts({{condition, actions}})});
    }
};

LibraryTraits ShowingMessages() {
    LibraryTraits traits;
    traits.showsMessages = true;
    return traits;
}

// Reads the check from the window, not from the item. The tests set the two apart on purpose and
// need to look at each by itself.
UINT CheckState(const ControlPage& fixture, std::uint16_t id) {
    return IsDlgButtonChecked(fixture.page.window, id);
}

}  // namespace

TEST_CASE("a clicked radio button applies its own id with the rules, and the group shows the value") {
    CopyRules rules;
    PrinterContext context = MakeContextWith(&rules.builder.database());
    // WS_GROUP on the first button alone puts both into one group, so that Windows clears one
    // automatic radio button when the other is clicked.
    ControlPage fixture(context, {{MakeRecord(kPortrait, ui::ControlType::RadioButton, Item::dmOrientation),
                                   L"BUTTON",
                                   BS_AUTORADIOBUTTON | WS_GROUP,
                                   {10, 10, 150, 30}},
                                  {MakeRecord(kLandscape, ui::ControlType::RadioButton, Item::dmOrientation),
                                   L"BUTTON",
                                   BS_AUTORADIOBUTTON,
                                   {10, 40, 150, 60}}});
    // Adds up the commands that were reported as handled, so the check for 1 after the click also
    // catches a command that was applied twice.
    int handled = 0;
    fixture.onCommand = [&](WPARAM wParam, LPARAM lParam) {
        handled +=
            ui::RadioButtonCommand(context, fixture.page, fixture.control(LOWORD(wParam)), wParam, lParam);
    };
    // Nothing in the fixture refreshes the buttons after a change, so the test has to do it before
    // it looks at their checks.
    auto refresh = [&] {
        for (ui::ControlState& button : fixture.page.controls)
            ui::RefreshRadioButton(context, fixture.page, button);
    };
    SetItemValueId(context, Item::dmOrientation, kPortrait);
    SetItemValue(context, Item::dmCopies, 1);
    refresh();
    CHECK(CheckState(fixture, kPortrait) == BST_CHECKED);
    CHECK(CheckState(fixture, kLandscape) == BST_UNCHECKED);

    // The click runs to its end inside SendMessageW. The button checks itself and then sends
    // WM_COMMAND, so the command finds landscape checked while the item still says portrait, and
    // applies landscape with its rule.
    SendMessageW(fixture.window(kLandscape), BM_CLICK, 0, 0);
    CHECK(handled == 1);
    CHECK(GetItemValueId(context, Item::dmOrientation) == kLandscape);
    CHECK(GetItemValue(context, Item::dmCopies) == kRuleCopies);
    refresh();
    CHECK(CheckState(fixture, kPortrait) == BST_UNCHECKED);
    CHECK(CheckState(fixture, kLandscape) == BST_CHECKED);

    // Checked and matching: nothing to do. Unchecked but matching (a push-like second click): applied again.
    SetItemValue(context, Item::dmCopies, 1);
    // The command is called directly here, with a high word of 0, which is BN_CLICKED. The copies
    // were put back to 1 just before, so their staying at 1 shows that the rule did not run again.
    CHECK_FALSE(ui::RadioButtonCommand(context, fixture.page, fixture.control(kLandscape), kLandscape, 0));
    CHECK(GetItemValue(context, Item::dmCopies) == 1);
    // Takes away only the check in the window; the item still holds landscape. That is enough for
    // the next command to apply the value again and bring back the five copies.
    CheckDlgButton(fixture.page.window, kLandscape, BST_UNCHECKED);
    CHECK(ui::RadioButtonCommand(context, fixture.page, fixture.control(kLandscape), kLandscape, 0));
    CHECK(GetItemValue(context, Item::dmCopies) == kRuleCopies);

    CHECK(ui::ActivateRadioButton(context, fixture.page, fixture.control(kPortrait), WM_LBUTTONDOWN, 0, 0));
    CHECK(GetItemValueId(context, Item::dmOrientation) == kPortrait);
}

TEST_CASE("a check box applies the other value only when its check and its value disagree") {
    constexpr std::uint16_t kBox = 2160;
    CopyRules rules;
    PrinterContext context = MakeContextWith(&rules.builder.database());
    ControlPage fixture(context, {{MakeRecord(kBox, ui::ControlType::CheckBox, Item::kdmFuncSelectFold),
                                   L"BUTTON",
                                   BS_AUTOCHECKBOX,
                                   {10, 10, 150, 30}}});
    // The reference stays valid for the whole test because the page's list of controls does not
    // grow once the fixture is built.
    ui::ControlState& box = fixture.control(kBox);
    fixture.onCommand = [&](WPARAM wParam, LPARAM lParam) {
        ui::CheckBoxCommand(context, fixture.page, box, wParam, lParam);
    };

    SetItemValue(context, Item::dmCopies, 1);
    ui::RefreshCheckBox(context, fixture.page, box);
    // Both the item and the box start at off. The click checks the box first, so the command sees
    // a check against a value of 0 and applies the other value, 1, which sets the five copies.
    SendMessageW(box.window, BM_CLICK, 0, 0);
    CHECK(GetItemValue(context, Item::kdmFuncSelectFold) == 1);
    CHECK(GetItemValue(context, Item::dmCopies) == kRuleCopies);
    ui::RefreshCheckBox(context, fixture.page, box);
    CHECK(CheckState(fixture, kBox) == BST_CHECKED);

    struct Case {
        std::uint32_t value;
        UINT shown;
        bool handled;
        std::uint32_t after;
    };
    // With the callback gone, only the direct calls in the loop can change the item.
    fixture.onCommand = nullptr;
    // The first two cases disagree and flip the value: 0 under a checked box becomes 1, and 1
    // under an unchecked box becomes 0. In the last two the box already matches, so the command
    // reports false and the value stays.
    for (const Case& c : {Case{0, BST_CHECKED, true, 1}, Case{1, BST_UNCHECKED, true, 0},
                          Case{1, BST_CHECKED, false, 1}, Case{0, BST_UNCHECKED, false, 0}}) {
        CAPTURE(c.value);
        CAPTURE(c.shown);
        SetItemValue(context, Item::kdmFuncSelectFold, c.value);
        CheckDlgButton(fixture.page.window, kBox, c.shown);
        CHECK(ui::CheckBoxCommand(context, fixture.page, box, kBox, 0) == c.handled);
        CHECK(GetItemValue(context, Item::kdmFuncSelectFold) == c.after);
    }
    SetItemValue(context, Item::kdmFuncSelectFold, 1);
    // Activation turns the value over from 1 to 0 without a click on the window.
    CHECK(ui::ActivateCheckBox(context, fixture.page, box, WM_LBUTTONDOWN, 0, 0));
    CHECK(GetItemValue(context, Item::kdmFuncSelectFold) == 0);
}

TEST_CASE("a push button with a two-part caption joins its strings and draws the separator it asks for") {
    constexpr std::uint16_t kButton = 2400;
    constexpr std::uint16_t kOn = 370, kOff = 371;  // "On", "Off"
    OptionDbBuilder builder;
    PrinterContext context = MakeContextWith(&builder.database());
    // The caption's two strings come from the language library, so it has to be loaded before the
    // caption is built.
    UseResourceLibraries(context);
    // The control rows keep pointers to these two extras, so they are declared ahead of the
    // fixture and outlive it. The first leaves out the third field and gets no separator; the
    // second sets it to 1.
    const ControlExtra plain = JoinedCaption{kOn, kOff};
    const ControlExtra separated = JoinedCaption{kOn, kOff, 1};
    ControlPage fixture(context, {{MakeRecord(kButton, ui::ControlType::CaptionButton, 0, &plain),
                                   L"BUTTON",
                                   BS_OWNERDRAW,
                                   {10, 10, 210, 90}},
                                  {MakeRecord(kButton + 1, ui::ControlType::CaptionButton, 0, &separated),
                                   L"BUTTON",
                                   BS_OWNERDRAW,
                                   {10, 100, 210, 180}}});
    ui::InitCaptionButton(context, fixture.page, fixture.control(kButton));
    wchar_t caption[64] = {};
    GetWindowTextW(fixture.window(kButton), caption, 64);
    CHECK(std::wstring(caption) == L"On Off");

    // The separator is a line across the text, 4 pixels above the second part.
    auto longestRun = [&](std::uint16_t id, const wchar_t* name) {
        // The surface has the size of the buttons, 200 by 80 pixels, and each call draws on a
        // fresh one.
        DrawingSurface surface(200, 80);
        DRAWITEMSTRUCT item = surface.Item(ODT_BUTTON, fixture.control(id), 0, ODA_DRAWENTIRE, 0, 0);
        CHECK(ui::PushButtonMessage(context, fixture.page, fixture.control(id), WM_DRAWITEM, id,
                                    reinterpret_cast<LPARAM>(&item)));
        surface.Save(name);
        // The colour of the face is taken near the lower right corner, 12 pixels in from both
        // edges, where neither text nor border is expected.
        const COLORREF face = surface.Pixel(surface.width - 12, surface.height - 12);
        int longest = 0;
        for (int y = 8; y < surface.height - 8; ++y) {
            int run = 0;
            // The scan leaves out a square as wide as the button is high at the left, and 8 pixels
            // at the other edges to miss the border. That leaves columns 80 to 191.
            for (int x = surface.height; x < surface.width - 8; ++x) {
                // A pixel in the face colour ends the run. Letters therefore give short runs,
                // while a line across the text gives one as long as the scanned width.
                run = surface.Pixel(x, y) != face ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        return longest;
    };
    // This is the number of columns scanned: 200 - 80 - 8 = 112. The separated caption needs one
    // row without a single gap, and the plain one must stay below 56.
    const int textWidth = 200 - 80 - 8;
    CHECK(longestRun(kButton + 1, L"caption_separated") >= textWidth);
    CHECK(longestRun(kButton, L"caption_plain") < textWidth / 2);
}

TEST_CASE("a tab control shows exactly the controls of the chosen tab") {
    constexpr std::uint16_t kTabs = 2600, kFirst = 2601, kSecond = 2602, kShared = 2603;
    constexpr std::uint16_t kTitleOn = 370, kTitleOff = 371;
    OptionDbBuilder builder;
    PrinterContext context = MakeContextWith(&builder.database());
    UseResourceLibraries(context);
    // The shared button is on both tabs, so it catches a switch that hides the old tab's controls
    // after showing those of the new one.
    const std::vector<std::uint16_t> firstTab{kFirst, kShared};
    const std::vector<std::uint16_t> secondTab{kSecond, kShared};
    const std::vector<TabPage> tabs{{kTitleOn, firstTab}, {kTitleOff, secondTab}};
    // The tab control's row points at this value, so it has to live as long as the fixture.
    const ControlExtra pages = TabPages{tabs};
    // All three buttons lie on the same spot; the test looks only at whether each is shown.
    auto button = [](std::uint16_t id) {
        return PageControl{MakeRecord(id, ui::ControlType::PushButton), L"BUTTON", 0, {20, 40, 100, 60}};
    };
    ControlPage fixture(
        context,
        {{MakeRecord(kTabs, ui::ControlType::TabControl, 0, &pages), WC_TABCONTROLW, 0, {0, 0, 300, 200}},
         {MakeRecord(kTabs + 10, ui::ControlType::TabControl), WC_TABCONTROLW, 0, {}},
         button(kFirst),
         button(kSecond),
         button(kShared)});
    // Reads the window's own style bit. IsWindowVisible would also depend on the dialog being
    // visible.
    auto shown = [&](std::uint16_t id) {
        return (GetWindowLongW(fixture.window(id), GWL_STYLE) & WS_VISIBLE) != 0;
    };

    CHECK(ui::InitTabControl(context, fixture.page, fixture.control(kTabs)) == 0);
    HWND tabControl = fixture.window(kTabs);
    REQUIRE(SendMessageW(tabControl, TCM_GETITEMCOUNT, 0, 0) == 2);
    wchar_t title[32] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = title;
    item.cchTextMax = 32;
    SendMessageW(tabControl, TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item));
    CHECK(std::wstring(title) == L"Off");
    CHECK(shown(kFirst));
    CHECK_FALSE(shown(kSecond));
    CHECK(shown(kShared));

    // TCM_SETCURSEL changes the selection without sending TCN_SELCHANGE, so the test builds the
    // notification and delivers it itself.
    SendMessageW(tabControl, TCM_SETCURSEL, 1, 0);
    NMHDR change{tabControl, kTabs, static_cast<UINT>(TCN_SELCHANGE)};
    // The message reports false even though the switch of controls has taken place, as the checks
    // after it show.
    CHECK_FALSE(ui::TabControlMessage(context, fixture.page, fixture.control(kTabs), WM_NOTIFY, kTabs,
                                      reinterpret_cast<LPARAM>(&change)));
    CHECK_FALSE(shown(kFirst));
    CHECK(shown(kSecond));
    CHECK(shown(kShared));

    // A tab control without its record gets no tabs and leaves every control as it is.
    ui::InitTabControl(context, fixture.page, fixture.control(kTabs + 10));
    CHECK(SendMessageW(fixture.window(kTabs + 10), TCM_GETITEMCOUNT, 0, 0) == 0);
    // The second tab's choice must survive the other control's setup, so these repeat the state
    // from before it.
    CHECK(shown(kSecond));
    CHECK_FALSE(shown(kFirst));
}

TEST_CASE("a push button whose option shows an alert runs the answer's actions and not its own") {
    constexpr std::uint16_t kButton = 2450;
    constexpr SymbolId kCopiesMessage = 317;  // a message of the model's table
    for (const bool alerting : {true, false}) {
        CAPTURE(alerting);
        OptionDbBuilder builder;
        const std::int32_t option = builder.AddOption(
            {.symbol = kSymbol + 5, .item = Item::kdmFuncSelectFold, .type = UiType::Boolean},
            BooleanDefault(0));
        // A condition made of a literal alone holds or fails whatever the items say: 1 raises the
        // alert in the first round, and 0 keeps it quiet in the second.
        const std::int32_t holds = builder.AddCondition({LiteralCell(alerting ? 1 : 0), EndCell()});
        const std::int32_t always = builder.AddCondition({LiteralCell(1), EndCell()});
        const std::int32_t copies = builder.AddActions({{Item::dmCopies, ActionTarget::Item, kRuleCopies}});
        // The option finds its rule by index, so the index that AddRule returns is written into
        // the option that AddOption placed in the database.
        builder.database().options[static_cast<std::size_t>(option)].rule = builder.AddRule(
            {.option = kSymbol + 5,
             .alerts = builder.AddAlerts({{holds, kCopiesMessage, MB_ICONWARNING, MB_OK, 0, kNone}}),
             .actions = builder.AddTransacts({{always, copies}})});
        PrinterContext context = MakeContextWith(&builder.database());
        ControlPage fixture(context,
                            {{MakeRecord(kButton, ui::ControlType::PushButton, Item::kdmFuncSelectFold),
                              L"BUTTON",
                              BS_PUSHBUTTON,
                              {10, 10, 100, 30}}});
        MessageBoxCounter boxes;
        // Stops the test before the button is pressed if boxes cannot be counted, since the number
        // checked below would then mean nothing.
        REQUIRE(boxes.active());
        const LibraryTraits traits = ShowingMessages();
        ScopedLibraryTraits showing(traits);
        SetItemValue(context, Item::dmCopies, 1);
        CHECK(ui::PushButtonCommand(context, fixture.page, fixture.control(kButton), kButton, 0));
        CHECK(MessageBoxCounter::shown.size() == (alerting ? 1u : 0u));
        // With the alert, one box is shown and the copies stay at 1, because its answer carries no
        // actions. Without it, no box is shown and the button's own action sets 5.
        CHECK(GetItemValue(context, Item::dmCopies) == (alerting ? 1u : kRuleCopies));
    }
}

}  // namespace kelm::test
