// The device options page: switching the installed options keeps at most one finisher, the tray
// list shows the trays whose units are installed, and the chosen tray's editing controls write that
// tray's items.
#include <doctest/doctest.h>

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <cwchar>
#include <vector>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "page_harness.h"
#include "pages/device_options/device_options_parts.h"

namespace kelm::test {
namespace {

namespace Control = ui::DeviceOptionsControl;

// Option value ids of the list.
namespace Option {
// These ids are the item data of the option list's rows. They are neither row numbers nor the
// items that the options set.
enum : std::uint16_t {
    Duplex = 3340,
    LargeCapacityTrays = 838,
    CoverFeeder = 811,
    BookletFinisher = 842,
    FoldingUnit = 13096,
    FinisherMfNa = 846,
    FinisherMfEu = 847,
    FinisherMfNe = 848,
    Finisher50Na = 863,
    Finisher100Na = 851,
    Finisher100 = 850,
};
}

// InstalledFinishers reports in this order and its result is compared as a vector, so an expected
// list of several finishers would have to follow it.
constexpr auto kFinishers =
    std::to_array<ItemId>({Item::kdmOutputOption2TypeFIN1NA, Item::kdmOutputOption2TypeFIN1EU,
                           Item::kdmOutputOption2TypeFIN1NE, Item::kdmOutputOption2TypeFIN1NoPunch,
                           Item::kdmOutputOption2TypeFIN2NA, Item::kdmOutputOption2TypeFIN2EU,
                           Item::kdmOutputOption2TypeFIN2NE, Item::kdmOutputOption2TypeFIN2NoPunch,
                           Item::kdmOutputOption2TypeFIN3NA, Item::kdmOutputOption2TypeFIN3EU,
                           Item::kdmOutputOption2TypeFIN3NE, Item::kdmOutputOption2TypeFIN3NoPunch});

// Looks at every finisher item and not just the expected one, so that a finisher that should have
// been taken off shows up in the comparison.
std::vector<ItemId> InstalledFinishers(PrinterContext& context) {
    std::vector<ItemId> installed;
    for (const ItemId item : kFinishers) {
        if (GetItemValue(context, item) != 0)
            installed.push_back(item);
    }
    return installed;
}

// Chooses the option's row and presses Space on it, as a user switches an option.
void SwitchOption(PageHarness& harness, std::uint16_t option) {
    // The row is searched by its option id, so the tests hold whatever the order of the list.
    HWND list = harness.control(Control::OptionList);
    const auto rows = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < rows; ++row) {
        if (static_cast<std::uint16_t>(SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0)) !=
            option)
            continue;
        // The selection comes first because Space acts on the selected row. Space toggles: calling
        // this twice for one option switches it on and off again.
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
        harness.Send(Control::OptionList, WM_CHAR, L' ');
        return;
    }
    // Reached only when no row matched. FAIL ends the test case, so a missing option is not
    // mistaken for one that had no effect.
    FAIL("the option list has no row of option " << option);
}

int TrayRows(PageHarness& harness) {
    return static_cast<int>(SendMessageW(harness.control(Control::TrayList), LVM_GETITEMCOUNT, 0, 0));
}

// Changing the item state makes the list view notify its parent as a user's choice of a row does.
// stateMask names the bits that may change; without it the values in state would be ignored. The
// pump lets the page finish before the test goes on.
void ChooseTrayRow(PageHarness& harness, int row) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(harness.control(Control::TrayList), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&state));
    harness.Pump();
}

// Translates a value id, kept as the entry's item data, into the index that SelectComboEntry
// needs. Returns -1 when the combo box does not offer the value.
int ComboIndexOf(PageHarness& harness, std::uint16_t combo, std::uint32_t valueId) {
    HWND window = harness.control(combo);
    const auto count = SendMessageW(window, CB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        if (static_cast<std::uint32_t>(SendMessageW(window, CB_GETITEMDATA, static_cast<WPARAM>(index), 0)) ==
            valueId)
            return static_cast<int>(index);
    }
    return -1;
}

