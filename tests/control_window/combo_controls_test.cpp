// Combo boxes on a fixture page, the option pictures' next value and the printer picture's regions.
#include <windows.h>

#include <doctest/doctest.h>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "controls/combo_controls.h"
#include "controls/control_window.h"
#include "dib_section.h"
#include "engine/control_types.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "option_db_builder.h"
#include "page_harness.h"
#include "window_png.h"

namespace kelm::test {
namespace {

constexpr std::uint16_t kComboPage = 4911;
constexpr std::uint16_t kOtherPage = 4912;
constexpr std::uint16_t kComboId = 3101;
constexpr std::uint16_t kPictureId = 3102;
constexpr std::uint16_t kLockPicture = 7006;
constexpr std::uint16_t kLockMessage = 563;

// Output trays of the model, by value id; listed out of their alphabetical and numeric order.
constexpr std::uint16_t kUpperTray = 430;
constexpr std::uint16_t kMainTray = 26;
constexpr std::uint16_t kBookletTray = 267;
constexpr std::uint16_t kProofTray = 27;
constexpr std::uint16_t kShiftTray = 266;

Condition Always() { return {LiteralCell(1), LiteralCell(1), OperatorCell(Op::Equal), EndCell()}; }

// The shift tray is hidden and the proof tray disabled by their rules.
struct TrayOptions {
    TrayOptions() {
        const SymbolId symbol = ItemSymbol(Item::kdmOutputTrayID);
        builder.AddList(symbol, Item::kdmOutputTrayID,
                        {kUpperTray, kMainTray, kBookletTray, kProofTray, kShiftTray});
        const std::int32_t always = builder.AddCondition(Always());
        const std::int32_t values =
            builder.AddValueRules({{kShiftTray, always, kNone}, {kProofTray, kNone, always}});
        builder.AddRule({.option = symbol, .valueRules = values});
    }
    OptionDbBuilder builder;
};

// The harness's context reads the test's options while a test runs.
class ComboPage {
public:
    explicit ComboPage(const ControlRecord& combo, DWORD style = CBS_DROPDOWNLIST)
        : real_(harness.context().options) {
        // The description's resource libraries stay those of the printer.
        options.builder.database().resourceLibraryName = real_->resourceLibraryName;
        harness.context().options = &options.builder.database();
        FixturePage page;
        page.dialogId = kComboPage;
        page.kind = PageKind::DocumentSheet;
        page.controls.push_back({combo, L"COMBOBOX", style | WS_VSCROLL, {10, 10, 120, 80}});
        harness.AddFixturePage(page);
    }
    ~ComboPage() {
        harness.Close();
        harness.context().options = real_;
    }
    ComboPage(const ComboPage&) = delete;
    ComboPage& operator=(const ComboPage&) = delete;

    std::vector<LRESULT> Entries() {
        std::vector<LRESULT> entries;
        const auto count = harness.Send(kComboId, CB_GETCOUNT);
        for (LRESULT entry = 0; entry < count; ++entry)
            entries.push_back(harness.Send(kComboId, CB_GETITEMDATA, static_cast<WPARAM>(entry)));
        return entries;
    }
    std::uint32_t Tray() { return GetItemValueId(harness.context(), Item::kdmOutputTrayID); }

