// Driver-side values of the document items that no description symbol names. Each of these items
// has a fallback row: a family that says how its value is kept or replaced, and the family's
// parameter. The walk over the private items also checks and repairs every described item.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/model.h"
#include "kelm/printer_context.h"

namespace kelm {

// The items that the fallback table covers, one row each in id order.
inline constexpr ItemId kFirstFallbackItem = 35;  // kdmMachineID
inline constexpr ItemId kLastFallbackItem = 598;  // kdmTrackID
inline constexpr std::size_t kFallbackRowCount = kLastFallbackItem - kFirstFallbackItem + 1;

enum class FallbackFamily : std::uint8_t {
    None,          // no fallback: the item is described or left alone
    FixedValue,    // writes the parameter
    ModelVersion,  // writes the model's kdmKELMVer default
    ModelCode,     // a take-in keeps the model's code, else writes it
    BuiltInList,   // a take-in keeps a value of the item's built-in list, else writes the parameter
    Range,         // a take-in keeps a value inside the range, else writes the parameter
    Keep,          // keeps every value
};

// When the walk runs.
enum class FallbackMode : std::uint32_t {
    DefaultDevmode = 1,  // a default DEVMODE is being built
    TakeIn = 2,          // the end of a DEVMODE take-in
};

struct FallbackRange {
    std::int32_t minimum;
    std::int32_t maximum;
};

struct ItemFallbackRow {
    ItemId item;
    FallbackFamily family;
    std::int32_t parameter;
    FallbackRange range;  // Range only
};

// The rows of items kFirstFallbackItem to kLastFallbackItem, in order.
std::span<const ItemFallbackRow> GetItemFallbackTable();

// The row of an item of that span, or null.
const ItemFallbackRow* FindItemFallback(ItemId item);

// Gives the item of `fallback` its driver-side value from its stored `value`. True when the value
// was kept, false when one was written (or the row has no family).
bool RunItemFallback(PrinterContext& context, const ItemRow* row, const ItemFallbackRow& fallback,
                     std::uint32_t value, FallbackMode mode);

// Validates every item of the span in id order and gives each item without a description symbol
// its fallback, so no described value stays unchecked and no undescribed one stays foreign.
void ApplyItemFallbacks(PrinterContext& context, FallbackMode mode);

}  // namespace kelm
