// The text, numeric and scroll controls on a fixture page: lengths shown in the display unit and
// stored in 1/1200 inch, typed numbers that do not fit, the rebuild after the focus goes, the
// steps of the spin and slider scroll bars and the trackbar, the drawn slider, and what the text
// edits keep and store.
#include <windows.h>

#include <commctrl.h>

#include <doctest/doctest.h>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/text_controls.h"
#include "engine/control_lookup.h"
#include "engine/control_types.h"
#include "engine/item_marks.h"
#include "engine/page_refresh.h"
#include "kelm/model_ids.h"
#include "model/items/display_units.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "option_db_builder.h"
#include "page_harness.h"
#include "window_png.h"

namespace kelm::test {
namespace {

constexpr std::uint16_t kFixturePage = 4931;
constexpr std::uint16_t kLengthEdit = 3301;
constexpr std::uint16_t kLengthSpin = 3302;
constexpr std::uint16_t kScaleSpin = 3303;
constexpr std::uint16_t kCopiesSlider = 3304;
constexpr std::uint16_t kTrackbar = 3305;
constexpr std::uint16_t kDrawnSlider = 3306;
constexpr std::uint16_t kOwnerEdit = 3307;
constexpr std::uint16_t kDocumentEdit = 3308;
constexpr std::uint16_t kFooterEdit = 3309;
constexpr std::uint16_t kMergeFileEdit = 3310;
constexpr std::uint16_t kTelephoneEdit = 3311;

constexpr std::int32_t kShortestLength = 1200;  // one inch
constexpr std::int32_t kLongestLength = 24000;  // twenty inches
constexpr std::uint32_t kMillimetres = 0;       // kdmDspUnit
constexpr std::uint32_t kInches = 1;
constexpr std::uint16_t kLongText = 300;
constexpr std::uint32_t kRuledCopies = 3;

std::string Narrow(std::wstring_view text) {
    std::string narrow;
    for (wchar_t character : text)
        narrow.push_back(static_cast<char>(character));
    return narrow;
}

NumericValue Numbers(std::int32_t minimum, std::int32_t maximum) {
    NumericValue numeric;
    numeric.maxDigits = 6;
    numeric.minimum = minimum;
    numeric.maximum = maximum;
    numeric.defaultValue = minimum;
    return numeric;
}

StringValue Text(std::uint16_t maxLength) {
    StringValue text;
    text.maxLength = maxLength;
    return text;
}

// The paper width as a length, the scale and the copies as numbers, texts of the owner, the
// document, the footer, the merge file and the telephone number; the trackbar's item has no option.
struct FixtureOptions {
    FixtureOptions() {
        AddNumbers(Item::dmPaperWidth, Numbers(kShortestLength, kLongestLength));
        AddNumbers(Item::dmScale, Numbers(25, 400));
        AddNumbers(Item::dmCopies, Numbers(1, 999));
        AddText(Item::kdmOwnerName, Text(16));
        AddText(Item::kdmDocumentName, Text(16));
        AddText(Item::kdmHFString, Text(32));
        AddText(Item::kdmMergeFileName, Text(kLongText));
        AddText(Item::kdmTelNo, Text(kLongText));
        // A changed paper width sets the copies, so that a test sees when its rules ran.
        const std::int32_t setCopies =
            builder.AddActions({{Item::dmCopies, ActionTarget::Item, kRuledCopies}});
        builder.AddRule({.option = ItemSymbol(Item::dmPaperWidth),
                         .actions = builder.AddTransacts({{kNone, setCopies}})});
    }
    void AddNumbers(ItemId item, NumericValue numbers) {
        builder.AddOption({.symbol = ItemSymbol(item), .item = item, .type = UiType::Numeric},
                          ValueData(numbers));
    }
    void AddText(ItemId item, StringValue text) {
        builder.AddOption({.symbol = ItemSymbol(item), .item = item, .type = UiType::String},
                          ValueData(text));
    }
    OptionDbBuilder builder;
};

ControlRecord Row(std::uint16_t controlId, std::uint16_t type, ItemId item, std::uint32_t flags = 0,
                  std::uint16_t linkedControl = 0) {
    ControlRecord record = MakeRecord(controlId, type, item, nullptr, flags);
    record.symbol = ItemSymbol(item);  // a row names its option by the item's symbol
    record.linkedControl = linkedControl;
    return record;
}

constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;

FixturePage ControlsPage() {
    namespace ControlType = ui::ControlType;
    FixturePage page;
    page.dialogId = kFixturePage;
    page.kind = PageKind::DocumentSheet;
    page.width = 260;
    page.height = 170;
    page.controls = {
        {Row(kLengthEdit, ControlType::NumericEdit, Item::dmPaperWidth, ControlFlag::DisplayUnits),
         L"EDIT",
         kEdit,
         {10, 10, 50, 12}},
        {Row(kLengthSpin, ControlType::SpinScrollBar, Item::dmPaperWidth, ControlFlag::DisplayUnits,
             kLengthEdit),
         L"SCROLLBAR",
         SBS_VERT,
         {60, 10, 10, 12}},
        {Row(kScaleSpin, ControlType::FreeSpinScrollBar, Item::dmScale),
         L"SCROLLBAR",
         SBS_VERT,
         {80, 10, 10, 12}},
        {Row(kCopiesSlider, ControlType::SliderScrollBar, Item::dmCopies),
         L"SCROLLBAR",
         SBS_HORZ,
         {10, 30, 120, 10}},
        {Row(kTrackbar, ControlType::Trackbar, Item::dmYResolution),
         TRACKBAR_CLASSW,
         TBS_HORZ,
         {10, 45, 120, 16}},
        {Row(kDrawnSlider, ControlType::PictureScrollBar, Item::dmScale),
         L"SCROLLBAR",
         SBS_HORZ,
         {10, 66, 120, 10}},
        {Row(kOwnerEdit, ControlType::TextEdit, Item::kdmOwnerName, ControlFlag::KeepsBlanks),
         L"EDIT",
         kEdit,
         {10, 82, 80, 12}},
        {Row(kDocumentEdit, ControlType::TextEdit, Item::kdmDocumentName), L"EDIT", kEdit, {100, 82, 80, 12}},
        {Row(kFooterEdit, ControlType::TextEdit2, Item::kdmHFString),
         L"EDIT",
         kEdit | ES_MULTILINE | ES_WANTRETURN,
         {10, 100, 120, 30}},
        {Row(kMergeFileEdit, ControlType::TextEdit, Item::kdmMergeFileName, ControlFlag::FilePathEdit),
         L"EDIT",
         kEdit,
         {10, 135, 120, 12}},
        {Row(kTelephoneEdit, ControlType::TextEdit, Item::kdmTelNo), L"EDIT", kEdit, {140, 135, 80, 12}},
    };
    return page;
}

class FixtureScope {
public:
    FixtureScope() : real_(harness.context().options) {
        options.builder.database().resourceLibraryName = real_->resourceLibraryName;
        harness.context().options = &options.builder.database();
        harness.AddFixturePage(ControlsPage());
    }
    ~FixtureScope() {
        harness.Close();
        harness.context().options = real_;
    }
    FixtureScope(const FixtureScope&) = delete;
    FixtureScope& operator=(const FixtureScope&) = delete;