TEST_CASE("switching options keeps one finisher at most, and what a finisher carries goes with it") {
    struct Case {
        const char* what;
        // The options are switched in this order, and the order matters: the last finisher
        // switched on is the one that stays. An option named twice is switched on and then off.
        std::vector<std::uint16_t> clicks;
        std::vector<ItemId> finishers;  // installed afterwards
        std::vector<std::pair<ItemId, std::uint32_t>> items;
    };
    // "The first finisher" of the descriptions is kdmOutputOption2TypeFIN3NoPunch: the cover
    // feeder and the booklet finisher bring it along when no finisher they can work with is
    // installed. In the last case Finisher50Na comes first and last, so the units added in between
    // must go when it goes.
    const Case cases[] = {
        {"the cover feeder alone brings the first finisher",
         {Option::CoverFeeder},
         {Item::kdmOutputOption2TypeFIN3NoPunch},
         {{Item::kdmOutputOption2TypeCvrFeeder, 1}}},
        {"the cover feeder beside finisher MF with 2/4 holes adds none",
         {Option::FinisherMfEu, Option::CoverFeeder},
         {Item::kdmOutputOption2TypeFIN1EU},
         {{Item::kdmOutputOption2TypeCvrFeeder, 1}}},
        {"the booklet finisher takes finisher MF off and brings the first finisher",
         {Option::FinisherMfNe, Option::BookletFinisher},
         {Item::kdmOutputOption2TypeFIN3NoPunch},
         {{Item::kdmOutputOptionTypeFinBF, 1}}},
        {"a 50-sheet finisher takes every other finisher off",
         {Option::FinisherMfNa, Option::Finisher100Na, Option::Finisher50Na},
         {Item::kdmOutputOption2TypeFIN2NA},
         {}},
        {"taking the 50-sheet finisher off takes the cover feeder, booklet finisher and folding unit",
         {Option::Finisher50Na, Option::CoverFeeder, Option::BookletFinisher, Option::FoldingUnit,
          Option::Finisher50Na},
         {},
         {{Item::kdmOutputOption2TypeCvrFeeder, 0},
          {Item::kdmOutputOptionTypeFinBF, 0},
          {Item::kdmOutputOption3TypeFoldingUnit, 0}}},
    };
    for (const Case& test : cases) {
        CAPTURE(test.what);
        // A harness for each case, so that its clicks start from a newly opened page and not from
        // the options the case before left behind.
        PageHarness harness(L"options finishers");
        REQUIRE(harness.ready());
        REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_OPTION) != nullptr);
        for (const std::uint16_t option : test.clicks)
            SwitchOption(harness, option);
        // The whole list is compared, so an additional finisher fails the case just as a missing
        // one does.
        CHECK(InstalledFinishers(harness.context()) == test.finishers);
        for (const auto& [item, value] : test.items) {
            CAPTURE(item);
            CHECK(GetItemValue(harness.context(), item) == value);
        }
    }
}

TEST_CASE(
    "the duplex unit is declared with its copy in the device mode, and the default button takes all off") {
    PageHarness harness(L"options defaults");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_OPTION) != nullptr);
    SwitchOption(harness, Option::Duplex);
    // A finisher is installed too, so that the default button has more than the duplex unit to
    // take off.
    SwitchOption(harness, Option::Finisher100Na);
    // One click has to set two items, the installed option and its copy in the device mode. They
    // must stay equal, so the default button is checked on both as well.
    CHECK(GetItemValue(context, Item::kdmSourceOptionTypeDuplex) == 1);
    CHECK(GetItemValue(context, Item::kdmInOptionSupportDuplex) == 1);
    harness.Click(Control::Defaults);
    CHECK(GetItemValue(context, Item::kdmSourceOptionTypeDuplex) == 0);
    CHECK(GetItemValue(context, Item::kdmInOptionSupportDuplex) == 0);
    CHECK(InstalledFinishers(context).empty());
}

TEST_CASE("the tray list shows the trays whose units are installed and marks the others not installed") {
    PageHarness harness(L"options trays");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_OPTION) != nullptr);
    // Tray indexes count from 0, so index 3 is the tray that the list names Tray 4.
    constexpr std::uint32_t kLargeTray4 = 3;  // tray index of the first large-capacity tray
    // Three trays are listed without any option, and the large-capacity option adds three more,
    // which makes six below. The kdmTrayField0 items, one for each tray index, hold 1 for an
    // installed tray and 0 for the others.
    CHECK(TrayRows(harness) == 3);
    CHECK(GetItemValue(context, Item::kdmTrayField0 + 1) == 1);
    CHECK(GetItemValue(context, Item::kdmTrayField0 + kLargeTray4) == 0);
    SwitchOption(harness, Option::LargeCapacityTrays);
    CHECK(TrayRows(harness) == 6);
    CHECK(GetItemValue(context, Item::kdmTrayField0 + kLargeTray4) == 1);
}

// The width the list's own font gives a text, with the room its cells keep left of their text.
int CellTextWidth(HWND list, const wchar_t* text) {
    constexpr int kCellInset = 4;
    HDC dc = GetDC(list);
    // A device context from GetDC starts with the system font, so the list's own font has to be
    // selected for the measurement to match what the list draws. The old font goes back before the
    // context is released.
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size);
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    return size.cx + kCellInset;
}

