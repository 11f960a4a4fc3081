// The plain list box, the owner-drawn text list and the check list of the hidden functions.
#include <doctest/doctest.h>

#include <string>
#include <vector>

#include "control_fixture.h"
#include "controls/list_controls.h"
#include "engine/control_types.h"
#include "kelm/model_ids.h"
#include "list_printer.h"
#include "model/items/item_access.h"
#include "test_library_traits.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

// The symbol joins an option to its rule: AddList takes it for the option, and the rule names it
// again in its option field.
constexpr SymbolId kSymbol = 60300;
constexpr std::uint16_t kListId = 2150;
constexpr std::uint16_t kA3 = Value::IDS_PAPERSIZE_A3, kA4 = Value::IDS_PAPERSIZE_A4,
                        kA5 = Value::IDS_PAPERSIZE_A5;
constexpr std::uint16_t kLockMessage = 96;
constexpr std::uint16_t kLockPicture = 7006;
// It differs from the single copy that the first test sets beforehand, so reading 5 afterwards
// shows that the rule's action ran.
constexpr std::uint32_t kRuleCopies = 5;
// LBS_HASSTRINGS makes the owner-drawn list box keep the row texts itself, apart from the item
// data. Without it, what LB_ADDSTRING passes would become the item data, and setting the value ID
// afterwards would overwrite it.
constexpr DWORD kOwnerDrawn = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY;

// A4 is hidden and A5 disabled by their rules; choosing A3 sets five copies.
struct PaperRules {
    // The context is given the address of this database, so a test declares the rules before the
    // context and they outlive it.
    OptionDbBuilder builder;
    PaperRules() {
        // The Add calls return indexes, by which the later parts refer to the earlier ones. That
        // is why the conditions and actions are added before the rule that names them.
        const std::int32_t option = builder.AddList(kSymbol, Item::dmPaperSize, {kA3, kA4, kA5});
        // The constant 1 followed by the end cell makes a condition that holds whatever the
        // settings are.
        const std::int32_t always = builder.AddCondition({LiteralCell(1), EndCell()});
        const std::int32_t isA3 = builder.AddCondition(ItemEquals(Item::dmPaperSize, kA3));
        const std::int32_t actions = builder.AddActions({{Item::dmCopies, ActionTarget::Item, kRuleCopies}});
        // A value rule names the value, then the condition that hides it, then the one that
        // disables it, with kNone where there is no condition. So {kA4, always, kNone} takes A4
        // out of the list, while {kA5, kNone, always} leaves A5 shown but not to be chosen. The
        // returned index must go into the option's rule field to tie the two together.
        builder.database().options[static_cast<std::size_t>(option)].rule = builder.AddRule(
            {.option = kSymbol,
             .valueRules = builder.AddValueRules({{kA4, always, kNone}, {kA5, kNone, always}}),
             .actions = builder.AddTransacts({{isA3, actions}})});
    }
};

// Messages are switched on explicitly for the tests that count message boxes, so that a count of
// zero means that nothing was reported, not that reporting was off.
LibraryTraits ShowingMessages() {
    LibraryTraits traits;
    traits.showsMessages = true;
    return traits;
}

// The first column from `from` on that has a pixel other than the background.
int FirstInkColumn(const DrawingSurface& surface, COLORREF background, int from = 0) {
    for (int x = from; x < surface.width; ++x) {
        if (surface.CountOther({x, 0, x + 1, surface.height}, background) > 0)
            return x;
    }
    return surface.width;
}

}  // namespace

