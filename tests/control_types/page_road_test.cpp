// The control types on a fixture page of the page engine: clicks and selections reach them through
// the page's own dialog procedure and change the settings of a test printer's context.
#include <doctest/doctest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "control_fixture.h"
#include "engine/control_types.h"
#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "option_db_builder.h"
#include "page_harness.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

// The same ID registers the fixture page, opens it and finds its state afterwards.
constexpr std::uint16_t kFixtureDialog = 4950;
// These value IDs also serve as the control IDs of the two radio buttons. That is how a click on a
// button names the value to set, so the buttons cannot be given other IDs freely.
constexpr std::uint16_t kPortrait = Value::IDS_ORIENTATION_PORTRAIT;
constexpr std::uint16_t kLandscape = Value::IDS_ORIENTATION_LANDSCAPE;
constexpr std::uint16_t kPaperList = 3010;
constexpr std::uint16_t kTreeId = 3011;

// WS_GROUP on the first radio button starts the group and the second one joins it, so that the two
// exclude each other. The tree view is bound to item 0, as it does not stand for a setting.
FixturePage OrientationAndPaperPage() {
    return FixturePage{.dialogId = kFixtureDialog,
                       .caption = L"Controls",
                       .controls = {
                           {MakeRecord(kPortrait, ui::ControlType::RadioButton, Item::dmOrientation),
                            L"BUTTON",
                            BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                            {10, 10, 80, 12},
                            L"&Portrait"},
                           {MakeRecord(kLandscape, ui::ControlType::RadioButton, Item::dmOrientation),
                            L"BUTTON",
                            BS_AUTORADIOBUTTON,
                            {10, 24, 80, 12},
                            L"&Landscape"},
                           {MakeRecord(kPaperList, ui::ControlType::ListBox, Item::dmPaperSize),
                            L"LISTBOX",
                            LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
                            {100, 10, 110, 80}},
                           {MakeRecord(kTreeId, ui::ControlType::TreeView, 0),
                            L"SysTreeView32",
                            WS_BORDER,
                            {10, 95, 200, 60}},
                       }};
}

// The row is looked up by the value ID in its item data, because the order and number of the rows
// come from the printer's description. The result is -1 when no row carries the value, also for an
// empty list, and callers must check this before selecting the row.
int PaperRow(PageHarness& harness, std::uint32_t valueId) {
    HWND list = harness.control(kPaperList);
    const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        if (static_cast<std::uint32_t>(SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0)) ==
            valueId)
            return row;
    }
    return -1;
}

}  // namespace

TEST_CASE("radio buttons and a list box change the settings through the page and show them") {
    // The tree view's window class has to be registered before the page creates its controls.
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    PageHarness harness(L"control road");
    REQUIRE(harness.ready());
    harness.AddFixturePage(OrientationAndPaperPage());
    PrinterContext& context = harness.context();
    // Set before the page opens, so that the checked button proves that opening reads the current
    // setting rather than a default.
    SetItemValueId(context, Item::dmOrientation, kPortrait);
    REQUIRE(harness.OpenPage(kFixtureDialog) != nullptr);
    CHECK(IsDlgButtonChecked(harness.page(), kPortrait) == BST_CHECKED);

    harness.Click(kLandscape);
    // The click has to reach the setting and both buttons: the new one is checked and the old one
    // cleared.
    CHECK(GetItemValueId(context, Item::dmOrientation) == kLandscape);
    CHECK(IsDlgButtonChecked(harness.page(), kPortrait) == BST_UNCHECKED);
    CHECK(IsDlgButtonChecked(harness.page(), kLandscape) == BST_CHECKED);

    // The list holds the paper sizes of the description, the current one selected.
    const int a3 = PaperRow(harness, Value::IDS_PAPERSIZE_A3);
    const int a4 = PaperRow(harness, Value::IDS_PAPERSIZE_A4);
    REQUIRE(a3 >= 0);
    REQUIRE(a4 >= 0);
    // Writing the item does not go through the list box, so the test finds the state of the page
    // and refreshes the control before it looks at the selection.
    SetItemValueId(context, Item::dmPaperSize, Value::IDS_PAPERSIZE_A4);
    ui::PageState* page = ui::FindPageState(context, kFixtureDialog);
    REQUIRE(page != nullptr);
    ui::RefreshControl(context, *page, *ui::FindControlState(*page, kPaperList));
    CHECK(harness.Send(kPaperList, LB_GETCURSEL) == a4);
    // Setting the selection by message sends no LBN_SELCHANGE to the page. The command after it
    // delivers the notification that a user's pick would cause.
    harness.Send(kPaperList, LB_SETCURSEL, static_cast<WPARAM>(a3));
    harness.Command(kPaperList, LBN_SELCHANGE);
    CHECK(GetItemValueId(context, Item::dmPaperSize) == Value::IDS_PAPERSIZE_A3);
    // The same choice reads in two ways: GetItemValueId gives the string ID of the value,
    // GetItemValue the number for DEVMODE, which is 8 for A3.
    CHECK(GetItemValue(context, Item::dmPaperSize) == DMPAPER_A3);

    // The tree lists every page of the context, this one too.
    CHECK(SendMessageW(harness.control(kTreeId), TVM_GETCOUNT, 0, 0) > 0);
    SaveWindowShot(harness.page(), L"control_road");
}