    PageHarness harness;
    TrayOptions options;

private:
    const OptionDatabase* real_;
};

ControlRecord ComboRecord(const ControlExtra* extra = nullptr, std::uint16_t lockMessage = 0) {
    ControlRecord record = MakeRecord(kComboId, ui::ControlType::ComboBox, Item::kdmOutputTrayID);
    record.lockMessageId = lockMessage;
    record.extra = extra;
    return record;
}

TEST_CASE(
    "a combo box lists the option's values as they come, leaves the hidden ones out and shows the value") {
    ComboPage page(ComboRecord());
    REQUIRE(page.harness.ready());
    SetItemValueId(page.harness.context(), Item::kdmOutputTrayID, kBookletTray);
    REQUIRE(page.harness.OpenPage(kComboPage) != nullptr);
    CHECK(page.Entries() == std::vector<LRESULT>{kUpperTray, kMainTray, kBookletTray, kProofTray});
    CHECK(page.harness.Send(kComboId, CB_GETCURSEL) == 2);

    SUBCASE("a value that its rule hides shows no selection") {
        SetItemValueId(page.harness.context(), Item::kdmOutputTrayID, kShiftTray);
        ui::PageState& state = *ui::FindPageState(page.harness.context(), kComboPage);
        ui::SelectComboCurrentValue(page.harness.context(), state, *ui::FindControlState(state, kComboId));
        CHECK(page.harness.Send(kComboId, CB_GETCURSEL) == CB_ERR);
    }
    SUBCASE("picking an entry writes its value") {
        page.harness.SelectComboEntry(kComboId, 1);
        CHECK(page.Tray() == kMainTray);
    }
    SUBCASE("a pick on a page that is not on screen is ignored") {
        page.harness.context().currentPage = kOtherPage;
        page.harness.SelectComboEntry(kComboId, 1);
        CHECK(page.Tray() == kBookletTray);
    }
}

TEST_CASE("a locked combo refuses a disabled value and selects the value it keeps again") {
    const ControlExtra locked = ComboLock{1, kLockPicture};
    const ControlExtra unlocked = ComboLock{0, kLockPicture};
    struct Case {
        const char* name;
        const ControlExtra* extra;
        std::uint16_t lockMessage;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"locked with a message", &locked, kLockMessage, kBookletTray},
        {"locked without a message: the rules decide", &locked, 0, kProofTray},
        {"the lock switched off", &unlocked, kLockMessage, kProofTray},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        ComboPage page(ComboRecord(c.extra, c.lockMessage));
        REQUIRE(page.harness.ready());
        SetItemValueId(page.harness.context(), Item::kdmOutputTrayID, kBookletTray);
        REQUIRE(page.harness.OpenPage(kComboPage) != nullptr);
        page.harness.SelectComboEntry(kComboId, 3);
        CHECK(page.Tray() == c.expected);
        if (c.expected == kBookletTray)
            CHECK(page.harness.Send(kComboId, CB_GETCURSEL) == 2);
    }
}

// A row of an owner-drawn combo drawn into a bitmap of the test's own.
class DrawnRow {
public:
    DrawnRow() {
        dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap_ = CreateTopDownDib(dc_, kWidth, kHeight, &bits);
        pixels_ = static_cast<std::uint32_t*>(bits);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~DrawnRow() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    DrawnRow(const DrawnRow&) = delete;
    DrawnRow& operator=(const DrawnRow&) = delete;

    bool Draw(PrinterContext& context, ui::PageState& page, ui::ControlState& control, UINT row) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_COMBOBOX;
        item.CtlID = control.id();
        item.itemID = row;
        item.itemAction = ODA_DRAWENTIRE;
        item.hwndItem = control.window;
        item.hDC = dc_;
        item.rcItem = RECT{0, 0, kWidth, kHeight};
        item.itemData = static_cast<ULONG_PTR>(SendMessageW(control.window, CB_GETITEMDATA, row, 0));
        return ui::DrawOwnerDrawnComboItem(context, page, control, WM_DRAWITEM, 0,
                                           reinterpret_cast<LPARAM>(&item));
    }
    // Pixels of the colour right of `left`.
    int Count(COLORREF colour, int left) const {
        GdiFlush();
        const std::uint32_t wanted = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
        int count = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = left; x < kWidth; ++x)
                count += (pixels_[y * kWidth + x] & 0xffffff) == wanted ? 1 : 0;
        }
        return count;
    }

    // Into the folder of the control pictures, when one is asked for.
    void Save(const wchar_t* name) const {
        const wchar_t* folder = _wgetenv(L"KELM_CONTROL_SHOTS");
        if (folder == nullptr || *folder == L'\0')
            return;
        SaveDibPng(pixels_, kWidth, kHeight, std::wstring(folder) + L"\\" + name + L".png");
    }

    static constexpr int kWidth = 200;
    static constexpr int kHeight = 16;

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
};

