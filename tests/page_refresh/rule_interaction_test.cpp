// A change through a control: the option's alert box decides by its buttons and the answer whether
// the change stays, the pressed button's reaction runs either way, and without an alert the
// option's actions and the control's action code run.
#include <windows.h>

#include <doctest/doctest.h>

#include <array>
#include <vector>

#include "engine/control_types.h"
#include "engine/page_procedures.h"
#include "engine/rule_interaction.h"
#include "import_patch.h"
#include "kelm/model_ids.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "option_db_builder.h"
#include "refresh_fixture.h"
#include "settings/ui_services/action_code.h"
#include "test_library_traits.h"

namespace kelm::test {
namespace {

constexpr std::uint16_t kBox = 3001;
constexpr std::uint16_t kEdit = 3002;
constexpr std::uint16_t kChanged = 3;        // the value that raises the alert
constexpr std::uint16_t kPrevious = 100;     // the value before the change
constexpr SymbolId kScaleMessage = 313;      // a message row of the model's table
constexpr SymbolId kStoredMessage = 344;     // its text is the first stored-print warning
constexpr std::uint32_t kReactionStep = 10;  // a button's reaction writes its id x 10

// The control that every reaction puts the focus on: none, or a control of a page.
struct FocusTarget {
    std::uint16_t dialogId = 0;
    std::uint16_t controlId = 0;
};

// The reaction of every button writes its id x 10 to dmPaperWidth.
std::int32_t AddButtonReactions(OptionDbBuilder& builder, FocusTarget focus) {
    std::vector<AlertReaction> reactions;
    for (std::uint16_t button : {IDOK, IDCANCEL, IDYES, IDNO}) {
        const std::int32_t actions = builder.AddActions({{.target = Item::dmPaperWidth,
                                                          .targetKind = ActionTarget::Item,
                                                          .value = button * kReactionStep}});
        reactions.push_back({.button = button,
                             .transacts = builder.AddTransacts({{kNone, actions}}),
                             .dialogId = focus.dialogId,
                             .controlId = focus.controlId});
    }
    return builder.AddReactions(std::move(reactions));
}

// One option for each control, whose alert fires when its item reads kChanged.
OptionDbBuilder AlertingOptions(std::uint16_t buttons, std::uint16_t icon, SymbolId message = kScaleMessage,
                                FocusTarget focus = {}) {
    OptionDbBuilder builder;
    const std::int32_t reactions = AddButtonReactions(builder, focus);
    for (auto [symbol, item] :
         {std::pair{Symbol::KLX_dmScale, Item::dmScale}, {Symbol::KLX_dmCopies, Item::dmCopies}}) {
        builder.AddOption({.symbol = symbol, .item = item, .type = UiType::Numeric}, NumericValue{});
        const std::int32_t alerts =
            builder.AddAlerts({{.condition = builder.AddCondition(ItemEquals(item, kChanged)),
                                .message = message,
                                .icon = icon,
                                .buttons = buttons,
                                .timing = 0,
                                .reactions = reactions}});
        builder.AddRule({.option = symbol, .alerts = alerts});
    }
    return builder;
}

std::vector<FixtureRow> BoxAndEdit() {
    return {{.record = MakeControlRecord(Symbol::KLX_dmScale, kBox, ui::ControlType::CheckBox),
             .place = {10, 10, 80, 12}},
            {.record = MakeControlRecord(Symbol::KLX_dmCopies, kEdit, ui::ControlType::NumericEdit),
             .windowClass = L"EDIT",
             .style = WS_BORDER,
             .place = {10, 30, 80, 12}}};
}

// Answers every message box of the program with one button and keeps the style of each.
class BoxAnswerer {
public:
    explicit BoxAnswerer(int answer) : patch_(GetModuleHandleW(nullptr), "user32.dll", "MessageBoxW", &Show) {
        answer_ = answer;
        styles_.clear();
    }
    bool active() const { return patch_.active(); }
    int shown() const { return static_cast<int>(styles_.size()); }
    static UINT lastStyle() { return styles_.empty() ? 0 : styles_.back(); }

private:
    static int WINAPI Show(HWND, LPCWSTR, LPCWSTR, UINT style) {
        styles_.push_back(style);
        return answer_;
    }

