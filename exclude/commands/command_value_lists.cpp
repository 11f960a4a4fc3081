// The value lists of ExcGetCommandValue: the keywords a command offers, or the range of a
// number, each text followed by a NUL and the list by one more.
#include <array>
#include <variant>

#include "commands/command_line_values.h"
#include "kelm/model_ids.h"
#include "model/commands/command_conditions.h"
#include "model/options/option_access.h"

namespace kelm {
namespace {

// The scale factors are only offered while the scale is chosen by factor.
constexpr std::uint32_t kScaleByFactor = 1;
constexpr ConditionTerm kScaleByFactorCondition[] = {And(Item::kdmScaleType, kScaleByFactor)};

struct NumericCondition {
    ItemId item;
    std::span<const ConditionTerm> condition;
};
constexpr std::array<NumericCondition, 2> kNumericConditions{{
    {Item::kdmScaleV, kScaleByFactorCondition},
    {Item::kdmScaleH, kScaleByFactorCondition},
}};

std::span<const ConditionTerm> NumericConditionOf(ItemId item) {
    for (const NumericCondition& row : kNumericConditions) {
        if (row.item == item)
            return row.condition;
    }
    return {};
}

void AppendText(std::string& list, std::string_view text) {
    list.append(text);
    list.push_back('\0');
}

void Finish(std::string& list) {
    if (!list.empty())
        list.push_back('\0');
}

void ListKeywords(ExclusiveContext& exclusive, const CommandEntry& row, bool onlyAllowed, std::string& list) {
    const PrinterContext& context = *exclusive.context;
    for (const CommandValue& value : row.values) {
        if (value.keyword == nullptr)
            continue;
        const bool internal = (value.flags & CommandValueFlag::Secondary) != 0;
        if (onlyAllowed) {
            if (internal && value.condition.empty())
                continue;
            if (!TestCommandValue(exclusive, row, value))
                continue;
        } else {
            if (internal)
                continue;
            if ((row.category & CommandCategory::OwnCondition) &&
                !EvaluateOptionCondition(context, value.condition))
                continue;
        }
        AppendText(list, value.keyword);
    }
}

void ListForceFeed(const ExclusiveContext& exclusive, bool onlyAllowed, std::string& list) {
    for (std::uint32_t index = 0; index < std::size(kForceFeedKeywords); ++index) {
        if (onlyAllowed && !ForceFeedHolds(exclusive, static_cast<ForceFeed>(index)))
            continue;
        AppendText(list, kForceFeedKeywords[index]);
    }
}

void ListRange(ExclusiveContext& exclusive, const CommandEntry& row, bool onlyAllowed, std::string& list) {
    PrinterContext& context = *exclusive.context;
    if (onlyAllowed && !EvaluateItemCondition(context, NumericConditionOf(row.item)))
        return;
    const OptionNode* option = FindCommandOption(context, row.item, 0);
    if (option == nullptr || context.options == nullptr || option->values < 0 ||
        static_cast<std::size_t>(option->values) >= context.options->values.size())
        return;
    const NumericValue* numeric = std::get_if<NumericValue>(&context.options->values[option->values]);
    if (numeric == nullptr)
        return;
    std::uint32_t minimum = static_cast<std::uint32_t>(numeric->minimum);
    std::uint32_t maximum = static_cast<std::uint32_t>(numeric->maximum);
    if (onlyAllowed) {
        minimum = NumericBoundAfterRules(context, row, numeric->minimum);
        maximum = NumericBoundAfterRules(context, row, numeric->maximum);
    }
    for (const std::uint32_t value : {minimum, maximum, static_cast<std::uint32_t>(numeric->defaultValue)}) {
        if (const std::optional<std::string> text =
                FormatOptionValue(context, *option, CommandValueType::Number, value))
            AppendText(list, *text);
    }
}

}  // namespace

std::string ListCommandValues(ExclusiveContext& exclusive, const CommandEntry& row, bool onlyAllowed) {
    std::string list;
    if (exclusive.context == nullptr)
        return list;
    if (row.kind & CommandKind::ForceFeed) {
        ListForceFeed(exclusive, onlyAllowed, list);
    } else if (row.width == CommandValueType::Keyword && (row.kind & CommandKind::Enumerated)) {
        ListKeywords(exclusive, row, onlyAllowed, list);
    } else if (row.width == CommandValueType::Number && (row.kind & CommandKind::Numeric)) {
        ListRange(exclusive, row, onlyAllowed, list);
    }
    Finish(list);
    return list;
}

}  // namespace kelm
