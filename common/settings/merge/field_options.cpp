/*
 * Looks up how the option database describes a public DEVMODE field and picks the field's default
 * from that. The range queries build on DescribedType, so an item without an option node has no
 * range.
 */
#include "settings/merge/field_options.h"

#include <variant>

#include "model/items/item_lookup.h"
#include "model/options/option_access.h"
#include "settings/validation/value_validation.h"

namespace kelm {

std::uint16_t DescribedType(const PrinterContext& context, ItemId item) {
    if (FindOptionNode(context, item) == nullptr)
        return 0;
    return GetOptionType(context, item);
}

bool IsDescribed(const PrinterContext& context, ItemId item) {
    return FindOptionNode(context, item) != nullptr;
}

std::optional<NumericValue> NumericRangeOf(const PrinterContext& context, ItemId item) {
    if (DescribedType(context, item) != UiType::Numeric)
        return std::nullopt;
    const ValueData* values = GetOptionValues(context, item);
    // get_if yields null when the record holds another kind of value, so such an option counts as
    // having no range.
    const NumericValue* range = values != nullptr ? std::get_if<NumericValue>(values) : nullptr;
    if (range == nullptr)
        return std::nullopt;
    return *range;
}

bool IsInNumericRangeOf(const PrinterContext& context, ItemId item, std::int32_t value) {
    const std::optional<NumericValue> range = NumericRangeOf(context, item);
    return range && IsInNumericRange(*range, value);
}

void ResetPublicField(PrinterContext& context, std::span<std::uint8_t> devmode, ItemId item,
                      ShortDevmodeField field, std::int16_t modelDefault) {
    // A described item is reset through the context; the devmode span is written only in the model
    // branch.
    if (IsDescribed(context, item))
        ResetItemToDefault(context, FindItemRow(context, item));
    else
        field.Set(devmode, modelDefault);
}

}  // namespace kelm