    // Opens the page with lengths in millimetres.
    bool Open() {
        if (!harness.ready() || harness.OpenPage(kFixturePage) == nullptr)
            return false;
        SetDisplayUnit(kMillimetres);
        return true;
    }
    PrinterContext& context() { return harness.context(); }
    ui::PageState& Page() { return *ui::FindPageState(context(), kFixturePage); }
    ui::ControlState& Control(std::uint16_t controlId) { return *ui::FindControlState(Page(), controlId); }

    // The texts of the fixture are ASCII, narrowed so that a failed check shows them.
    std::string Text(std::uint16_t controlId) {
        wchar_t text[512]{};
        GetWindowTextW(harness.control(controlId), text, 512);
        return Narrow(text);
    }
    std::uint32_t Value(ItemId item) { return GetItemValueId(context(), item); }
    std::string ItemText(ItemId item) {
        std::array<wchar_t, 128> text{};
        GetRowString(context(), FindItemRow(context(), item), text);
        return Narrow(text.data());
    }
    // Sets an item as the rules would and refreshes what shows it.
    void SetValue(ItemId item, std::uint32_t value) {
        SetItemValueId(context(), item, value);
        ui::MarkRowChanged(context(), FindItemRow(context(), item));
        Refresh();
    }
    // The display unit, as its page switches it: a partial refresh, which must still rebuild every
    // length shown in the unit.
    void SetDisplayUnit(std::uint32_t unit) {
        SetItemValueId(context(), Item::kdmDspUnit, unit);
        ui::MarkRowChanged(context(), FindItemRow(context(), Item::kdmDspUnit));
        Refresh();
    }
    void Refresh(bool full = false) {
        ui::RefreshPage(context(), &Page(), full);
        harness.Pump();
    }
    void Retype(std::uint16_t controlId, std::wstring_view text) {
        harness.Send(controlId, EM_SETSEL, 0, -1);
        for (wchar_t character : text)
            harness.Send(controlId, WM_CHAR, character);
    }
    // A scroll message to the page from one of its bars.
    void Scroll(std::uint16_t controlId, UINT message, WORD code, short position = 0) {
        SendMessageW(harness.page(), message, MAKEWPARAM(code, static_cast<WORD>(position)),
                     reinterpret_cast<LPARAM>(harness.control(controlId)));
        harness.Pump();
    }

