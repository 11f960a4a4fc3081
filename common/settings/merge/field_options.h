// What the description says of a public DEVMODE field: whether it describes the field's item,
// with which option type, and the range of a Numeric option.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "kelm/model.h"
#include "kelm/option_database.h"
#include "kelm/printer_context.h"
#include "model/devmode/public_fields.h"

namespace kelm {

// The option type of the field's item (flags cleared); 0 when the description does not describe
// it, that is when the loaded database has no option for the item.
std::uint16_t DescribedType(const PrinterContext& context, ItemId item);
bool IsDescribed(const PrinterContext& context, ItemId item);

// The minimum and maximum of the item's Numeric option; empty when the item has no Numeric option
// or the option no value record.
std::optional<NumericValue> NumericRangeOf(const PrinterContext& context, ItemId item);

// Whether `value` lies inside the item's Numeric range; false without one.
bool IsInNumericRangeOf(const PrinterContext& context, ItemId item, std::int32_t value);

// Gives a field its default: the description's default of the item when it describes it, else
// the model's `modelDefault`.
void ResetPublicField(PrinterContext& context, std::span<std::uint8_t> devmode, ItemId item,
                      ShortDevmodeField field, std::int16_t modelDefault);

}  // namespace kelm
