// Action lists: which entries run, how often their conditions are evaluated, dialog targets that
// end the run, built-in functions and the reactions of alert buttons.
#include <doctest/doctest.h>
#include <windows.h>

#include "kelm/model_ids.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "model/rules/action_lists.h"
#include "option_db_builder.h"
#include "settings/ui_services/action_code.h"
#include "test_library_traits.h"

namespace kelm::test {
namespace {

constexpr SymbolId kOptionSymbol = 501;
constexpr SymbolId kEntrySymbol = 502;
constexpr std::uint16_t kDialog = 4013;
constexpr std::uint16_t kCommandCode = 7;

Action SetItem(ItemId item, std::uint32_t value) { return {item, ActionTarget::Item, value}; }
Action OpenDialog(std::uint16_t dialog) { return {dialog, ActionTarget::Dialog, 0}; }

// A page-extension item that counts how often conditions read it; it is always 0.
int hookReads = 0;
std::uint32_t CountedZero(PrinterContext&, ItemId) {
    ++hookReads;
    return 0;
}

// Whether the sheet is turned or the counted item is set: false for a portrait document.
Condition TurnedSheetOrCounted() {
    return {ItemCell(Item::KLX_PrintPaperOrient), ItemCell(Item::wdmJudgeHookUcf00), OperatorCell(Op::Or),
            EndCell()};
}

TEST_CASE("entries run when their condition holds; a repeated false condition is evaluated once") {
    OptionDbBuilder builder;
    Condition turned = TurnedSheetOrCounted();
    const std::int32_t never = builder.AddCondition(turned);
    turned.insert(turned.end() - 1, OperatorCell(Op::Not));
    const std::int32_t always = builder.AddCondition(turned);
    const std::int32_t setCopies = builder.AddActions({SetItem(Item::dmCopies, 5)});
    const std::int32_t setCollate = builder.AddActions({SetItem(Item::dmCollate, 1)});
    const std::int32_t setScale = builder.AddActions({SetItem(Item::dmScale, 50)});
    const std::int32_t list = builder.AddTransacts({
        {never, setCopies},
        {never, setCopies},
        {kNone, setCollate},
        {always, setScale},
        {always, setScale},
    });
    builder.AddList(kOptionSymbol, Item::dmPaperSize, {41});
    builder.AddRule({.option = kOptionSymbol, .actions = list});
    PrinterContext context = MakeContextWith(&builder.database());
    SetItemValue(context, Item::dmOrientation, DMORIENT_PORTRAIT);
    LibraryTraits traits;
    traits.pageExtensionItems = CountedZero;
    ScopedLibraryTraits scope(traits);

    hookReads = 0;
    CHECK(RunOptionTransact(context, &builder.database().options[0]) == 0);
    CHECK(hookReads == 3);  // once for the two false entries, twice for the true ones
    CHECK(GetItemValue(context, Item::dmCopies) == 0);
    CHECK(GetItemValue(context, Item::dmCollate) == 1);
    CHECK(GetItemValue(context, Item::dmScale) == 50);
}

TEST_CASE("a dialog action ends the run after the actions before it") {
    OptionDbBuilder builder;
    const std::int32_t actions =
        builder.AddActions({SetItem(Item::dmCopies, 5), OpenDialog(kDialog), SetItem(Item::dmCollate, 1)});
    const std::int32_t later = builder.AddActions({SetItem(Item::dmScale, 50)});
    const std::int32_t list = builder.AddTransacts({{kNone, actions}, {kNone, later}});
    builder.AddRule({.option = kEntrySymbol, .actions = list});
    PrinterContext context = MakeContextWith(&builder.database());

    CHECK(RunSymbolActions(context, kEntrySymbol) == kDialog);
    CHECK(GetItemValue(context, Item::dmCopies) == 5);
    CHECK(GetItemValue(context, Item::dmCollate) == 0);
    CHECK(GetItemValue(context, Item::dmScale) == 0);
    CHECK(RunSymbolActions(context, kOptionSymbol) == 0);
    CHECK(RunOptionTransact(context, nullptr) == 0);
}

TEST_CASE("a dialog action ends the run even when it names dialog 0") {
    OptionDbBuilder builder;
    const std::int32_t actions = builder.AddActions({OpenDialog(0), SetItem(Item::dmCopies, 5)});
    const std::int32_t later = builder.AddActions({SetItem(Item::dmScale, 50)});
    builder.AddRule(
        {.option = kEntrySymbol, .actions = builder.AddTransacts({{kNone, actions}, {kNone, later}})});
    PrinterContext context = MakeContextWith(&builder.database());

    CHECK(RunSymbolActions(context, kEntrySymbol) == 0);
    CHECK(GetItemValue(context, Item::dmCopies) == 0);
    CHECK(GetItemValue(context, Item::dmScale) == 0);
}

std::uint16_t commandSeen = 0;
bool RecordCommand(PrinterContext&, std::uint16_t command, void*) {
    commandSeen = command;
    return true;
}
const PageExtensionRow kCommandRow[] = {{.command = RecordCommand}};

TEST_CASE("actions on wdmBuiltInFunc run built-in functions where the library asks for that") {
    OptionDbBuilder builder;
    const std::int32_t actions =
        builder.AddActions({SetItem(Item::wdmBuiltInFunc, ActionCode::MarkPresetSave),
                            SetItem(Item::wdmBuiltInFunc, kCommandCode)});
    builder.AddRule({.option = kEntrySymbol, .actions = builder.AddTransacts({{kNone, actions}})});
    PrinterContext context = MakeContextWith(&builder.database());

    SUBCASE("the user interface runs them") {
        LibraryTraits traits;
        traits.pageExtensions = kCommandRow;
        traits.builtInFunctions = RunActionCode;
        ScopedLibraryTraits scope(traits);
        LoadPageExtensions(context);
        commandSeen = 0;
        RunSymbolActions(context, kEntrySymbol);
        CHECK(GetPageRequests(context) == kPresetSaveRequest);
        CHECK(commandSeen == kCommandCode);
        CHECK(GetItemValue(context, Item::wdmBuiltInFunc) == 0);
    }
    SUBCASE("the other libraries set the item") {
        RunSymbolActions(context, kEntrySymbol);
        CHECK(GetPageRequests(context) == 0);
        CHECK(GetItemValue(context, Item::wdmBuiltInFunc) == kCommandCode);
    }
}

TEST_CASE("an alert button runs its reaction's actions; other buttons do nothing") {
    OptionDbBuilder builder;
    const std::int32_t actions = builder.AddActions({SetItem(Item::dmCopies, 9)});
    const std::int32_t transacts = builder.AddTransacts({{kNone, actions}});
    const std::int32_t reactions = builder.AddReactions({{IDOK, transacts, 0, 0}});
    const SymbolId message = 801;
    const std::int32_t alerts = builder.AddAlerts({{kNone, message, MB_ICONSTOP, MB_OKCANCEL, 0, reactions}});
    builder.AddList(kOptionSymbol, Item::dmPaperSize, {41});
    builder.AddRule({.option = kOptionSymbol, .alerts = alerts});
    PrinterContext context = MakeContextWith(&builder.database());
    const OptionNode* node = &builder.database().options[0];

    RunAlertAction(context, node, message, IDCANCEL);
    CHECK(GetItemValue(context, Item::dmCopies) == 0);
    RunAlertAction(context, node, message + 1, IDOK);
    CHECK(GetItemValue(context, Item::dmCopies) == 0);
    RunAlertAction(context, node, message, IDOK);
    CHECK(GetItemValue(context, Item::dmCopies) == 9);
    RunAlertButtonReaction(context, nullptr, IDOK);
}

}  // namespace
}  // namespace kelm::test
