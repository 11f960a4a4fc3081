// The texts that show a value in a sentence, the auto-repeat step and the tree of pages and
// controls.
#include <doctest/doctest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "control_fixture.h"
#include "controls/button_controls.h"
#include "controls/value_texts.h"
#include "engine/control_types.h"
#include "import_patch.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "platform/text.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

constexpr SymbolId kSymbol = 60100;
constexpr std::uint16_t kLabelId = 3001;

}  // namespace

TEST_CASE("a resource string formats one number of ours and never reads a second argument") {
    struct Case {
        const wchar_t* format;
        std::int32_t number;
        const wchar_t* text;
    };
    for (const Case& c : {
             Case{L"%d sheets", 3, L"3 sheets"},
             Case{L"%d of %d", 3, L"3 of %d"},
             Case{L"%s: %d", 7, L"%s: 7"},
             Case{L"%n%d%n", 7, L"%n7%n"},
             Case{L"100%% at %i", -5, L"100% at -5"},
             Case{L"[%05d|%-4d|%4d]", 42, L"[00042|%-4d|%4d]"},
             Case{L"[%-4d]", 42, L"[42  ]"},
             Case{L"[%+d]", 42, L"[+42]"},
             Case{L"%x %X", 255, L"ff %X"},
             Case{L"%#x", 255, L"0xff"},
             Case{L"%u", -1, L"4294967295"},
             Case{L"%hd", 70000, L"4464"},
             Case{L"%ld|%I64d", 12, L"12|%I64d"},
             Case{L"%.3d", 7, L"007"},
             Case{L"no number", 9, L"no number"},
             Case{L"ends in %", 9, L"ends in %"},
             Case{L"", 9, L""},
         }) {
        CAPTURE(ToUtf8(c.format));
        CHECK(ui::FormatOneNumber(c.format, c.number) == c.text);
    }
    // A width past the text block cannot make a longer text.
    CHECK(ui::FormatOneNumber(L"%99999d", 1).size() == 1025);
}

TEST_CASE("a static text shows the string of its option's last shown value; a hidden value gives none") {
    OptionDbBuilder builder;
    const std::int32_t option =
        builder.AddList(kSymbol, Item::dmPaperSize, {Value::IDS_PAPERSIZE_A3, Value::IDS_PAPERSIZE_A4});
    PrinterContext context = MakeContextWith(&builder.database());
    UseResourceLibraries(context);
    ControlPage fixture(context, {{MakeRecord(kLabelId, ui::ControlType::StaticText, Item::dmPaperSize),
                                   L"STATIC",
                                   SS_LEFT,
                                   {10, 10, 300, 30}}});
    ui::ControlState& label = fixture.control(kLabelId);
    auto text = [&] {
        wchar_t buffer[200] = {};
        GetWindowTextW(label.window, buffer, 200);
        return std::wstring(buffer);
    };

    ui::RefreshValueText(context, fixture.page, label);
    CHECK(text().starts_with(L"A4"));

    const std::int32_t hidden = builder.AddCondition({LiteralCell(1), EndCell()});
    builder.database().options[static_cast<std::size_t>(option)].rule = builder.AddRule(
        {.option = kSymbol, .valueRules = builder.AddValueRules({{Value::IDS_PAPERSIZE_A4, hidden, kNone}})});
    ui::RefreshValueText(context, fixture.page, label);
    CHECK(text().starts_with(L"A3"));
}

TEST_CASE("an auto-repeat step stays within its targets' numeric bounds and skips what it cannot step") {
    constexpr std::uint16_t kButton = 2502, kFirst = 2273, kSecond = 2275, kPlain = 2277;
    OptionDbBuilder builder;
    NumericValue range;
    range.minimum = -5;
    range.maximum = 5;
    builder.AddOption({.symbol = kSymbol, .item = Item::dmCopies, .type = UiType::Numeric}, range);
    builder.AddOption({.symbol = kSymbol + 1, .item = Item::dmScale, .type = UiType::Numeric}, range);
    builder.AddList(kSymbol + 2, Item::dmPaperSize, {Value::IDS_PAPERSIZE_A3});
    PrinterContext context = MakeContextWith(&builder.database());
    const std::vector<RepeatStep> up{{kFirst, 1}, {0x7777, 1}, {kPlain, 1}, {kSecond, 1}};
    const std::vector<RepeatStep> down{{kFirst, -1}, {kSecond, -1}};
    const ControlExtra upSteps = RepeatSteps{up};
    const ControlExtra downSteps = RepeatSteps{down};
    ControlPage fixture(
        context,
        {
            {MakeRecord(kButton, ui::ControlType::PushButton, 0, &upSteps), L"BUTTON", 0, {}},
            {MakeRecord(kButton + 1, ui::ControlType::PushButton, 0, &downSteps), L"BUTTON", 0, {}},
            {MakeRecord(kFirst, ui::ControlType::SpinScrollBar, Item::dmCopies), L"SCROLLBAR", SBS_VERT, {}},
            {MakeRecord(kSecond, ui::ControlType::SpinScrollBar, Item::dmScale), L"SCROLLBAR", SBS_VERT, {}},
            {MakeRecord(kPlain, ui::ControlType::SpinScrollBar, Item::dmPaperSize),
             L"SCROLLBAR",
             SBS_VERT,
             {}},
        });
    auto value = [&](ItemId item) { return static_cast<std::int32_t>(GetItemValueId(context, item)); };
    SetItemValueId(context, Item::dmCopies, 4);
    SetItemValueId(context, Item::dmScale, static_cast<std::uint32_t>(-5));
    SetItemValueId(context, Item::dmPaperSize, Value::IDS_PAPERSIZE_A3);
    for (int step = 0; step < 3; ++step)
        ui::StepRepeatButtonTargets(context, fixture.page, fixture.control(kButton));
    CHECK(value(Item::dmCopies) == 5);
    CHECK(value(Item::dmScale) == -2);
    CHECK(value(Item::dmPaperSize) == Value::IDS_PAPERSIZE_A3);  // a list, not a number
    for (int step = 0; step < 5; ++step)
        ui::StepRepeatButtonTargets(context, fixture.page, fixture.control(kButton + 1));
    CHECK(value(Item::dmCopies) == 0);
    CHECK(value(Item::dmScale) == -5);
}

