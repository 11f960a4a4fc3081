#include "model/rules/rule_queries.h"

#include <algorithm>

#include "model/options/database_records.h"
#include "model/options/option_access.h"
#include "model/rules/condition_evaluator.h"

namespace kelm {
namespace {

// The hide or the disable condition of the record or of its value, by the member pointers.
bool EvaluateRule(PrinterContext& context, const RuleRecord* rule, std::uint32_t valueId,
                  std::int32_t RuleRecord::*optionCondition, std::int32_t ValueRule::*valueCondition) {
    if (!rule)
        return false;
    if (valueId == 0)
        return EvaluateConditionAt(rule->*optionCondition, context) != 0;
    const ValueRule* valueRule = FindValueRule(context, rule, valueId);
    return valueRule && EvaluateConditionAt(valueRule->*valueCondition, context) != 0;
}

}  // namespace

const RuleRecord* GetRuleRecord(const PrinterContext& context, const OptionNode* node) {
    return node && context.options ? RecordAt(context.options->rules, node->rule) : nullptr;
}

const RuleRecord* FindRuleRecord(const PrinterContext& context, SymbolId symbol) {
    if (!context.options)
        return nullptr;
    const auto& rules = context.options->rules;
    auto found = std::ranges::find(rules, symbol, &RuleRecord::option);
    return found == rules.end() ? nullptr : &*found;
}

const ValueRule* FindValueRule(const PrinterContext& context, const RuleRecord* rule, std::uint32_t valueId) {
    if (!rule || !context.options)
        return nullptr;
    std::span<const ValueRule> valueRules = ListAt(context.options->valueRuleLists, rule->valueRules);
    auto found = std::ranges::find(valueRules, static_cast<std::uint16_t>(valueId), &ValueRule::valueId);
    return found == valueRules.end() ? nullptr : &*found;
}

const Alert* FindAlertEntry(const PrinterContext& context, const RuleRecord* rule, SymbolId message) {
    if (!rule || !context.options)
        return nullptr;
    std::span<const Alert> alerts = ListAt(context.options->alertLists, rule->alerts);
    auto found = std::ranges::find(alerts, message, &Alert::message);
    return found == alerts.end() ? nullptr : &*found;
}

bool EvaluateHideRule(PrinterContext& context, const RuleRecord* rule, std::uint32_t valueId) {
    return EvaluateRule(context, rule, valueId, &RuleRecord::hide, &ValueRule::hide);
}

bool EvaluateDisableRule(PrinterContext& context, const RuleRecord* rule, std::uint32_t valueId) {
    return EvaluateRule(context, rule, valueId, &RuleRecord::disable, &ValueRule::disable);
}

bool IsValueHidden(PrinterContext& context, const OptionNode* node, std::uint32_t valueId) {
    return EvaluateHideRule(context, GetRuleRecord(context, node), valueId);
}

bool IsValueDisabled(PrinterContext& context, const OptionNode* node, std::uint32_t valueId) {
    return EvaluateDisableRule(context, GetRuleRecord(context, node), valueId);
}

bool IsOptionHiddenBySymbol(PrinterContext& context, SymbolId symbol) {
    if (symbol == 0)
        return false;
    const OptionNode* node = FindOptionNodeBySymbol(context, symbol);
    return node && IsValueHidden(context, node, 0);
}

SymbolId FirstActiveAlertMessage(PrinterContext& context, std::span<const Alert> alerts) {
    for (const Alert& alert : alerts) {
        if (EvaluateConditionAt(alert.condition, context) != 0)
            return alert.message;
    }
    return 0;
}

SymbolId GetActiveAlert(PrinterContext& context, const OptionNode* node) {
    const RuleRecord* rule = GetRuleRecord(context, node);
    return rule ? FirstActiveAlertMessage(context, ListAt(context.options->alertLists, rule->alerts)) : 0;
}

}  // namespace kelm