TEST_CASE("an owner-drawn combo greys a locked value's text right of the lock") {
    const ControlExtra locked = ComboLock{1, kLockPicture};
    ControlRecord record = ComboRecord(&locked, kLockMessage);
    record.type = ui::ControlType::OwnerDrawCombo;
    ComboPage page(record, CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    REQUIRE(page.harness.ready());
    REQUIRE(page.harness.OpenPage(kComboPage) != nullptr);
    // Entries of the test's own text: what is looked at here is how a row is drawn.
    page.harness.Send(kComboId, CB_RESETCONTENT);
    for (std::uint16_t value : {kMainTray, kProofTray}) {
        const LRESULT entry = page.harness.Send(kComboId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"WWWW"));
        page.harness.Send(kComboId, CB_SETITEMDATA, static_cast<WPARAM>(entry), value);
    }
    PrinterContext& context = page.harness.context();
    ui::PageState& state = *ui::FindPageState(context, kComboPage);
    ui::ControlState& control = *ui::FindControlState(state, kComboId);
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    DrawnRow row;
    REQUIRE(row.Draw(context, state, control, 0));
    row.Save(L"owner_drawn_combo_row");
    CHECK(row.Count(text, 0) > 0);
    CHECK(row.Count(grey, 0) == 0);
    REQUIRE(row.Draw(context, state, control, 1));
    row.Save(L"owner_drawn_combo_locked_row");
    CHECK(row.Count(text, 0) == 0);
    CHECK(row.Count(grey, DrawnRow::kHeight) > 0);
}

TEST_CASE(
    "a custom button's caption is the override's string, empty for the empty override, else three dots") {
    PrinterContext context = MakeContextWith(nullptr);
    HWND button =
        CreateWindowExW(0, L"BUTTON", L"", WS_POPUP, 0, 0, 60, 20, nullptr, nullptr, nullptr, nullptr);
    REQUIRE(button != nullptr);
    HDC dc = GetDC(button);
    const RECT face{0, 0, 60, 20};
    SIZE dots{};
    GetTextExtentPoint32W(dc, L"...", 3, &dots);
    ui::Sheet(context).engine.textOverride = 0;
    CHECK(ui::DrawCustomButton(context, button, dc, face, ui::ButtonStyle::Raised, false, false) == dots.cx);
    ui::Sheet(context).engine.textOverride = ui::kEmptyCaption;
    CHECK(ui::DrawCustomButton(context, button, dc, face, ui::ButtonStyle::Raised, true, true) == 0);
    CHECK(ui::DrawCustomButton(context, nullptr, dc, face, ui::ButtonStyle::Flat, false, false) == 0);
    ReleaseDC(button, dc);
    DestroyWindow(button);
}

TEST_CASE(
    "an option picture moves on to the next value that is not hidden, from the start again after the last") {
    TrayOptions options;
    PrinterContext context = MakeContextWith(&options.builder.database());
    const ControlRecord record =
        MakeRecord(kPictureId, ui::ControlType::OptionPicture, Item::kdmOutputTrayID);
    ui::PageState page;
    ui::ControlState control;
    control.record = &record;
    control.itemRow = FindItemRow(context, Item::kdmOutputTrayID);
    control.option = &options.builder.database().options.front();
    struct Case {
        std::uint32_t current;
        bool changed;
        std::uint32_t after;
    };
    const Case cases[] = {
        {kMainTray, true, kBookletTray},
        {kProofTray, true, kUpperTray},  // the hidden shift tray is passed over, then the list wraps
        {kBookletTray, true, kProofTray},
        {3100, false, 3100},  // not a value of the list
    };
    for (const Case& c : cases) {
        CAPTURE(c.current);
        SetRowValueId(context, control.itemRow, c.current);
        CHECK(ui::SelectNextAvailableValue(context, page, control, WM_LBUTTONUP, 0, 0) == c.changed);
        CHECK(GetRowValueId(context, control.itemRow) == c.after);
    }
}