TEST_CASE("the tree view lists every page in table order with its controls, symbol and value") {
    OptionDbBuilder builder;
    PrinterContext context = MakeContextWith(&builder.database());
    constexpr std::uint16_t kTreeId = 2490;
    ControlPage fixture(
        context, {{MakeRecord(kTreeId, ui::ControlType::TreeView), WC_TREEVIEWW, 0, {0, 0, 300, 200}}});
    HWND tree = fixture.window(kTreeId);
    SetItemValue(context, Item::dmPaperSize, DMPAPER_A3);
    ui::InitTreeViewControl(context, fixture.page, fixture.control(kTreeId));
    ui::InitTreeViewControl(context, fixture.page, fixture.control(kTreeId));  // a second init starts afresh

    auto itemText = [&](HTREEITEM item) {
        wchar_t text[200] = {};
        TVITEMW query{};
        query.mask = TVIF_TEXT;
        query.hItem = item;
        query.pszText = text;
        query.cchTextMax = 200;
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
        return std::wstring(text);
    };
    const std::vector<ui::PageState>& pages = ui::Sheet(context).pages;
    REQUIRE_FALSE(pages.empty());
    std::size_t pageIndex = 0;
    bool sawPaperSize = false;
    for (auto root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
         root != nullptr; root = reinterpret_cast<HTREEITEM>(
                              SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(root))),
              ++pageIndex) {
        REQUIRE(pageIndex < pages.size());
        CHECK(itemText(root) == AnsiToWide(pages[pageIndex].record->name));
        std::size_t controls = 0;
        for (auto child = reinterpret_cast<HTREEITEM>(
                 SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
             child != nullptr; child = reinterpret_cast<HTREEITEM>(SendMessageW(
                                   tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child))),
                  ++controls) {
            const ui::ControlState& control = pages[pageIndex].controls[controls];
            if (control.record->controlId == 2017)
                sawPaperSize |= itemText(child) == L"KLX_IDC_PRESET_CHOICE_PAPERSIZE\uff1a40";
        }
        CHECK(controls == pages[pageIndex].controls.size());
    }
    CHECK(pageIndex == pages.size());
    CHECK(sawPaperSize);
}

namespace {

// The icons that the value icon asks the language library for, in order.
struct IconRequests {
    IconRequests() : patch(GetModuleHandleW(nullptr), "user32.dll", "LoadIconW", &Load) { ids.clear(); }
    static HICON WINAPI Load(HINSTANCE, LPCWSTR name) {
        ids.push_back(static_cast<std::uint16_t>(reinterpret_cast<ULONG_PTR>(name)));
        return nullptr;
    }
    static inline std::vector<std::uint16_t> ids;
    ImportPatch patch;
};

}  // namespace

TEST_CASE("a value icon draws the current value of a single choice, else every shown value") {
    constexpr std::uint16_t kIconId = 3002;
    constexpr std::uint16_t kA3 = Value::IDS_PAPERSIZE_A3, kA4 = Value::IDS_PAPERSIZE_A4,
                            kA5 = Value::IDS_PAPERSIZE_A5;
    struct Case {
        std::uint16_t type;
        std::uint16_t linked;
        bool hideA4;
        std::vector<std::uint16_t> drawn;
    };
    for (const Case& c :
         {Case{UiType::PickOne, 0, false, {kA4}}, Case{UiType::PickOne, 2017, false, {kA3, kA4, kA5}},
          Case{UiType::PickOne, 2017, true, {kA3, kA5}}, Case{UiType::PickMany, 0, true, {kA3, kA5}}}) {
        CAPTURE(c.type);
        CAPTURE(c.linked);
        CAPTURE(c.hideA4);
        OptionDbBuilder builder;
        const std::int32_t option = builder.AddList(kSymbol, Item::dmPaperSize, {kA3, kA4, kA5}, 0, c.type);
        if (c.hideA4) {
            const std::int32_t hidden = builder.AddCondition({LiteralCell(1), EndCell()});
            builder.database().options[static_cast<std::size_t>(option)].rule = builder.AddRule(
                {.option = kSymbol, .valueRules = builder.AddValueRules({{kA4, hidden, kNone}})});
        }
        PrinterContext context = MakeContextWith(&builder.database());
        UseResourceLibraries(context);
        ControlRecord record = MakeRecord(kIconId, ui::ControlType::ValueIcon, Item::dmPaperSize);
        record.linkedControl = c.linked;
        ControlPage fixture(context, {{record, L"STATIC", SS_ICON, {10, 10, 42, 42}}});
        SetItemValueId(context, Item::dmPaperSize, kA4);
        IconRequests requests;
        REQUIRE(requests.patch.active());
        ui::RefreshValueIcon(context, fixture.page, fixture.control(kIconId));
        CHECK(IconRequests::ids == c.drawn);

        // A page that has lost its window draws no icon at all, not even on the screen.
        IconRequests::ids.clear();
        ui::PageState detached = fixture.page;
        detached.window = nullptr;
        ui::ControlState unbound = fixture.control(kIconId);
        unbound.window = nullptr;
        ui::RefreshValueIcon(context, detached, unbound);
        CHECK(IconRequests::ids.empty());
    }
}

}  // namespace kelm::test
