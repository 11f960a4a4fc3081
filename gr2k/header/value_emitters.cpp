#include "header/value_emitters.h"

#include <vector>

#include "header/job_header.h"
#include "header/option_lookup.h"
#include "header/template_output.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"

namespace kelm::rendering {
namespace {

constexpr std::uint32_t kDotsPerLengthUnit = 1200;  // lengths are kept in 1/1200 inch

// The scale of a numeric option. A description that gives none carries the value as it stands;
// a divisor of 0 divides by 1.
struct Scale {
    std::uint32_t multiplier;
    std::uint32_t divisor;
};
Scale ScaleOf(const NumericValue& numeric) {
    if (numeric.multiplier == 0 && numeric.divisor == 0)
        return {1, 1};
    return {numeric.multiplier, numeric.divisor == 0 ? 1u : numeric.divisor};
}

int EmitListValue(PrinterContext& context, const OptionValue& item, std::string& output) {
    const ListValue* value = FindListValue(context, *item.option, item.value);
    if (value != nullptr && !value->command.empty())
        AppendWithAffixes(GetOptionAffixes(context, *item.option), value->command, output);
    return 0;
}

int EmitBooleanValue(PrinterContext& context, const OptionValue& item, std::string& output) {
    const auto* flag = GetOptionData<BooleanValue>(context, *item.option);
    if (flag == nullptr)
        return 0;
    const std::string& text = item.value != 0 ? flag->commandTrue : flag->commandFalse;
    if (!text.empty())
        AppendWithAffixes(GetOptionAffixes(context, *item.option), text, output);
    return 0;
}

// value x multiplier / divisor; a description that gives no scale carries the value as it is.
int EmitNumericValue(PrinterContext& context, const OptionValue& item, std::string& output) {
    const auto* scale = GetOptionData<NumericValue>(context, *item.option);
    if (scale == nullptr)
        return 0;
    const auto [multiplier, divisor] = ScaleOf(*scale);
    std::string text;
    if (IsSignedRow(item.row)) {
        const auto value = static_cast<std::int64_t>(static_cast<std::int32_t>(item.value));
        text = std::to_string(value * multiplier / divisor);
    } else {
        text = std::to_string(item.value * multiplier / divisor);
    }
    AppendWithAffixes(GetOptionAffixes(context, *item.option), text, output);
    return 0;
}

int EmitStringValue(PrinterContext& context, const OptionValue& item, std::string& output) {
    // A row without a text fails the header; an empty text is a setting left blank.
    const std::optional<std::wstring> text = GetRowText(context, item.row);
    if (!text)
        return kTemplateFailed;
    const std::string converted = SettingText(*text);
    if (!converted.empty())
        AppendWithAffixes(GetOptionAffixes(context, *item.option), converted, output);
    return 0;
}

struct ValueEmitter {
    std::uint16_t type;
    int (*emit)(PrinterContext&, const OptionValue&, std::string&);
};
constexpr ValueEmitter kValueEmitters[] = {
    {UiType::PickOne, EmitListValue},    {UiType::Boolean, EmitBooleanValue},
    {UiType::Numeric, EmitNumericValue}, {UiType::String, EmitStringValue},
    {UiType::PickPage, EmitListValue},   {UiType::PickSlot, EmitListValue},
    {UiType::FontTbl, EmitListValue},
};

}  // namespace

std::optional<std::wstring> GetRowText(const PrinterContext& context, const ItemRow* row) {
    if (row == nullptr || !(IsAnsiTextType(row->type) || IsWideTextType(row->type)))
        return std::nullopt;
    std::vector<wchar_t> buffer(static_cast<std::size_t>(row->size) + 1);
    if (!GetRowString(context, row, buffer))
        return std::nullopt;
    return std::wstring(buffer.data());
}

bool IsSignedRow(const ItemRow* row) {
    return row != nullptr &&
           (row->type == ValueType::Int8 || row->type == ValueType::Int16 || row->type == ValueType::Int32);
}

int EmitTypedValue(PrinterContext& context, const OptionValue& item, std::string& output) {
    const std::uint16_t type = item.option->type & ~UiType::Identity;
    for (const ValueEmitter& emitter : kValueEmitters) {
        if (emitter.type != type)
            continue;
        if (emitter.emit(context, item, output) == kTemplateFailed)
            return kTemplateFailed;
        if (type == UiType::FontTbl)
            EmitFontSubstitutionLine(context, item, output);
        return 0;
    }
    return 0;
}

void EmitScaledNumber(PrinterContext& context, const OptionValue& item, bool negate, std::string& output) {
    const auto* scale = GetOptionData<NumericValue>(context, *item.option);
    if (scale == nullptr)
        return;
    const auto [multiplier, divisor] = ScaleOf(*scale);
    const std::uint32_t resolution = GetItemValue(context, Item::kdmDstResolutionW);
    std::int64_t dots = 0;
    if (IsSignedRow(item.row)) {
        const auto value = static_cast<std::int64_t>(static_cast<std::int32_t>(item.value));
        dots = value * multiplier * resolution / (static_cast<std::int64_t>(divisor) * kDotsPerLengthUnit);
    } else {
        dots = item.value * multiplier * resolution / (divisor * kDotsPerLengthUnit);
    }
    AppendWithAffixes(GetOptionAffixes(context, *item.option), std::to_string(negate ? -dots : dots), output);
}

}  // namespace kelm::rendering