// The width a column needs for its title whole: the header keeps three edges free on either side.
int TitleWidth(HWND list, int column) {
    // The title is read back from the header control inside the list view, so the test measures
    // the title actually shown, not a copy of it. cchTextMax counts characters, not bytes.
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    wchar_t title[64] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = title;
    item.cchTextMax = static_cast<int>(std::size(title));
    SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
    constexpr int kCellInset = 4;
    // CellTextWidth adds the cell inset, which does not apply to a header, so it is taken off
    // again. With an edge of 2 pixels, a title 50 pixels wide needs 50 + 2 * 3 * 2 = 62.
    return CellTextWidth(list, title) - kCellInset + 2 * 3 * GetSystemMetrics(SM_CXEDGE);
}

TEST_CASE("the tray list's columns hold their titles, the longest tray name and a paper with its measures") {
    PageHarness harness(L"options tray columns");
    REQUIRE(harness.ready());
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_OPTION) != nullptr);
    // Brings in the large-capacity trays, so that the longest tray name is really in the list when
    // the columns are measured.
    SwitchOption(harness, Option::LargeCapacityTrays);
    HWND list = harness.control(Control::TrayList);
    const auto columnWidth = [&](int column) {
        return static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
    };
    // Column 0 holds the tray name, column 1 the paper and column 3 the media. Column 2 is held
    // only to the width of its title, in the loop below.
    CHECK(columnWidth(0) >= CellTextWidth(list, L"Tray 4 (Large Capacity)"));
    CHECK(columnWidth(1) >= CellTextWidth(list, L"A4 (210 x 297 mm)"));
    CHECK(columnWidth(3) >= CellTextWidth(list, L"Plain Paper"));
    RECT client{};
    GetClientRect(list, &client);
    int total = 0;
    for (int column = 0; column < 4; ++column) {
        CAPTURE(column);
        CHECK(columnWidth(column) >= TitleWidth(list, column));
        total += columnWidth(column);
    }
    // The columns together must fit the client area, or the list would need a horizontal scroll
    // bar. This sets the upper bound to the lower bounds checked above, so widening one column can
    // break it.
    CHECK(total <= client.right);
}

TEST_CASE("the chosen tray's paper size, media type, orientation and lock go into that tray's items") {
    PageHarness harness(L"options tray paper");
    REQUIRE(harness.ready());
    PrinterContext& context = harness.context();
    REQUIRE(harness.OpenPage(Dialog::KLX_IDD_DIALOG_OPTION) != nullptr);
    // The index of tray 2, which is added to the item of the first tray: kdmTray1Paper + 1 is the
    // paper of tray 2.
    constexpr std::uint32_t kTray2 = 1;
    // Kept from before the edits, to show later that the first tray was not touched.
    const std::uint32_t firstTrayPaper = GetItemValueId(context, Item::kdmTray1Paper);
    ChooseTrayRow(harness, 1);  // the list's second row is tray 2
    // The combo boxes and buttons write to whichever tray is chosen, so the row has to be chosen
    // before any of them is used.
    harness.SelectComboEntry(Control::PaperSize,
                             ComboIndexOf(harness, Control::PaperSize, Value::IDS_PAPERSIZE_A5));
    harness.SelectComboEntry(Control::MediaType,
                             ComboIndexOf(harness, Control::MediaType, Value::IDS_MEDIATYPE_THICK));
    harness.Click(Control::Landscape);
    harness.Click(Control::TrayLock);
    // GetItemValueId gives the id of the value, the same kind of id the combo entries carry, while
    // GetItemValue gives the stored number. Paper and media are compared by id, orientation and
    // lock by number.
    CHECK(GetItemValueId(context, Item::kdmTray1Paper + kTray2) == Value::IDS_PAPERSIZE_A5);
    CHECK(GetItemValueId(context, Item::kdmTray1Media + kTray2) == Value::IDS_MEDIATYPE_THICK);
    CHECK(GetItemValue(context, Item::kdmTrayOrient0 + kTray2) == 1);
    CHECK(GetItemValue(context, Item::kdmTrayLock0 + kTray2) == 1);
    // A control that wrote to the first tray instead of the chosen one would pass unnoticed
    // without these two checks.
    CHECK(GetItemValueId(context, Item::kdmTray1Paper) == firstTrayPaper);
    CHECK(GetItemValue(context, Item::kdmTrayOrient0) == 0);

    // Back on the first tray, the editing controls show its own paper.
    ChooseTrayRow(harness, 0);
    HWND paper = harness.control(Control::PaperSize);
    // Reads the value id behind the selected entry, which can be compared with firstTrayPaper
    // directly. The combo box was last set to A5 for tray 2, so it has to be refreshed when the
    // row changes.
    const auto shown = SendMessageW(paper, CB_GETITEMDATA, SendMessageW(paper, CB_GETCURSEL, 0, 0), 0);
    CHECK(static_cast<std::uint32_t>(shown) == firstTrayPaper);
}

}  // namespace
}  // namespace kelm::test