    static inline int answer_ = 0;
    static inline std::vector<UINT> styles_;
    ImportPatch patch_;
};

LibraryTraits ShowingMessages() {
    LibraryTraits traits = GetLibraryTraits();
    traits.showsMessages = true;
    return traits;
}

}  // namespace

TEST_CASE("an alert keeps or undoes the change by its buttons and the answer, and runs the pressed button") {
    struct Case {
        const char* name;
        std::uint16_t buttons;
        std::uint16_t icon;
        int answer;
        bool kept;
    };
    const Case cases[] = {
        {"OK-Cancel answered OK", MB_OKCANCEL, MB_ICONWARNING, IDOK, true},
        {"OK-Cancel answered Cancel", MB_OKCANCEL, MB_ICONWARNING, IDCANCEL, false},
        {"an information", MB_OK, MB_ICONINFORMATION, IDOK, true},
        {"a warning with OK", MB_OK, MB_ICONWARNING, IDOK, false},
        {"Yes-No answered Yes", MB_YESNO, MB_ICONQUESTION, IDYES, false},
    };
    const LibraryTraits showing = ShowingMessages();
    ScopedLibraryTraits traits(showing);
    for (const Case& c : cases) {
        CAPTURE(c.name);
        OptionDbBuilder options = AlertingOptions(c.buttons, c.icon);
        RefreshFixture fixture(Dialog::KLX_IDD_BASIC, BoxAndEdit(), &options.database());
        PrinterContext& context = fixture.context();
        SetItemValue(context, Item::dmScale, kPrevious);

        BoxAnswerer answerer(c.answer);
        REQUIRE(answerer.active());
        const bool rejected =
            ui::ApplyControlValue(context, &fixture.page(), fixture.control(kBox), kChanged, true);
        CHECK(answerer.shown() == 1);
        CHECK(BoxAnswerer::lastStyle() == static_cast<UINT>(c.icon | c.buttons));
        CHECK(rejected == !c.kept);
        CHECK(GetItemValue(context, Item::dmScale) == (c.kept ? kChanged : kPrevious));
        CHECK(GetItemValue(context, Item::dmPaperWidth) ==
              static_cast<std::uint32_t>(c.answer) * kReactionStep);
        CHECK(fixture.rejectedMessage() == (c.kept ? 0 : kScaleMessage));
    }
}

TEST_CASE("a reaction puts the focus on the control it names, when that control's page is open") {
    const LibraryTraits showing = ShowingMessages();
    ScopedLibraryTraits traits(showing);
    for (const FocusTarget target :
         {FocusTarget{Dialog::KLX_IDD_BASIC, kEdit}, FocusTarget{Dialog::KLX_IDD_FINISH, kEdit}}) {
        CAPTURE(target.dialogId);
        OptionDbBuilder options = AlertingOptions(MB_OKCANCEL, MB_ICONWARNING, kScaleMessage, target);
        RefreshFixture fixture(Dialog::KLX_IDD_BASIC, BoxAndEdit(), &options.database());
        SetFocus(fixture.window(kBox));
        REQUIRE(GetFocus() == fixture.window(kBox));
        BoxAnswerer answerer(IDCANCEL);
        REQUIRE(answerer.active());
        ui::ApplyControlValue(fixture.context(), &fixture.page(), fixture.control(kBox), kChanged, true);
        const bool pageOpen = target.dialogId == Dialog::KLX_IDD_BASIC;
        CHECK(GetFocus() == fixture.window(pageOpen ? kEdit : kBox));
    }
}

TEST_CASE("a check without a write leaves the item as it stands, even when the alert rejects it") {
    const LibraryTraits showing = ShowingMessages();
    ScopedLibraryTraits traits(showing);
    OptionDbBuilder options = AlertingOptions(MB_OKCANCEL, MB_ICONWARNING);
    RefreshFixture fixture(Dialog::KLX_IDD_BASIC, BoxAndEdit(), &options.database());
    SetItemValue(fixture.context(), Item::dmScale, kChanged);
    BoxAnswerer answerer(IDCANCEL);
    CHECK(ui::ApplyControlValue(fixture.context(), &fixture.page(), fixture.control(kBox), 0, false));
    CHECK(GetItemValue(fixture.context(), Item::dmScale) == kChanged);
}

TEST_CASE("a numeric edit keeps the typed value at once and leaves its box to the page") {
    const LibraryTraits showing = ShowingMessages();
    ScopedLibraryTraits traits(showing);
    OptionDbBuilder options = AlertingOptions(MB_OKCANCEL, MB_ICONWARNING);
    RefreshFixture fixture(Dialog::KLX_IDD_BASIC, BoxAndEdit(), &options.database());
    PrinterContext& context = fixture.context();
    SetItemValue(context, Item::dmCopies, kPrevious);

    BoxAnswerer answerer(IDCANCEL);
    CHECK_FALSE(ui::ApplyControlValue(context, &fixture.page(), fixture.control(kEdit), kChanged, true));
    CHECK(answerer.shown() == 0);
    CHECK(GetItemValue(context, Item::dmCopies) == kChanged);
    CHECK(GetItemValue(context, Item::dmPaperWidth) == IDOK * kReactionStep);
    MSG posted{};
    REQUIRE(PeekMessageW(&posted, fixture.page().window, ui::PageMessage::ShowConflict,
                         ui::PageMessage::ShowConflict, PM_REMOVE));
    CHECK(posted.wParam == kEdit);
    const auto* alert = reinterpret_cast<const Alert*>(posted.lParam);
    REQUIRE(alert != nullptr);
    CHECK(alert->message == kScaleMessage);
}

TEST_CASE("in stored-print mode the stored-print warnings never undo the change") {
    const LibraryTraits showing = ShowingMessages();
    ScopedLibraryTraits traits(showing);
    OptionDbBuilder options = AlertingOptions(MB_OK, MB_ICONWARNING, kStoredMessage);
    for (bool stored : {true, false}) {
        CAPTURE(stored);
        RefreshFixture fixture(Dialog::KLX_IDD_BASIC, BoxAndEdit(), &options.database());
        PrinterContext& context = fixture.context();
        SetItemValue(context, Item::dmScale, kPrevious);
        SetItemValueId(context, Item::kdmPrnMethod,
                       stored ? Value::IDS_PRNMETHOD_STORED : Value::IDS_PRNMETHOD_NORMAL);
        BoxAnswerer answerer(IDOK);
        CHECK(ui::ApplyControlValue(context, &fixture.page(), fixture.control(kBox), kChanged, true) ==
              !stored);
        CHECK(GetItemValue(context, Item::dmScale) == (stored ? kChanged : kPrevious));
    }
}

TEST_CASE("without an alert the option's actions and the control's action code run") {
    OptionDbBuilder builder;
    builder.AddOption({.symbol = Symbol::KLX_dmScale, .item = Item::dmScale, .type = UiType::Numeric},
                      NumericValue{});
    const std::int32_t actions =
        builder.AddActions({{.target = Item::dmPaperLength, .targetKind = ActionTarget::Item, .value = 77}});
    builder.AddRule({.option = Symbol::KLX_dmScale, .actions = builder.AddTransacts({{kNone, actions}})});
    std::vector<FixtureRow> controls = BoxAndEdit();
    controls[0].record.actionCode = ActionCode::MarkPresetSave;
    RefreshFixture fixture(Dialog::KLX_IDD_BASIC, controls, &builder.database());
    PrinterContext& context = fixture.context();

    CHECK_FALSE(ui::ApplyControlValue(context, &fixture.page(), fixture.control(kBox), kChanged, true));
    CHECK(GetItemValue(context, Item::dmScale) == kChanged);
    CHECK(GetItemValue(context, Item::dmPaperLength) == 77);
    CHECK((GetPageRequests(context) & kPresetSaveRequest) != 0);
}

TEST_CASE("an alert that shows no box answers 0: a question undoes the change, an information keeps it") {
    constexpr SymbolId kNoSuchMessage = 999;
    struct Case {
        const char* name;
        bool showsMessages;
        SymbolId message;
        std::uint16_t buttons;
        std::uint16_t icon;
        bool kept;
    };
    const Case cases[] = {
        {"no message row, OK-Cancel", true, kNoSuchMessage, MB_OKCANCEL, MB_ICONWARNING, false},
        {"no message row, an information", true, kNoSuchMessage, MB_OK, MB_ICONINFORMATION, true},
        {"boxes off, OK-Cancel", false, kScaleMessage, MB_OKCANCEL, MB_ICONWARNING, false},
        {"boxes off, a warning with OK", false, kScaleMessage, MB_OK, MB_ICONWARNING, false},
        {"boxes off, an information", false, kScaleMessage, MB_OK, MB_ICONINFORMATION, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        LibraryTraits traits = GetLibraryTraits();
        traits.showsMessages = c.showsMessages;
        ScopedLibraryTraits scoped(traits);
        OptionDbBuilder options = AlertingOptions(c.buttons, c.icon, c.message);
        RefreshFixture fixture(Dialog::KLX_IDD_BASIC, BoxAndEdit(), &options.database());
        PrinterContext& context = fixture.context();
        SetItemValue(context, Item::dmScale, kPrevious);
        BoxAnswerer answerer(IDOK);
        CHECK(ui::ApplyControlValue(context, &fixture.page(), fixture.control(kBox), kChanged, true) ==
              !c.kept);
        CHECK(answerer.shown() == 0);
        CHECK(GetItemValue(context, Item::dmScale) == (c.kept ? kChanged : kPrevious));
        CHECK(fixture.rejectedMessage() == (c.kept ? 0 : c.message));
    }
}

TEST_CASE("actions that leave the presets take the presets page to no preset") {
    constexpr std::uint16_t kIconList = 2001;
    constexpr int kListedPresets = 5;
    OptionDbBuilder builder;
    builder.AddOption({.symbol = Symbol::KLX_dmScale, .item = Item::dmScale, .type = UiType::Numeric},
                      NumericValue{});
    const std::int32_t actions = builder.AddActions(
        {{.target = Item::kdmPresetNo, .targetKind = ActionTarget::Item, .value = Value::IDS_PRESET_NONE}});
    builder.AddRule({.option = Symbol::KLX_dmScale, .actions = builder.AddTransacts({{kNone, actions}})});
    std::vector<FixtureRow> controls = BoxAndEdit();
    controls.push_back(
        {.record = MakeControlRecord(Symbol::KLX_kdmPresetNo, kIconList, ui::ControlType::PresetList),
         .windowClass = L"LISTBOX",
         .style = LBS_NOTIFY,
         .place = {100, 10, 80, 60}});
    RefreshFixture fixture(Dialog::KLX_IDD_PRESET, controls, &builder.database());
    PrinterContext& context = fixture.context();
    HWND list = fixture.window(kIconList);
    for (int preset = 0; preset < kListedPresets; ++preset)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"preset"));
    SendMessageW(list, LB_SETCURSEL, 3, 0);
    SetItemValueId(context, Item::kdmPresetNo, Value::IDS_PRESETLIST0 + 3);
    SetRowString(context, FindItemRow(context, Item::wdmPresetName), L"Mine");

    CHECK_FALSE(ui::ApplyControlValue(context, &fixture.page(), fixture.control(kBox), kChanged, true));
    CHECK(GetItemValueId(context, Item::kdmPresetNo) == Value::IDS_PRESET_NONE);
    std::array<wchar_t, 40> name{};
    GetRowString(context, FindItemRow(context, Item::wdmPresetName), name);
    CHECK(name[0] == L'\0');
    CHECK(SendMessageW(list, LB_GETCURSEL, 0, 0) == LB_ERR);
}

}  // namespace kelm::test