    PageHarness harness;
    FixtureOptions options;

private:
    const OptionDatabase* real_;
};

TEST_CASE("a length shows in tenths of a millimetre or hundredths of an inch and is stored in 1/1200 inch") {
    FixtureScope scope;
    REQUIRE(scope.Open());
    scope.SetValue(Item::dmPaperWidth, 2400);
    CHECK(scope.Text(kLengthEdit) == "50.8");
    scope.SetDisplayUnit(kInches);
    CHECK(scope.Text(kLengthEdit) == "2.00");

    SetFocus(scope.harness.control(kLengthEdit));
    scope.Retype(kLengthEdit, L"1.239");  // the third decimal is dropped, not rounded
    CHECK(scope.Value(Item::dmPaperWidth) == DisplayUnitsToItem(scope.context(), 0, 123));
    // Typing stores at once; the display format waits for the focus to go.
    scope.Retype(kLengthEdit, L"4.5");
    CHECK(scope.Value(Item::dmPaperWidth) == 5400);
    scope.Refresh();
    CHECK(scope.Text(kLengthEdit) == "4.5");
    SetFocus(scope.harness.control(kDocumentEdit));
    scope.Refresh();
    CHECK(scope.Value(Item::dmPaperWidth) == 5400);
    CHECK(scope.Text(kLengthEdit) == "4.50");
}

TEST_CASE("the rules of a typed length run when the edit loses the focus, not while typing") {
    FixtureScope scope;
    REQUIRE(scope.Open());
    scope.SetValue(Item::dmCopies, 1);
    SetFocus(scope.harness.control(kLengthEdit));
    scope.Retype(kLengthEdit, L"30");
    CHECK(scope.Value(Item::dmPaperWidth) == DisplayUnitsToItem(scope.context(), 0, 300));
    CHECK(scope.Value(Item::dmCopies) == 1);
    SetFocus(scope.harness.control(kDocumentEdit));
    scope.harness.Pump();
    CHECK(scope.Value(Item::dmCopies) == kRuledCopies);
}

TEST_CASE("a typed length that does not fit its item takes back the last character") {
    FixtureScope scope;
    REQUIRE(scope.Open());
    SetFocus(scope.harness.control(kLengthEdit));
    scope.Retype(kLengthEdit, L"70");  // millimetres
    const std::uint32_t seventy = scope.Value(Item::dmPaperWidth);
    CHECK(seventy == DisplayUnitsToItem(scope.context(), 0, 700));
    scope.Retype(kLengthEdit, L"700");  // 700 mm passes the 16 bits of the paper width
    CHECK(scope.Text(kLengthEdit) == "70");
    CHECK(scope.Value(Item::dmPaperWidth) == seventy);
}

TEST_CASE("an emptied length edit that loses the focus shows its value held inside the option's range") {
    FixtureScope scope;
    REQUIRE(scope.Open());
    scope.SetValue(Item::dmPaperWidth, 2400);
    SetFocus(scope.harness.control(kLengthEdit));
    SetWindowTextW(scope.harness.control(kLengthEdit), L"");
    scope.harness.Pump();
    SetFocus(scope.harness.control(kDocumentEdit));
    scope.Refresh();
    CHECK(scope.Value(Item::dmPaperWidth) == kShortestLength);
    CHECK(scope.Text(kLengthEdit) == "25.4");
}

struct StepCase {
    std::uint32_t start;
    WORD code;
    short thumb;
    std::uint32_t expected;
};

TEST_CASE("a spin scroll bar steps its number within the option's range") {
    FixtureScope scope;
    REQUIRE(scope.Open());
    const StepCase cases[] = {
        {100, SB_LINEUP, 0, 101},          {100, SB_LINEDOWN, 0, 99},      {400, SB_LINEUP, 0, 400},
        {25, SB_LINEDOWN, 0, 25},          {100, SB_PAGEUP, 0, 110},       {30, SB_PAGEDOWN, 0, 25},
        {100, SB_THUMBPOSITION, 300, 300}, {100, SB_THUMBTRACK, 999, 400}, {100, SB_ENDSCROLL, 0, 100},
    };
    for (const StepCase& entry : cases) {
        CAPTURE(entry.start);
        CAPTURE(entry.code);
        scope.SetValue(Item::dmScale, entry.start);
        scope.Scroll(kScaleSpin, WM_VSCROLL, entry.code, entry.thumb);
        CHECK(scope.Value(Item::dmScale) == entry.expected);
    }
}

TEST_CASE("a length spin steps in display units and keeps its end") {
    FixtureScope scope;
    REQUIRE(scope.Open());
    scope.SetValue(Item::dmPaperWidth, 2400);  // 50.8 mm
    scope.Scroll(kLengthSpin, WM_VSCROLL, SB_LINEUP);
    CHECK(ItemToDisplayUnits(scope.context(), 0,
                             static_cast<std::int32_t>(scope.Value(Item::dmPaperWidth))) == 509);
    scope.SetValue(Item::dmPaperWidth, kLongestLength);
    const std::uint32_t longest = scope.Value(Item::dmPaperWidth);
    scope.Scroll(kLengthSpin, WM_VSCROLL, SB_LINEUP);
    CHECK(scope.Value(Item::dmPaperWidth) == longest);
    // A change of the display unit sets the bar's range again.
    scope.SetDisplayUnit(kInches);
    int minimum = 0, maximum = 0;
    SendMessageW(scope.harness.control(kLengthSpin), SBM_GETRANGE, reinterpret_cast<WPARAM>(&minimum),
                 reinterpret_cast<LPARAM>(&maximum));
    CHECK(minimum == 100);
    CHECK(maximum == 2000);
}

TEST_CASE("a slider applies every step and a trackbar stores its position") {
    FixtureScope scope;
    REQUIRE(scope.Open());
    const StepCase cases[] = {
        {100, SB_LINERIGHT, 0, 101}, {100, SB_LINELEFT, 0, 99},    {100, SB_PAGERIGHT, 0, 110},
        {5, SB_PAGELEFT, 0, 1},      {100, SB_LEFT, 0, 99},        {100, SB_RIGHT, 0, 101},
        {999, SB_LINERIGHT, 0, 999}, {1, SB_THUMBTRACK, 500, 500},
    };
    for (const StepCase& entry : cases) {
        CAPTURE(entry.start);
        CAPTURE(entry.code);
        scope.SetValue(Item::dmCopies, entry.start);
        scope.Scroll(kCopiesSlider, WM_HSCROLL, entry.code, entry.thumb);
        CHECK(scope.Value(Item::dmCopies) == entry.expected);
    }

    // Without a numeric record the trackbar runs from 0 to 200.
    HWND trackbar = scope.harness.control(kTrackbar);
    CHECK(SendMessageW(trackbar, TBM_GETRANGEMAX, 0, 0) == 200);
    SendMessageW(trackbar, TBM_SETPOS, TRUE, 150);
    scope.Scroll(kTrackbar, WM_HSCROLL, TB_THUMBPOSITION, 150);
    CHECK(scope.Value(Item::dmYResolution) == 150);
    scope.SetValue(Item::dmYResolution, 40);
    CHECK(SendMessageW(trackbar, TBM_GETPOS, 0, 0) == 40);
}

COLORREF PixelOf(HWND window, int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
}

TEST_CASE("the drawn slider paints its arrows with a minus and a plus and moves its thumb") {
    FixtureScope scope;
    REQUIRE(scope.Open());
    HWND bar = scope.harness.control(kDrawnSlider);
    RECT client{};
    GetClientRect(bar, &client);
    const int arrow = ui::GetScrollArrowWidth();
    const int middle = (client.top + client.bottom) / 2;
    const COLORREF sign = GetSysColor(COLOR_MENUTEXT);
    for (const std::uint32_t value : {25u, 400u}) {
        scope.SetValue(Item::dmScale, value);
        RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        scope.harness.Pump();
        CHECK(PixelOf(bar, arrow / 2, middle) == sign);                     // the left arrow's minus
        CHECK(PixelOf(bar, client.right - arrow / 2 - 1, middle) == sign);  // the right arrow's plus
        CHECK(PixelOf(bar, client.right - arrow / 2 - 1, client.top + 4) == sign);
        // The face of the thumb is the button colour; the track beside it is not drawn by us.
        const int thumbCentre = value == 25u ? arrow + arrow / 2 : client.right - arrow - arrow / 2 - 1;
        CHECK(PixelOf(bar, thumbCentre, middle) == GetSysColor(COLOR_BTNFACE));
    }
    if (const wchar_t* folder = _wgetenv(L"KELM_CONTROL_SHOTS"); folder != nullptr && *folder != L'\0')
        SaveWindowPng(scope.harness.page(), std::wstring(folder) + L"\\text_controls.png");
}

TEST_CASE(
    "text edits are limited by their option, keep or strip blanks by flag, and store line breaks as \\n") {
    FixtureScope scope;
    REQUIRE(scope.Open());
    const struct {
        std::uint16_t control;
        LRESULT limit;
    } limits[] = {{kMergeFileEdit, 260}, {kTelephoneEdit, kLongText}, {kOwnerEdit, 16}};
    for (const auto& entry : limits) {
        CAPTURE(entry.control);
        CHECK(scope.harness.Send(entry.control, EM_GETLIMITTEXT) == entry.limit);
    }

    const auto enter = [&](std::uint16_t control, const wchar_t* text) {
        SetWindowTextW(scope.harness.control(control), text);
        scope.harness.Command(control, EN_CHANGE);
        scope.harness.Command(control, EN_KILLFOCUS);
    };
    enter(kOwnerEdit, L"  Ann  ");
    CHECK(scope.ItemText(Item::kdmOwnerName) == "  Ann  ");
    CHECK(scope.Text(kOwnerEdit) == "  Ann  ");
    enter(kDocumentEdit, L"  Report  ");
    CHECK(scope.ItemText(Item::kdmDocumentName) == "Report");
    CHECK(scope.Text(kDocumentEdit) == "Report");
    enter(kDocumentEdit, L"Quarterly report 2026");  // the item holds 16 characters and its zero
    CHECK(scope.ItemText(Item::kdmDocumentName) == "Quarterly report");

    const ItemRow* footer = FindItemRow(scope.context(), Item::kdmHFString);
    SetRowString(scope.context(), footer, L"Page\\nEnd");
    ui::MarkRowChanged(scope.context(), footer);
    scope.Refresh();
    CHECK(scope.Text(kFooterEdit) == "Page\r\nEnd");
    enter(kFooterEdit, L"First\r\nSecond ");
    CHECK(scope.ItemText(Item::kdmHFString) == "First\\nSecond");
    CHECK(scope.Text(kFooterEdit) == "First\r\nSecond");
}

}  // namespace
}  // namespace kelm::test