TEST_CASE("an option picture whose other values are all hidden keeps its value") {
    OptionDbBuilder builder;
    const SymbolId symbol = ItemSymbol(Item::kdmOutputTrayID);
    builder.AddList(symbol, Item::kdmOutputTrayID, {kMainTray, 0, kShiftTray});
    const std::int32_t always = builder.AddCondition(Always());
    builder.AddRule({.option = symbol, .valueRules = builder.AddValueRules({{kShiftTray, always, kNone}})});
    PrinterContext context = MakeContextWith(&builder.database());
    const ControlRecord record =
        MakeRecord(kPictureId, ui::ControlType::OptionPicture, Item::kdmOutputTrayID);
    ui::PageState page;
    ui::ControlState control;
    control.record = &record;
    control.option = &builder.database().options.front();
    control.itemRow = FindItemRow(context, Item::kdmOutputTrayID);
    SetRowValueId(context, control.itemRow, kMainTray);
    CHECK(ui::SelectNextAvailableValue(context, page, control, WM_LBUTTONUP, 0, 0));
    CHECK(GetRowValueId(context, control.itemRow) == kMainTray);
}

TEST_CASE(
    "a picture region counts while its items read 1 and their values match, and moves with its shifts") {
    constexpr ItemId kFeeder = Item::kdmMachineTypeFeed;
    constexpr ItemId kTurned = Item::kdmTrayOrient0;
    constexpr std::array kShift{ui::PictureShift{kTurned, 5, 2}, ui::PictureShift{0, 100, 100}};
    const std::array regions{
        ui::PictureRegion{{0, 0, 10, 10}, kFeeder, 101, 0, 0, {}},
        ui::PictureRegion{{0, 0, 10, 10}, 0, 102, Item::dmCopies, 3, {}},
        ui::PictureRegion{{20, 0, 30, 10}, 0, 103, 0, 0, kShift},
        ui::PictureRegion{{0, 0, 0, 0}, 0, 0, 0, 0, {}},  // ends the table
        ui::PictureRegion{{0, 0, 100, 100}, 0, 105, 0, 0, {}},
    };
    struct Case {
        std::uint32_t feeder, copies, turned;
        POINT point;
        std::uint16_t value;
        RECT rectangle;
    };
    const Case cases[] = {
        {0, 1, 0, {5, 5}, 0, {}},
        {1, 1, 0, {5, 5}, 101, {0, 0, 10, 10}},
        {0, 3, 0, {5, 5}, 102, {0, 0, 10, 10}},
        {0, 1, 0, {20, 0}, 103, {20, 0, 30, 10}},  // left and top belong to it
        {0, 1, 0, {30, 5}, 0, {}},                 // the right edge does not
        {0, 1, 1, {32, 11}, 103, {25, 2, 35, 12}},
        {0, 1, 1, {22, 1}, 0, {}},
        {0, 1, 0, {50, 50}, 0, {}},
    };
    PrinterContext context = MakeContextWith(nullptr);
    for (const Case& c : cases) {
        CAPTURE(c.point.x);
        CAPTURE(c.point.y);
        SetItemValue(context, kFeeder, c.feeder);
        SetItemValue(context, Item::dmCopies, c.copies);
        SetItemValue(context, kTurned, c.turned);
        RECT rectangle{};
        const ui::PictureRegion* region = ui::FindPictureRegionAt(context, rectangle, c.point, regions);
        CHECK((region != nullptr ? region->value : 0) == c.value);
        if (region != nullptr)
            CHECK(EqualRect(&rectangle, &c.rectangle));
    }
}

}  // namespace
}  // namespace kelm::test