// The tab control decides which of the two static texts is visible, while the caption button
// belongs to neither tab and takes its text from two strings.
TEST_CASE("a tab control and a two-part caption button work on a page of the engine") {
    constexpr std::uint16_t kTabs = 3020, kOnFirst = 3021, kOnSecond = 3022, kCaption = 3023;
    constexpr std::uint16_t kOn = 370, kOff = 371;  // "On", "Off"
    // The control records hold pointers to the extras built from these tables. Static storage
    // keeps them valid for as long as the page uses its records.
    static constexpr std::uint16_t kFirstTab[] = {kOnFirst};
    static constexpr std::uint16_t kSecondTab[] = {kOnSecond};
    static constexpr TabPage kTabList[] = {{kOn, kFirstTab}, {kOff, kSecondTab}};
    static const ControlExtra kTabRecord{TabPages{kTabList}};
    static const ControlExtra kCaptionRecord{JoinedCaption{kOn, kOff}};
    ControlRecord tabs = MakeRecord(kTabs, ui::ControlType::TabControl, 0);
    tabs.extra = &kTabRecord;
    ControlRecord caption = MakeRecord(kCaption, ui::ControlType::CaptionButton, 0);
    caption.extra = &kCaptionRecord;
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_TAB_CLASSES};
    InitCommonControlsEx(&classes);
    PageHarness harness(L"tab road");
    REQUIRE(harness.ready());
    // Both static texts are created with the page, whichever tab is current. Hiding the text of
    // the second tab is left to the tab control's handling when the page opens.
    harness.AddFixturePage(
        FixturePage{.dialogId = kFixtureDialog,
                    .caption = L"Tabs",
                    .controls = {{tabs, L"SysTabControl32", 0, {5, 5, 200, 100}},
                                 {MakeRecord(kOnFirst, ui::ControlType::StaticText, 0),
                                  L"STATIC",
                                  SS_LEFT,
                                  {20, 30, 80, 10},
                                  L"First"},
                                 {MakeRecord(kOnSecond, ui::ControlType::StaticText, 0),
                                  L"STATIC",
                                  SS_LEFT,
                                  {20, 45, 80, 10},
                                  L"Second"},
                                 {caption, L"BUTTON", BS_PUSHBUTTON, {20, 110, 100, 14}}}});
    REQUIRE(harness.OpenPage(kFixtureDialog) != nullptr);
    // IsWindowVisible also requires the parent windows to be visible, so a true result shows that
    // the page itself is on screen. The checks for a hidden text mean something just because its
    // neighbour is seen to be visible.
    auto shown = [&](std::uint16_t id) { return IsWindowVisible(harness.control(id)) != FALSE; };
    CHECK(harness.Send(kTabs, TCM_GETITEMCOUNT) == 2);
    CHECK(shown(kOnFirst));
    CHECK_FALSE(shown(kOnSecond));

    // TCM_SETCURSEL moves the tab without telling the parent. The test therefore fills in the
    // notification header itself, with window, ID and code, and sends it to the page, whose
    // handling swaps the texts.
    harness.Send(kTabs, TCM_SETCURSEL, 1);
    NMHDR change{harness.control(kTabs), kTabs, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(harness.page(), WM_NOTIFY, kTabs, reinterpret_cast<LPARAM>(&change));
    harness.Pump();
    CHECK_FALSE(shown(kOnFirst));
    CHECK(shown(kOnSecond));

    wchar_t text[32] = {};
    GetWindowTextW(harness.control(kCaption), text, 32);
    // The button is created without a caption; the strings "On" and "Off" are joined with a space
    // between them.
    CHECK(std::wstring(text) == L"On Off");
    SaveWindowShot(harness.page(), L"tab_road");
}

