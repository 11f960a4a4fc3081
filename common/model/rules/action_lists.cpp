#include "model/rules/action_lists.h"

#include <algorithm>
#include <optional>

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/items/item_text.h"
#include "model/options/database_records.h"
#include "model/rules/condition_evaluator.h"
#include "model/rules/rule_queries.h"

namespace kelm {
namespace {

// The dialog id of the action that ends the run, or none when every action ran. A dialog action
// ends the run even when its id is 0.
std::optional<std::uint16_t> RunActions(PrinterContext& context, std::span<const Action> actions) {
    const BuiltInFunctionHook runBuiltIn = GetLibraryTraits().builtInFunctions;
    for (const Action& action : actions) {
        if (action.targetKind == ActionTarget::Dialog)
            return action.target;
        if (action.target == Item::wdmBuiltInFunc && runBuiltIn)
            runBuiltIn(&context, static_cast<std::uint16_t>(action.value));
        else
            SetItemValueIdOrText(context, action.target, action.value);
    }
    return std::nullopt;
}

std::uint16_t RunTransactListAt(PrinterContext& context, std::int32_t list) {
    return context.options ? RunTransactList(context, ListAt(context.options->transactLists, list)) : 0;
}

}  // namespace

std::uint16_t RunTransactList(PrinterContext& context, std::span<const Transact> entries) {
    if (!context.options)
        return 0;
    const OptionDatabase& database = *context.options;
    const Transact* previous = nullptr;
    bool previousHeld = true;
    for (const Transact& entry : entries) {
        const bool hasCondition = RecordAt(database.conditions, entry.condition) != nullptr;
        bool holds = true;
        if (hasCondition) {
            const bool repeatsFalse = previous && previous->condition == entry.condition && !previousHeld;
            holds = !repeatsFalse && EvaluateConditionAt(entry.condition, context) != 0;
        }
        previous = &entry;
        previousHeld = holds;
        if (!holds)
            continue;
        if (std::optional<std::uint16_t> dialog =
                RunActions(context, ListAt(database.actionLists, entry.actions)))
            return *dialog;
    }
    return 0;
}

std::uint16_t RunOptionTransact(PrinterContext& context, const OptionNode* node) {
    const RuleRecord* rule = GetRuleRecord(context, node);
    return rule ? RunTransactListAt(context, rule->actions) : 0;
}

std::uint16_t RunSymbolActions(PrinterContext& context, SymbolId symbol) {
    const RuleRecord* rule = FindRuleRecord(context, symbol);
    return rule ? RunTransactListAt(context, rule->actions) : 0;
}

const AlertReaction* RunAlertButtonReaction(PrinterContext& context, const Alert* alert,
                                            std::uint16_t button) {
    if (!alert || !context.options)
        return nullptr;
    std::span<const AlertReaction> reactions = ListAt(context.options->reactionLists, alert->reactions);
    auto reaction = std::ranges::find(reactions, button, &AlertReaction::button);
    if (reaction == reactions.end())
        return nullptr;
    RunTransactListAt(context, reaction->transacts);
    return &*reaction;
}

void RunAlertAction(PrinterContext& context, const OptionNode* node, SymbolId message, std::uint16_t button) {
    RunAlertButtonReaction(context, FindAlertEntry(context, GetRuleRecord(context, node), message), button);
}

}  // namespace kelm