// The handlers are called directly, without a dialog procedure between them: first filling, then
// refreshing, then a pick that is allowed and one that is refused. The steps build on one another,
// because the refused pick must fall back to the A3 chosen before it.
TEST_CASE(
    "a list box offers its shown values, selects the current one, applies a pick and refuses a locked one") {
    PaperRules rules;
    PrinterContext context = MakeContextWith(&rules.builder.database());
    UseResourceLibraries(context);
    const ControlExtra lock = ComboLock{1, kLockPicture};
    ControlRecord record = MakeRecord(kListId, ui::ControlType::ListBox, Item::dmPaperSize, &lock);
    record.lockMessageId = kLockMessage;
    ControlPage fixture(context, {{record, L"LISTBOX", LBS_NOTIFY, {10, 10, 200, 100}}});
    ui::ControlState& list = fixture.control(kListId);
    HWND window = list.window;

    ui::InitListBoxControl(context, fixture.page, list);
    // Three values less the hidden A4 leave two rows, A3 in row 0 and A5 in row 1. The value ID in
    // the item data is what ties a row to its value, since the row number shifts when values are
    // hidden.
    REQUIRE(SendMessageW(window, LB_GETCOUNT, 0, 0) == 2);
    CHECK(SendMessageW(window, LB_GETITEMDATA, 0, 0) == kA3);
    CHECK(SendMessageW(window, LB_GETITEMDATA, 1, 0) == kA5);
    wchar_t text[64] = {};
    SendMessageW(window, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
    CHECK(std::wstring(text).starts_with(L"A5"));

    SetItemValueId(context, Item::dmPaperSize, kA4);  // no row carries it
    ui::RefreshListBoxControl(context, fixture.page, list);
    // A current value that has no row must clear the selection. A row left selected from before
    // would show a paper size that is not set.
    CHECK(SendMessageW(window, LB_GETCURSEL, 0, 0) == LB_ERR);
    // Setting the item directly does not go through the list's refusal of A5. The refresh then
    // selects row 1, so a disabled value is still shown as current when it is the one set.
    SetItemValueId(context, Item::dmPaperSize, kA5);
    ui::RefreshListBoxControl(context, fixture.page, list);
    CHECK(SendMessageW(window, LB_GETCURSEL, 0, 0) == 1);

    // The counter has to be active before a pick can raise a message, as the checks below read the
    // flags it recorded.
    MessageBoxCounter boxes;
    REQUIRE(boxes.active());
    const LibraryTraits traits = ShowingMessages();
    ScopedLibraryTraits showing(traits);
    // Starting from one copy makes the change to five visible.
    SetItemValue(context, Item::dmCopies, 1);
    // LB_SETCURSEL sends no notification, so the test hands the handler the LBN_SELCHANGE itself,
    // with the control ID in the low word and the code in the high word.
    SendMessageW(window, LB_SETCURSEL, 0, 0);
    CHECK(ui::ListBoxControlCommand(context, fixture.page, list, MAKEWPARAM(kListId, LBN_SELCHANGE), 0));
    CHECK(GetItemValueId(context, Item::dmPaperSize) == kA3);
    CHECK(GetItemValue(context, Item::dmCopies) == kRuleCopies);
    CHECK(MessageBoxCounter::shown.empty());

    // Row 1 is A5, which its rule disables. The handler still reports the notification as handled,
    // but the value stays A3, the selection goes back to row 0 and one message appears.
    SendMessageW(window, LB_SETCURSEL, 1, 0);
    CHECK(ui::ListBoxControlCommand(context, fixture.page, list, MAKEWPARAM(kListId, LBN_SELCHANGE), 0));
    CHECK(GetItemValueId(context, Item::dmPaperSize) == kA3);
    CHECK(SendMessageW(window, LB_GETCURSEL, 0, 0) == 0);
    REQUIRE(MessageBoxCounter::shown.size() == 1);
    // The mask leaves just the icon bits, so the check does not depend on the buttons or other
    // flags of the message box.
    CHECK((MessageBoxCounter::shown[0] & MB_ICONMASK) == MB_ICONINFORMATION);

    // The same row again, and other notifications, change nothing.
    CHECK_FALSE(
        ui::ListBoxControlCommand(context, fixture.page, list, MAKEWPARAM(kListId, LBN_SELCHANGE), 0));
    CHECK_FALSE(ui::ListBoxControlCommand(context, fixture.page, list, MAKEWPARAM(kListId, LBN_DBLCLK), 0));
}

// The draw requests are made by hand and given to the handler, which paints on a bitmap surface
// whose pixels are then examined. The lock record has to be there for the last case, where the
// text gives way to the lock picture.
TEST_CASE("an owner-drawn text row takes the colours of its state and moves a locked value past its lock") {
    PaperRules rules;
    PrinterContext context = MakeContextWith(&rules.builder.database());
    UseResourceLibraries(context);
    const ControlExtra lock = ComboLock{1, kLockPicture};
    ControlPage fixture(context,
                        {{MakeRecord(kListId, ui::ControlType::OwnerDrawList, Item::dmPaperSize, &lock),
                          L"LISTBOX",
                          kOwnerDrawn,
                          {10, 10, 200, 100}}});
    ui::ControlState& list = fixture.control(kListId);
    ui::InitOwnerDrawList(context, fixture.page, list);
    REQUIRE(SendMessageW(list.window, LB_GETCOUNT, 0, 0) == 2);
    {
        // A row without a text of its own shows its value's string.
        DrawingSurface surface(160, 20);
        DRAWITEMSTRUCT item = surface.Item(ODT_LISTBOX, list, 0, ODA_DRAWENTIRE, 0, kA3);
        CHECK(ui::OwnerDrawListMessage(context, fixture.page, list, WM_DRAWITEM, kListId,
                                       reinterpret_cast<LPARAM>(&item)));
        surface.Save(L"list_row_value_text");
        CHECK(surface.CountOther({0, 0, surface.width, surface.height}, GetSysColor(COLOR_WINDOW)) > 0);
    }
    // The rows that a page fills carry their own texts.
    SendMessageW(list.window, LB_RESETCONTENT, 0, 0);
    // Both rows get the same text, so a different start of the ink comes from the lock and not
    // from the letters. The list box has no sort style, so the rows stay in the order they are
    // added: A3 is row 0 and A5 is row 1.
    for (std::uint16_t value : {kA3, kA5}) {
        // LB_ADDSTRING returns the index of the new row, which is needed to attach the value ID to
        // that row.
        const auto row = SendMessageW(list.window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Paper"));
        SendMessageW(list.window, LB_SETITEMDATA, static_cast<WPARAM>(row), value);
    }

    struct Case {
        const wchar_t* name;
        UINT row;
        std::uint16_t value;
        bool disabled;
        UINT state;
        // An index for GetSysColor, not a colour; it is looked up when the row has been drawn.
        int background;
        bool movedPastLock;
    };
    // The first three cases draw the same A3 row, so that just the state changes the colours. The
    // grey background comes from the disabled control, not from the value: A5 is disabled by its
    // rule, yet its row keeps the window colour and shows its lock.
    for (const Case& c : {Case{L"list_row", 0, kA3, false, 0, COLOR_WINDOW, false},
                          Case{L"list_row_selected", 0, kA3, false, ODS_SELECTED, COLOR_HIGHLIGHT, false},
                          Case{L"list_row_disabled", 0, kA3, true, 0, COLOR_BTNFACE, false},
                          Case{L"list_row_locked", 1, kA5, false, 0, COLOR_WINDOW, true}}) {
        CAPTURE(ToUtf8(c.name));
        // Set anew in each round, so that the disabled state of the third case does not carry over
        // into the locked one.
        list.state = c.disabled ? ui::ControlStateBit::Disabled : 0;
        DrawingSurface surface(160, 20);
        // The surface starts in an odd colour, so a corner that the handler left unpainted would
        // not pass for the expected background.
        surface.Fill(RGB(1, 2, 3));
        DRAWITEMSTRUCT item = surface.Item(ODT_LISTBOX, list, c.row, ODA_DRAWENTIRE, c.state, c.value);
        CHECK(ui::OwnerDrawListMessage(context, fixture.page, list, WM_DRAWITEM, kListId,
                                       reinterpret_cast<LPARAM>(&item)));
        surface.Save(c.name);
        const COLORREF background = GetSysColor(c.background);
        // The top right corner lies beyond the short text, so it shows the plain background.
        CHECK(surface.Pixel(surface.width - 1, 0) == background);
        // A locked value's text starts past the square of its lock.
        const int square = surface.height;
        const RECT lockSquare{0, 0, square, square};
        if (c.movedPastLock) {
            CHECK(surface.CountOther(lockSquare, background) > 0);
            // The search starts behind the square, or it would find the ink of the lock picture.
            // With a row 20 pixels high the lock has columns 0 to 19 and the text must begin in
            // column 20, 21 or 22; without text the result would be 160 and fail.
            const int text = FirstInkColumn(surface, background, square);
            CHECK(text >= square);
            CHECK(text < square + 3);
        } else {
            // Without a lock the text begins at the left edge, within columns 0 to 2.
            CHECK(FirstInkColumn(surface, background) < 3);
        }
    }

    // A row without a value and a row only gaining the focus are not this handler's.
    DrawingSurface surface(160, 20);
    // An item data of 0 stands for no value here, and the handler answers false without taking the
    // request.
    DRAWITEMSTRUCT empty = surface.Item(ODT_LISTBOX, list, 0, ODA_DRAWENTIRE, 0, 0);
    CHECK_FALSE(ui::OwnerDrawListMessage(context, fixture.page, list, WM_DRAWITEM, kListId,
                                         reinterpret_cast<LPARAM>(&empty)));
    DRAWITEMSTRUCT focus = surface.Item(ODT_LISTBOX, list, 0, ODA_FOCUS, 0, kA3);
    CHECK_FALSE(ui::OwnerDrawListMessage(context, fixture.page, list, WM_DRAWITEM, kListId,
                                         reinterpret_cast<LPARAM>(&focus)));
}

// Values and switched items are paired by their position in the option's full list: Text with the
// first item, Graphics with the second, Photo with the third. As Text is hidden, row 0 is Graphics
// and must switch the second item. Using the row number as the index would switch the first one
// instead.
TEST_CASE("a check-list row switches its own item, also when rows before it are hidden") {
    constexpr std::uint16_t kText = 261, kGraphics = 262, kPhoto = 263;
    OptionDbBuilder builder;
    // The list's own item just supplies the rows here; what a row switches are the items in the
    // control's extra record.
    const std::int32_t option = builder.AddList(kSymbol, Item::kdmScaleH, {kText, kGraphics, kPhoto});
    const std::int32_t always = builder.AddCondition({LiteralCell(1), EndCell()});
    builder.database().options[static_cast<std::size_t>(option)].rule = builder.AddRule(
        {.option = kSymbol,
         .valueRules = builder.AddValueRules({{kText, always, kNone}, {kPhoto, kNone, always}})});
    PrinterContext context = MakeContextWith(&builder.database());
    UseResourceLibraries(context);
    const std::vector<ItemId> switched{Item::kdmHiddenFunc1, Item::kdmHiddenFunc2, Item::kdmHiddenFunc3};
    const ControlExtra items = CheckListItems{switched};
    ControlPage fixture(context, {{MakeRecord(kListId, ui::ControlType::CheckList, Item::kdmScaleH, &items),
                                   L"LISTBOX",
                                   kOwnerDrawn,
                                   {10, 10, 200, 100}}});
    ui::ControlState& list = fixture.control(kListId);
    ui::InitOwnerDrawList(context, fixture.page, list);
    REQUIRE(SendMessageW(list.window, LB_GETCOUNT, 0, 0) == 2);
    auto on = [&](ItemId item) { return GetItemValue(context, item); };
    // The row is selected first, because the handler finds the row by the selection. The last
    // argument is 0, which for a mouse message is the point (0, 0), yet a press on row 1 must
    // switch the item of row 1. The handler answers false even when it has switched an item.
    auto press = [&](int row, UINT message, WPARAM key) {
        SendMessageW(list.window, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        CHECK_FALSE(ui::CheckListMessage(context, fixture.page, list, message, key, 0));
    };

    press(0, WM_CHAR, L' ');
    CHECK(on(Item::kdmHiddenFunc1) == 0);
    CHECK(on(Item::kdmHiddenFunc2) == 1);
    press(1, WM_LBUTTONUP, 0);  // Photo is disabled by its rule, but the list is not
    CHECK(on(Item::kdmHiddenFunc3) == 1);
    // A key other than the space bar leaves the item at 1, and the next space turns it back to 0.
    press(0, WM_CHAR, L'x');
    CHECK(on(Item::kdmHiddenFunc2) == 1);
    press(0, WM_CHAR, L' ');
    CHECK(on(Item::kdmHiddenFunc2) == 0);
    // A disabled list ignores the click: the item was 0 before and must still be 0, where a switch
    // would have made it 1.
    list.state = ui::ControlStateBit::Disabled;
    press(0, WM_LBUTTONUP, 0);
    CHECK(on(Item::kdmHiddenFunc2) == 0);
    list.state = 0;

    // The check mark of row 0 follows its item.
    for (const std::uint32_t checked : {0u, 1u}) {
        CAPTURE(checked);
        SetItemValue(context, Item::kdmHiddenFunc2, checked);
        DrawingSurface surface(160, 20);
        DRAWITEMSTRUCT item = surface.Item(ODT_LISTBOX, list, 0, ODA_DRAWENTIRE, 0, kGraphics);
        CHECK(ui::CheckListMessage(context, fixture.page, list, WM_DRAWITEM, kListId,
                                   reinterpret_cast<LPARAM>(&item)));
        surface.Save(checked != 0 ? L"check_row_checked" : L"check_row_unchecked");
        // These nine by nine pixels lie inside the box of the check mark. They must be wholly
        // white when the item is 0 and hold some other colour when it is 1; comparing the two
        // truth values tests both directions in one check.
        const RECT inside{2, 2, 11, 11};
        CHECK((surface.CountOther(inside, RGB(255, 255, 255)) > 0) == (checked != 0));
    }
    SetItemValue(context, Item::kdmHiddenFunc2, 0);

    struct Case {
        const wchar_t* name;
        UINT row;
        std::uint16_t value;
        int background;
    };
    // Here a value disabled by its rule does turn its row grey, unlike the locked row of the text
    // list above. The control itself is enabled in both cases.
    for (const Case& c : {Case{L"check_row", 0, kGraphics, COLOR_WINDOW},
                          Case{L"check_row_disabled", 1, kPhoto, COLOR_BTNFACE}}) {
        CAPTURE(c.row);
        DrawingSurface surface(160, 20);
        DRAWITEMSTRUCT item = surface.Item(ODT_LISTBOX, list, c.row, ODA_DRAWENTIRE, 0, c.value);
        CHECK(ui::CheckListMessage(context, fixture.page, list, WM_DRAWITEM, kListId,
                                   reinterpret_cast<LPARAM>(&item)));
        surface.Save(c.name);
        // The bottom right corner gives the background, while the area from column 20 on, past the
        // check box, must hold the ink of the text.
        CHECK(surface.Pixel(surface.width - 1, surface.height - 1) == GetSysColor(c.background));
        CHECK(surface.CountOther({20, 0, surface.width, surface.height}, GetSysColor(c.background)) > 0);
    }
}

}  // namespace kelm::test
