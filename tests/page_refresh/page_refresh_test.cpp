// The refresh after a change: only the controls whose item, dependencies or update region changed
// are refreshed; the rules hide and grey the windows; a locked control carries its lock picture
// exactly while it is shown; the tabs hide the controls of the other tabs; and a change by hand in
// the tab view leaves the current preset.
#include <windows.h>

#include <doctest/doctest.h>

#include <commctrl.h>

#include <map>

#include "controls/button_controls.h"
#include "engine/control_types.h"
#include "engine/page_refresh.h"
#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "option_db_builder.h"
#include "refresh_fixture.h"

namespace kelm::test {
namespace {

constexpr std::uint16_t kFirst = 3001;
constexpr std::uint16_t kLockMessage = 1;  // any string id: the control can be locked
constexpr int kLockSize = 20;

FixtureRow Box(std::uint16_t id, SymbolId symbol, RECT place, std::uint16_t lockMessage = 0) {
    ControlRecord record = MakeControlRecord(symbol, id, ui::ControlType::CheckBox);
    record.lockMessageId = lockMessage;
    return {.record = record, .place = place};
}

// Four boxes on four items, one under the other.
std::vector<FixtureRow> FourBoxes() {
    const SymbolId symbols[] = {Symbol::KLX_dmScale, Symbol::KLX_dmCopies, Symbol::KLX_dmPaperLength,
                                Symbol::KLX_dmPaperWidth};
    std::vector<FixtureRow> boxes;
    for (int index = 0; index < 4; ++index)
        boxes.push_back(
            Box(static_cast<std::uint16_t>(kFirst + index), symbols[index], {40, 10 + 20 * index, 80, 12}));
    return boxes;
}

// The lock pictures of the page, by the control they belong to.
std::map<const ui::ControlState*, HWND> LockPictures(RefreshFixture& fixture) {
    std::map<const ui::ControlState*, HWND> found;
    for (HWND child = GetWindow(fixture.page().window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const auto* owner =
            reinterpret_cast<const ui::ControlState*>(GetWindowLongPtrW(child, GWLP_USERDATA));
        for (const ui::ControlState& control : fixture.page().controls) {
            if (owner == &control && child != control.window)
                found[owner] = child;
        }
    }
    return found;
}

RECT PlaceOnPage(HWND page, HWND window) {
    RECT place{};
    GetWindowRect(window, &place);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// A tab control over the page's top, listing its tabs' controls.
FixtureRow TabRow(std::uint16_t id, const ControlExtra* tabs) {
    ControlRecord record = MakeControlRecord(0, id, ui::ControlType::TabControl);
    record.extra = tabs;
    return {.record = record, .windowClass = WC_TABCONTROLW, .style = 0, .place = {0, 0, 200, 100}};
}

// Gives the tab control two tabs, so that either can be selected.
void AddTwoTabs(HWND tab) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"Tab");
    SendMessageW(tab, TCM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    SendMessageW(tab, TCM_INSERTITEMW, 1, reinterpret_cast<LPARAM>(&item));
}

bool IsShown(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

}  // namespace

TEST_CASE("a change refreshes only the controls whose item or update region changed") {
    RefreshFixture fixture(Dialog::KLX_IDD_BASIC, FourBoxes(), nullptr);
    PrinterContext& context = fixture.context();
    ui::RefreshPage(context, &fixture.page(), true);
    CHECK(fixture.refreshes().size() == 4);

    fixture.Paint();
    fixture.ResetCounts();
    SetItemValue(context, Item::dmPaperLength, 5);
    ui::RefreshPage(context, &fixture.page(), false);
    CHECK(fixture.refreshes() == std::map<std::uint16_t, int>{{kFirst + 2, 1}});

    fixture.ResetCounts();
    ui::RefreshPage(context, &fixture.page(), false);
    CHECK(fixture.refreshes().empty());

    InvalidateRect(fixture.window(kFirst + 3), nullptr, FALSE);
    ui::RefreshPage(context, &fixture.page(), false);
    CHECK(fixture.refreshes() == std::map<std::uint16_t, int>{{kFirst + 3, 1}});
    CHECK_FALSE(ui::AnyItemChanged(context));
}

TEST_CASE("a control whose window is missing is skipped without effect") {
    std::vector<FixtureRow> boxes = FourBoxes();
    RefreshFixture fixture(Dialog::KLX_IDD_BASIC, boxes, nullptr);
    DestroyWindow(fixture.window(kFirst));
    fixture.control(kFirst).window = nullptr;
    ui::RefreshPage(fixture.context(), &fixture.page(), true);
    CHECK(fixture.refreshes().count(kFirst) == 0);
    CHECK(fixture.refreshes().size() == 3);
}

TEST_CASE("the rules hide and grey controls, and a locked control carries its lock picture while shown") {
    // The tall box greys when dmScale reads 7 and hides when dmCopies reads 1; the low one near the
    // page's left edge greys with it.
    OptionDbBuilder builder;
    const std::int32_t greyed = builder.AddCondition(ItemEquals(Item::dmScale, 7));
    const std::int32_t hidden = builder.AddCondition(ItemEquals(Item::dmCopies, 1));
    for (auto [symbol, item] : {std::pair{Symbol::KLX_dmPaperLength, Item::dmPaperLength},
                                {Symbol::KLX_dmPaperWidth, Item::dmPaperWidth}}) {
        builder.AddOption({.symbol = symbol, .item = item, .type = UiType::Numeric}, NumericValue{});
        builder.AddRule({.option = symbol,
                         .hide = symbol == Symbol::KLX_dmPaperLength ? hidden : kNone,
                         .disable = greyed});
    }
    constexpr std::uint16_t kTall = kFirst;
    constexpr std::uint16_t kLow = kFirst + 1;
    RefreshFixture fixture(Dialog::KLX_IDD_BASIC,
                           {Box(kTall, Symbol::KLX_dmPaperLength, {40, 10, 80, 20}, kLockMessage),
                            Box(kLow, Symbol::KLX_dmPaperWidth, {2, 50, 80, 8}, kLockMessage)},
                           &builder.database());
    PrinterContext& context = fixture.context();
    HWND page = fixture.page().window;
    ui::RefreshPage(context, &fixture.page(), true);
    CHECK(IsWindowEnabled(fixture.window(kTall)));
    CHECK(LockPictures(fixture).empty());

    SetItemValue(context, Item::dmScale, 7);
    ui::RefreshPage(context, &fixture.page(), false);
    CHECK_FALSE(IsWindowEnabled(fixture.window(kTall)));
    CHECK_FALSE(IsWindowEnabled(fixture.window(kLow)));
    std::map<const ui::ControlState*, HWND> locks = LockPictures(fixture);
    REQUIRE(locks.size() == 2);
    const RECT tall = PlaceOnPage(page, fixture.window(kTall));
    const RECT tallLock = PlaceOnPage(page, locks[&fixture.control(kTall)]);
    REQUIRE(tall.bottom - tall.top >= 21);
    CHECK(tallLock.left == tall.left - kLockSize);
    CHECK(tallLock.top == tall.top);
    CHECK(tallLock.right - tallLock.left == kLockSize);
    CHECK(tallLock.bottom - tallLock.top == kLockSize);
    const RECT low = PlaceOnPage(page, fixture.window(kLow));
    const RECT lowLock = PlaceOnPage(page, locks[&fixture.control(kLow)]);
    REQUIRE(low.left < kLockSize);
    REQUIRE(low.bottom - low.top < 21);
    CHECK(lowLock.left == 0);
    CHECK(lowLock.top == low.bottom - kLockSize);
    fixture.SaveShot(L"refresh_lock_pictures");

    SetItemValue(context, Item::dmCopies, 1);
    ui::RefreshPage(context, &fixture.page(), false);
    CHECK_FALSE(IsShown(fixture.window(kTall)));
    CHECK(LockPictures(fixture).count(&fixture.control(kTall)) == 0);

    SetItemValue(context, Item::dmCopies, 0);
    ui::RefreshPage(context, &fixture.page(), false);
    CHECK(IsShown(fixture.window(kTall)));
    CHECK(LockPictures(fixture).count(&fixture.control(kTall)) == 1);

    SetItemValue(context, Item::dmScale, 0);
    ui::RefreshPage(context, &fixture.page(), false);
    CHECK(IsWindowEnabled(fixture.window(kTall)));
    CHECK(LockPictures(fixture).empty());
}

TEST_CASE("a user who may not change anything in a property sheet on NT sees no lock pictures") {
    OptionDbBuilder builder;
    builder.AddOption(
        {.symbol = Symbol::KLX_dmPaperLength, .item = Item::dmPaperLength, .type = UiType::Numeric},
        NumericValue{});
    builder.AddRule(
        {.option = Symbol::KLX_dmPaperLength, .disable = builder.AddCondition(ItemEquals(Item::dmScale, 7))});
    RefreshFixture fixture(Dialog::KLX_IDD_BASIC,
                           {Box(kFirst, Symbol::KLX_dmPaperLength, {40, 10, 80, 20}, kLockMessage)},
                           &builder.database());
    PrinterContext& context = fixture.context();
    SetOsKind(context, Value::KDMOSKIND_2000);
    SetNoPermissionFlag(context, Value::KDMNOPERMISSION_ON);
    SetCallSource(context, Value::KDMCALLSRC_PROPERTY);
    SetItemValue(context, Item::dmScale, 7);
    ui::RefreshPage(context, &fixture.page(), true);
    CHECK_FALSE(IsWindowEnabled(fixture.window(kFirst)));
    CHECK(LockPictures(fixture).empty());

    // The permission coming back later changes nothing for this context.
    SetNoPermissionFlag(context, Value::KDMNOPERMISSION_OFF);
    SetItemValue(context, Item::dmScale, 0);
    ui::RefreshPage(context, &fixture.page(), false);
    SetItemValue(context, Item::dmScale, 7);
    ui::RefreshPage(context, &fixture.page(), false);
    CHECK(LockPictures(fixture).empty());
}

TEST_CASE("the controls of the tabs that are not selected stay hidden") {
    static constexpr std::uint16_t kOnFirstTab[] = {kFirst};
    static constexpr std::uint16_t kOnSecondTab[] = {kFirst + 1};
    static constexpr TabPage kTabs[] = {{0, kOnFirstTab}, {0, kOnSecondTab}};
    static const ControlExtra kTabPages{TabPages{kTabs}};
    constexpr std::uint16_t kTab = kFirst + 9;
    std::vector<FixtureRow> controls = {
        TabRow(kTab, &kTabPages),
        Box(kFirst, Symbol::KLX_dmScale, {10, 20, 80, 12}),
        Box(kFirst + 1, Symbol::KLX_dmCopies, {10, 40, 80, 12}),
    };
    RefreshFixture fixture(Dialog::KLX_IDD_BASIC, controls, nullptr);
    HWND tab = fixture.window(kTab);
    AddTwoTabs(tab);

    for (int selected : {0, 1}) {
        CAPTURE(selected);
        SendMessageW(tab, TCM_SETCURSEL, selected, 0);
        ui::RefreshPage(fixture.context(), &fixture.page(), true);
        CHECK(IsShown(fixture.window(kFirst)) == (selected == 0));
        CHECK(IsShown(fixture.window(kFirst + 1)) == (selected == 1));
    }
}

TEST_CASE("a switch of tabs keeps the rules' hiding and moves the lock pictures with their controls") {
    // The locked box is on the first tab, the rule-hidden one on the second, the shared one on both.
    constexpr std::uint16_t kLocked = kFirst;
    constexpr std::uint16_t kRuleHidden = kFirst + 1;
    constexpr std::uint16_t kShared = kFirst + 2;
    constexpr std::uint16_t kTab = kFirst + 9;
    static constexpr std::uint16_t kOnFirstTab[] = {kLocked, kShared};
    static constexpr std::uint16_t kOnSecondTab[] = {kRuleHidden, kShared};
    static constexpr TabPage kTabs[] = {{0, kOnFirstTab}, {0, kOnSecondTab}};
    static const ControlExtra kTabPages{TabPages{kTabs}};
    OptionDbBuilder builder;
    const std::int32_t always = builder.AddCondition(ItemEquals(Item::dmScale, 7));
    for (auto [symbol, item] : {std::pair{Symbol::KLX_dmPaperLength, Item::dmPaperLength},
                                {Symbol::KLX_dmPaperWidth, Item::dmPaperWidth}}) {
        builder.AddOption({.symbol = symbol, .item = item, .type = UiType::Numeric}, NumericValue{});
        const bool hides = symbol == Symbol::KLX_dmPaperWidth;
        builder.AddRule(
            {.option = symbol, .hide = hides ? always : kNone, .disable = hides ? kNone : always});
    }
    std::vector<FixtureRow> controls = {
        TabRow(kTab, &kTabPages),
        Box(kLocked, Symbol::KLX_dmPaperLength, {40, 20, 80, 20}, kLockMessage),
        Box(kRuleHidden, Symbol::KLX_dmPaperWidth, {40, 50, 80, 12}),
        Box(kShared, Symbol::KLX_dmCopies, {40, 70, 80, 12}),
    };
    RefreshFixture fixture(Dialog::KLX_IDD_BASIC, controls, &builder.database());
    HWND tab = fixture.window(kTab);
    AddTwoTabs(tab);
    SetItemValue(fixture.context(), Item::dmScale, 7);
    ui::RefreshPage(fixture.context(), &fixture.page(), true);

    for (int selected : {1, 0}) {
        CAPTURE(selected);
        SendMessageW(tab, TCM_SETCURSEL, selected, 0);
        NMHDR header{.hwndFrom = tab, .idFrom = kTab, .code = static_cast<UINT>(TCN_SELCHANGE)};
        ui::TabControlMessage(fixture.context(), fixture.page(), fixture.control(kTab), WM_NOTIFY, 0,
                              reinterpret_cast<LPARAM>(&header));
        CHECK(IsShown(fixture.window(kLocked)) == (selected == 0));
        CHECK(LockPictures(fixture).count(&fixture.control(kLocked)) == (selected == 0 ? 1U : 0U));
        CHECK_FALSE(IsShown(fixture.window(kRuleHidden)));
        CHECK(IsShown(fixture.window(kShared)));
    }
}

TEST_CASE("a change by hand in the tab view switches to no preset, except for the preset's own texts") {
    constexpr std::uint32_t kPreset3 = Value::IDS_PRESETLIST0 + 3;
    struct Case {
        const char* name;
        void (*change)(PrinterContext&);
        bool keepsPreset;
    };
    const Case cases[] = {
        {"the copy count", [](PrinterContext& c) { SetItemValue(c, Item::dmCopies, 2); }, false},
        {"the preset name",
         [](PrinterContext& c) { SetRowString(c, FindItemRow(c, Item::wdmPresetName), L"Mine"); }, true},
        {"the preset comment",
         [](PrinterContext& c) { SetRowString(c, FindItemRow(c, Item::wdmPresetComment), L"Note"); }, true},
        {"the user-interface mode", [](PrinterContext& c) { SetItemValue(c, Item::kdmUIModeChange, 1); },
         true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        RefreshFixture fixture(Dialog::KLX_IDD_BASIC, FourBoxes(), nullptr);
        PrinterContext& context = fixture.context();
        SetItemValueId(context, Item::kdmPresetNo, kPreset3);
        ui::ClearItemChangeMarks(context);
        c.change(context);
        ui::RefreshPage(context, &fixture.page(), false);
        CHECK(GetItemValueId(context, Item::kdmPresetNo) ==
              (c.keepsPreset ? kPreset3 : std::uint32_t{Value::IDS_PRESET_NONE}));
    }

    // In the preset view the preset stays whatever changes.
    RefreshFixture fixture(Dialog::KLX_IDD_BASIC, FourBoxes(), nullptr);
    PrinterContext& context = fixture.context();
    SetPresentUiMode(context, Value::KDMPRESENTUIMODE_PRESET);
    SetItemValueId(context, Item::kdmPresetNo, kPreset3);
    ui::ClearItemChangeMarks(context);
    SetItemValue(context, Item::dmCopies, 2);
    ui::RefreshPage(context, &fixture.page(), false);
    CHECK(GetItemValueId(context, Item::kdmPresetNo) == kPreset3);
}

TEST_CASE("the icon lists repaint after a settings change, but not for the copy count alone") {
    constexpr std::uint16_t kIconList = 2001;
    struct Case {
        const char* name;
        std::uint32_t preset;
        ItemId changed;
        bool repainted;
    };
    const Case cases[] = {
        {"the copy count with a preset current", Value::IDS_PRESETLIST0 + 3, Item::dmCopies, true},
        {"the copy count with no preset", Value::IDS_PRESET_NONE, Item::dmCopies, false},
        {"the scale with no preset", Value::IDS_PRESET_NONE, Item::dmScale, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        std::vector<FixtureRow> controls = FourBoxes();
        controls.push_back(
            {.record = MakeControlRecord(Symbol::KLX_kdmPresetNo, kIconList, ui::ControlType::PresetList),
             .windowClass = L"LISTBOX",
             .style = 0,
             .place = {150, 10, 80, 60}});
        RefreshFixture fixture(Dialog::KLX_IDD_BASIC, controls, nullptr);
        PrinterContext& context = fixture.context();
        SetItemValueId(context, Item::kdmPresetNo, c.preset);
        ui::RefreshPage(context, &fixture.page(), true);
        fixture.Paint();
        REQUIRE(GetUpdateRect(fixture.window(kIconList), nullptr, FALSE) == FALSE);

        SetItemValue(context, c.changed, 2);
        ui::RefreshPage(context, &fixture.page(), false);
        CHECK((GetUpdateRect(fixture.window(kIconList), nullptr, FALSE) != FALSE) == c.repainted);
    }
}

TEST_CASE("a page request re-initialises the controls that carry its flag, and only those") {
    std::vector<FixtureRow> boxes = FourBoxes();
    boxes[1].record.flags = ControlFlag::ReinitStapleTypes;
    RefreshFixture fixture(Dialog::KLX_IDD_BASIC, boxes, nullptr);
    PrinterContext& context = fixture.context();
    ui::RefreshPage(context, &fixture.page(), true);
    fixture.ResetCounts();
    // The binding classified the paper size as an item whose change rebuilds the finishing lists.
    SetItemValue(context, Item::dmPaperSize, 9);
    ui::RefreshPage(context, &fixture.page(), false);
    CHECK(fixture.initialisations(kFirst + 1) == 1);
    CHECK(fixture.initialisations(kFirst) == 0);
    CHECK((GetPageRequests(context) & ControlFlag::ReinitStapleTypes) == 0);
}

}  // namespace kelm::test

namespace kelm::test {

TEST_CASE("binding gives each control its item and option, and a spin its linked control's option") {
    OptionDbBuilder builder;
    builder.AddOption({.symbol = Symbol::KLX_dmScale, .item = Item::dmScale, .type = UiType::Numeric},
                      NumericValue{});
    constexpr std::uint16_t kSpin = kFirst + 1;
    std::vector<FixtureRow> controls = {Box(kFirst, Symbol::KLX_dmScale, {10, 10, 80, 12}),
                                        Box(kSpin, 0, {10, 30, 10, 12})};
    controls[1].record.type = ui::ControlType::SpinScrollBar;
    controls[1].record.linkedControl = kFirst;
    controls[1].windowClass = L"SCROLLBAR";
    controls[1].style = SBS_VERT;
    RefreshFixture fixture(Dialog::KLX_IDD_BASIC, controls, &builder.database());

    const ui::ControlState& box = fixture.control(kFirst);
    REQUIRE(box.itemRow != nullptr);
    CHECK(box.itemRow->id == Item::dmScale);
    REQUIRE(box.option != nullptr);
    CHECK(box.option->item == Item::dmScale);
    CHECK(box.secondId == kFirst);
    CHECK(fixture.control(kSpin).option == box.option);
    CHECK(fixture.control(kSpin).secondId == kSpin);
}

}  // namespace kelm::test

namespace kelm::test {

TEST_CASE("the classification wires this model's pages: list rebuilds, control flags, shared names") {
    PrinterContext context = MakeContextWith(nullptr);
    ui::ClassifyItemsAndControls(context);
    auto runtimeFlags = [&](ItemId item) {
        const ItemRow* row = FindItemRow(context, item);
        REQUIRE(row != nullptr);
        return context.itemStates[static_cast<std::size_t>(row - context.tables->items.data())].runtimeFlags;
    };
    constexpr std::uint32_t kFinishingLists =
        ControlFlag::ReinitStapleTypes | ControlFlag::ReinitPunchTypes | ControlFlag::ReinitFoldTypes;
    CHECK(runtimeFlags(Item::dmPaperSize) == kFinishingLists);
    CHECK(runtimeFlags(Item::kdmShiftMarginX) == ItemRuntimeFlag::DisplayInUnits);
    CHECK(runtimeFlags(Item::dmScale) == 0);

    auto control = [&](std::uint16_t page, std::uint16_t id) -> ui::ControlState& {
        ui::PageState* state = ui::FindPageState(context, page);
        REQUIRE(state != nullptr);
        ui::ControlState* found = ui::FindControlState(*state, id);
        REQUIRE(found != nullptr);
        return *found;
    };
    CHECK((control(Dialog::KLX_IDD_FINISH, 2100).flags & ControlFlag::ReinitMask) ==
          ControlFlag::ReinitStapleTypes);
    CHECK((control(Dialog::KLX_IDD_BASIC, 2038).flags & ControlFlag::SavePresetButton) != 0);
    CHECK((control(Dialog::KLX_IDD_BASIC, 2036).flags & ControlFlag::KeepsListOnRuleChange) != 0);
    CHECK(control(Dialog::KLX_IDD_EDIT, 2078).symbol == control(Dialog::KLX_IDD_BASIC, 2036).symbol);
    ui::ResetSheet(context);
}

TEST_CASE("the pages name the presets by value id, while the DEVMODE keeps the preset index") {
    PrinterContext context = MakeContextWith(nullptr);
    ui::ClassifyItemsAndControls(context);
    struct Case {
        std::uint32_t valueId;
        std::uint8_t stored;  // the item's low byte: the index, 0xff for no preset
    };
    const Case cases[] = {{Value::IDS_PRESET_NONE, 0xff},
                          {Value::IDS_PRESETLIST0, 0},
                          {Value::IDS_PRESETLIST0 + 9, 9},
                          {Value::IDS_PRESETLIST0 + 15, 15}};
    const ItemRow* rows[] = {FindItemRow(context, Item::kdmPresetNo),
                             FindItemRowBySymbol(context, Symbol::KLX_IDC_MAINTENANCE_ICONLIST)};
    for (const ItemRow* row : rows) {
        REQUIRE(row != nullptr);
        for (const Case& c : cases) {
            CAPTURE(row->id);
            CAPTURE(c.valueId);
            SetRowValueId(context, row, c.valueId);
            CHECK(GetRowValueAddress(context, row)[0] == c.stored);
            CHECK(GetRowValueId(context, row) == c.valueId);
        }
    }
    ui::ResetSheet(context);
}

}  // namespace kelm::test
