// Lengths between the internal unit, 1/1200 inch, and the units shown to the user: tenths of a
// millimetre or hundredths of an inch, as item kdmDspUnit chooses (0 millimetres, 1 inches).
//
// All conversions are unsigned and truncate; a result past the 32-bit range is held at its top,
// and a resolution or unit of 0 gives 0.
#pragma once

#include <cstdint>
#include <optional>

#include "kelm/model.h"
#include "kelm/printer_context.h"

namespace kelm {

inline constexpr std::uint32_t kInternalResolution = 1200;  // units per inch of stored lengths

// Unit flags of the display conversions.
namespace DisplayUnit {
enum : std::uint32_t {
    TenthsMillimetre = 1,
    HundredthsInch = 2,
};
}

// Whether lengths are shown in millimetres.
bool IsMetricUnit(const PrinterContext& context);

std::uint32_t ToTenthsMillimetre(std::uint32_t value, std::uint32_t resolution);
// The resolution counts in whole hundreds: below 100 the result is 0.
std::uint32_t ToHundredthsInch(std::uint32_t value, std::uint32_t resolution);
std::uint32_t FromTenthsMillimetre(std::uint32_t displayValue, std::uint32_t resolution);
std::uint32_t FromHundredthsInch(std::uint32_t displayValue, std::uint32_t resolution);
// value x to / from.
std::uint32_t RescaleValue(std::uint32_t value, std::uint32_t from, std::uint32_t to);

// A display value as a length at `resolution`. The length is taken at 1200 per inch, rounded down
// to an even value (a multiple of 1/600 inch) that shows as no more than the display value, then
// rescaled. Unit flags other than DisplayUnit give 0.
std::uint32_t DisplayToDeviceUnits(std::uint32_t unit, std::uint32_t displayValue, std::uint32_t resolution);
// A length at `resolution` as a display value, rounded up: the smallest display value that
// converts back to at least the length.
std::uint32_t DeviceToDisplayUnits(std::uint32_t unit, std::uint32_t value, std::uint32_t resolution);

// A length in 1/1200 inch (the value id of `item` when it is not 0, else `value`) in the
// context's display unit; a negative `value` gives 0.
std::uint32_t ItemToDisplayUnits(const PrinterContext& context, ItemId item, std::int32_t value);
// A display value in 1/1200 inch, also written to `item` as its value id when it is not 0; a
// negative display value gives 0 and writes nothing.
std::uint32_t DisplayUnitsToItem(PrinterContext& context, ItemId item, std::int32_t displayValue);

// Limits in 1/1200 inch as display values of the context's unit or of a DisplayUnit, rounded
// inward so that both ends convert back inside the limits.
ExtentLimits ToDisplayLimits(const PrinterContext& context, ExtentLimits limits);
ExtentLimits ToDisplayLimits(std::uint32_t unit, ExtentLimits limits);

// The model's custom paper width (for wdmFreeSizeWidth) or length (for wdmFreeSizeLength) in
// display values; empty for other items.
std::optional<ExtentLimits> GetCustomSizeLimits(const PrinterContext& context, ItemId item);

}  // namespace kelm
