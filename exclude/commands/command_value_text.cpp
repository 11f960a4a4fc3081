// Value texts of the command rows: the keyword of a recorded value, and values that the model
// description formats (list names, on and off texts, scaled numbers, quoted texts).
#include <array>
#include <charconv>
#include <string>
#include <variant>

#include "commands/command_line_values.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "platform/text.h"
#include "settings/validation/value_validation.h"

namespace kelm {
namespace {

// Lengths of this format are carried in dots of the destination resolution.
constexpr std::uint32_t kLengthUnitsPerInch = 1200;
// Room for the text of a text item.
constexpr std::size_t kItemTextChars = 1024;

template <class Data>
const Data* OptionData(const PrinterContext& context, const OptionNode& option) {
    if (context.options == nullptr || option.values < 0 ||
        static_cast<std::size_t>(option.values) >= context.options->values.size())
        return nullptr;
    return std::get_if<Data>(&context.options->values[option.values]);
}

bool IsMarginFormat(const PrinterContext& context, ItemId item) {
    const ItemRow* row = FindItemRow(context, item);
    return row != nullptr && row->special == SpecialHandling::Margin;
}

// A number scaled by the option's factors, never turned into 0 by the scaling. A description
// that gives no factors carries the value as it stands.
std::int64_t Scale(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
    if (value == 0 || numerator == 0 || denominator == 0)
        return value;
    const std::int64_t scaled = value * numerator / denominator;
    return scaled == 0 ? 1 : scaled;
}

std::string NumberText(const PrinterContext& context, const OptionNode& option, std::uint32_t value) {
    const NumericValue* numeric = OptionData<NumericValue>(context, option);
    if (numeric == nullptr)
        return "0";
    std::int64_t number = static_cast<std::int32_t>(value);
    if (IsMarginFormat(context, option.item)) {
        const std::int64_t resolution = GetItemValue(context, Item::kdmDstResolutionW);
        number = Scale(number, std::int64_t{numeric->multiplier} * resolution,
                       std::int64_t{numeric->divisor} * kLengthUnitsPerInch);
    } else {
        number = Scale(number, numeric->multiplier, numeric->divisor);
    }
    return std::to_string(number);
}

std::uint32_t ParseNumber(const PrinterContext& context, const OptionNode& option, std::string_view text) {
    std::int32_t number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    const NumericValue* numeric = OptionData<NumericValue>(context, option);
    if (numeric == nullptr)
        return static_cast<std::uint32_t>(number);
    std::int64_t value = number;
    if (IsMarginFormat(context, option.item)) {
        const std::int64_t resolution = GetItemValue(context, Item::kdmDstResolutionW);
        value = Scale(value, std::int64_t{numeric->divisor} * kLengthUnitsPerInch,
                      std::int64_t{numeric->multiplier} * resolution);
    } else {
        value = Scale(value, numeric->divisor, numeric->multiplier);
    }
    return static_cast<std::uint32_t>(value);
}

std::optional<std::string> ItemText(const PrinterContext& context, ItemId item) {
    std::array<wchar_t, kItemTextChars> text{};
    if (!GetRowString(context, FindItemRow(context, item), text))
        return std::nullopt;
    text.back() = L'\0';
    std::string ansi = WideToAnsi(text.data());
    if (ansi.empty())
        return std::nullopt;
    return "\"" + ansi + "\"";
}

// An entry stands for the recorded value when its code is the value (or it is the off-value),
// and the settings that go with it are recorded as it sets them.
bool EntryMatches(const CommandValue& entry, std::uint32_t value, const CommandRecords* records) {
    if (records == nullptr)
        return entry.itemValue == value;
    if (entry.itemValue != value && !(entry.flags & CommandValueFlag::SwitchesOff))
        return false;
    for (const ConditionTerm& term : entry.settings) {
        if (term.item == 0 || term.item > kCommandItemCount || !records->present[term.item - 1])
            continue;
        if (records->values[term.item - 1] != term.value)
            return false;
    }
    return true;
}

// The value type that the option's kind of values gives; the row's own for an option without
// values.
std::uint32_t ValueTypeOfOption(const OptionNode& option, std::uint32_t rowType) {
    switch (ValueKindOfType(option.type)) {
        case ValueKind::List:
            return CommandValueType::Keyword;
        case ValueKind::Boolean:
            return CommandValueType::TwoState;
        case ValueKind::Numeric:
            return CommandValueType::Number;
        case ValueKind::String:
            return CommandValueType::Text;
        case ValueKind::None:
            break;
    }
    return rowType;
}

}  // namespace

std::optional<std::string> FormatOptionValue(const PrinterContext& context, const OptionNode& option,
                                             std::uint32_t valueType, std::uint32_t value) {
    switch (valueType) {
        case CommandValueType::Keyword: {
            const auto* values = OptionData<std::vector<ListValue>>(context, option);
            if (values == nullptr)
                return std::nullopt;
            for (const ListValue& entry : *values) {
                if (entry.valueId == value)
                    return entry.command;
            }
            return std::nullopt;
        }
        case CommandValueType::TwoState: {
            const BooleanValue* twoState = OptionData<BooleanValue>(context, option);
            if (twoState == nullptr)
                return std::nullopt;
            return value != 0 ? twoState->commandTrue : twoState->commandFalse;
        }
        case CommandValueType::Number:
            return NumberText(context, option, value);
        case CommandValueType::Text:
            return ItemText(context, option.item);
    }
    return std::nullopt;
}

std::uint32_t ParseOptionValue(const PrinterContext& context, const OptionNode& option,
                               std::uint32_t valueType, std::string_view text) {
    switch (valueType) {
        case CommandValueType::Keyword: {
            const auto* values = OptionData<std::vector<ListValue>>(context, option);
            if (values == nullptr)
                return 0;
            for (const ListValue& entry : *values) {
                if (entry.command == text)
                    return entry.valueId;
            }
            return 0;
        }
        case CommandValueType::TwoState: {
            const BooleanValue* twoState = OptionData<BooleanValue>(context, option);
            return twoState != nullptr && text == twoState->commandTrue ? 1 : 0;
        }
        case CommandValueType::Number:
            return ParseNumber(context, option, text);
    }
    return 0;
}

std::uint32_t HoldToOptionRange(const PrinterContext& context, const OptionNode& option,
                                std::uint32_t valueId) {
    const NumericValue* range = OptionData<NumericValue>(context, option);
    const auto number = static_cast<std::int32_t>(valueId);
    if (range == nullptr || range->maximum < range->minimum || IsInNumericRange(*range, number))
        return valueId;
    return static_cast<std::uint32_t>(number < range->minimum ? range->minimum : range->maximum);
}

std::optional<std::string> RecordedValueText(const ExclusiveContext& exclusive, const CommandEntry& row,
                                             std::uint32_t value, const CommandRecords* records) {
    if (exclusive.context == nullptr)
        return std::nullopt;
    const PrinterContext& context = *exclusive.context;
    if (row.kind & CommandKind::Numeric) {
        const OptionNode* option = FindCommandOption(context, row.item, 0);
        if (option == nullptr)
            return std::nullopt;
        const std::uint32_t valueId = MapValueToValueId(context, FindItemRow(context, row.item), value);
        return FormatOptionValue(context, *option, ValueTypeOfOption(*option, row.width), valueId);
    }
    for (const CommandValue& entry : row.values) {
        if (entry.keyword != nullptr && EntryMatches(entry, value, records))
            return std::string(entry.keyword);
    }
    return std::nullopt;
}

}  // namespace kelm