// The key goes to the list box window here and not to the check-list handler, so the test passes
// just when the engine has put that handler in the path of the control's own messages.
TEST_CASE("a check-list row switches its own item through the control window, past a hidden row") {
    constexpr std::uint16_t kCheckList = 3030;
    constexpr std::uint16_t kText = 261, kGraphics = 262, kPhoto = 263;
    OptionDbBuilder builder;
    const std::int32_t option = builder.AddList(60500, Item::kdmScaleH, {kText, kGraphics, kPhoto});
    const std::int32_t always = builder.AddCondition({LiteralCell(1), EndCell()});
    // Text is hidden, so row 0 is Graphics, the second value, and belongs to the second switched
    // item.
    builder.database().options[static_cast<std::size_t>(option)].rule =
        builder.AddRule({.option = 60500, .valueRules = builder.AddValueRules({{kText, always, kNone}})});
    static constexpr ItemId kSwitched[] = {Item::kdmHiddenFunc1, Item::kdmHiddenFunc2, Item::kdmHiddenFunc3};
    static const ControlExtra kItems{CheckListItems{kSwitched}};
    ControlRecord list = MakeRecord(kCheckList, ui::ControlType::CheckList, Item::kdmScaleH);
    list.extra = &kItems;
    PageHarness harness(L"check road");
    REQUIRE(harness.ready());
    harness.AddFixturePage(
        FixturePage{.dialogId = kFixtureDialog,
                    .caption = L"Checks",
                    .controls = {{list,
                                  L"LISTBOX",
                                  LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_BORDER,
                                  {10, 10, 120, 60}}}});
    // This context describes a printer with options of its own. They are exchanged before the page
    // opens, because opening fills the rows from the options that are then in place.
    PrinterContext& context = harness.context();
    // The test's options name the description's resource libraries.
    const OptionDatabase* described = context.options;
    builder.database().resourceLibraryName = described->resourceLibraryName;
    context.options = &builder.database();
    REQUIRE(harness.OpenPage(kFixtureDialog) != nullptr);
    REQUIRE(harness.Send(kCheckList, LB_GETCOUNT) == 2);
    // The settings come from the harness, so both items are set to 0 to give the key press a known
    // start.
    SetItemValue(context, Item::kdmHiddenFunc1, 0);
    SetItemValue(context, Item::kdmHiddenFunc2, 0);

    harness.Send(kCheckList, LB_SETCURSEL, 0);
    harness.Send(kCheckList, WM_CHAR, L' ');
    // The first item must stay untouched: a change there would mean that the row number was used
    // without counting the hidden row.
    CHECK(GetItemValue(context, Item::kdmHiddenFunc1) == 0);
    CHECK(GetItemValue(context, Item::kdmHiddenFunc2) == 1);
    // The rows are drawn with their check marks and texts.
    InvalidateRect(harness.control(kCheckList), nullptr, TRUE);
    // UpdateWindow has the paint message handled at once, so the rows are on the screen when their
    // pixels are read.
    UpdateWindow(harness.control(kCheckList));
    HDC dc = GetDC(harness.control(kCheckList));
    int ink = 0;
    // The area of 100 by 16 pixels at the top left covers the start of row 0. One pixel that
    // differs from the window colour is enough, as the exact drawing is tested elsewhere on a
    // surface.
    for (int x = 0; x < 100; ++x) {
        for (int y = 0; y < 16; ++y)
            ink += GetPixel(dc, x, y) != GetSysColor(COLOR_WINDOW) ? 1 : 0;
    }
    ReleaseDC(harness.control(kCheckList), dc);
    CHECK(ink > 0);
    SaveWindowShot(harness.page(), L"check_road");
    // The page closes while the test's options are still in place, and then the context gets its
    // own description back. After that nothing in the context points to the builder, which is
    // local to this test.
    harness.Close();
    context.options = described;
}

}  // namespace kelm::test
