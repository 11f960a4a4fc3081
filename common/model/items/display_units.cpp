#include "model/items/display_units.h"

#include <algorithm>
#include <limits>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"

namespace kelm {
namespace {

constexpr std::uint32_t kTenthsMillimetrePerInch = 254;
constexpr std::uint32_t kHundredthsPerInch = 100;
constexpr std::uint32_t kMetricDisplayUnit = 0;  // kdmDspUnit
constexpr std::uint32_t kLargest = std::numeric_limits<std::uint32_t>::max();
// The roundings below settle within two steps for any input; the bound only keeps each loop
// visibly finite.
constexpr int kMaxRoundingSteps = 4;

std::uint32_t Saturate(std::uint64_t value) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, kLargest));
}

std::uint32_t MulDiv(std::uint32_t value, std::uint32_t multiplier, std::uint32_t divisor) {
    return divisor == 0 ? 0 : Saturate(std::uint64_t{value} * multiplier / divisor);
}

bool IsDisplayUnit(std::uint32_t unit) {
    return unit == DisplayUnit::TenthsMillimetre || unit == DisplayUnit::HundredthsInch;
}

std::uint32_t ToDisplay(std::uint32_t unit, std::uint32_t value) {
    return unit == DisplayUnit::TenthsMillimetre ? ToTenthsMillimetre(value, kInternalResolution)
                                                 : ToHundredthsInch(value, kInternalResolution);
}

std::uint32_t FromDisplay(std::uint32_t unit, std::uint32_t displayValue) {
    return unit == DisplayUnit::TenthsMillimetre ? FromTenthsMillimetre(displayValue, kInternalResolution)
                                                 : FromHundredthsInch(displayValue, kInternalResolution);
}

std::uint32_t UnitOf(const PrinterContext& context) {
    return IsMetricUnit(context) ? DisplayUnit::TenthsMillimetre : DisplayUnit::HundredthsInch;
}

}  // namespace

bool IsMetricUnit(const PrinterContext& context) {
    return GetItemValue(context, Item::kdmDspUnit) == kMetricDisplayUnit;
}

std::uint32_t ToTenthsMillimetre(std::uint32_t value, std::uint32_t resolution) {
    return MulDiv(value, kTenthsMillimetrePerInch, resolution);
}

std::uint32_t ToHundredthsInch(std::uint32_t value, std::uint32_t resolution) {
    std::uint32_t perHundredth = resolution / kHundredthsPerInch;
    return perHundredth == 0 ? 0 : value / perHundredth;
}

std::uint32_t FromTenthsMillimetre(std::uint32_t displayValue, std::uint32_t resolution) {
    return MulDiv(displayValue, resolution, kTenthsMillimetrePerInch);
}

std::uint32_t FromHundredthsInch(std::uint32_t displayValue, std::uint32_t resolution) {
    return Saturate(std::uint64_t{displayValue} * (resolution / kHundredthsPerInch));
}

std::uint32_t RescaleValue(std::uint32_t value, std::uint32_t from, std::uint32_t to) {
    return from == 0 || to == 0 ? 0 : MulDiv(value, to, from);
}

std::uint32_t DisplayToDeviceUnits(std::uint32_t unit, std::uint32_t displayValue, std::uint32_t resolution) {
    if (!IsDisplayUnit(unit))
        return 0;
    std::uint32_t length = FromDisplay(unit, displayValue);
    for (int step = 0; step < kMaxRoundingSteps && length > 0; ++step) {
        if (ToDisplay(unit, length) <= displayValue && length % 2 == 0)
            break;
        --length;
    }
    return RescaleValue(length, kInternalResolution, resolution);
}

std::uint32_t DeviceToDisplayUnits(std::uint32_t unit, std::uint32_t value, std::uint32_t resolution) {
    if (!IsDisplayUnit(unit))
        return 0;
    std::uint32_t length = RescaleValue(value, resolution, kInternalResolution);
    std::uint32_t displayValue = ToDisplay(unit, length);
    for (int step = 0; step < kMaxRoundingSteps && displayValue < kLargest; ++step) {
        if (FromDisplay(unit, displayValue) >= length)
            break;
        ++displayValue;
    }
    return displayValue;
}

std::uint32_t ItemToDisplayUnits(const PrinterContext& context, ItemId item, std::int32_t value) {
    if (value < 0)
        return 0;
    std::uint32_t length = item != 0 ? GetItemValueId(context, item) : static_cast<std::uint32_t>(value);
    return DeviceToDisplayUnits(UnitOf(context), length, kInternalResolution);
}

std::uint32_t DisplayUnitsToItem(PrinterContext& context, ItemId item, std::int32_t displayValue) {
    if (displayValue < 0)
        return 0;
    std::uint32_t length =
        DisplayToDeviceUnits(UnitOf(context), static_cast<std::uint32_t>(displayValue), kInternalResolution);
    if (item != 0)
        SetItemValueId(context, item, length);
    return length;
}

ExtentLimits ToDisplayLimits(const PrinterContext& context, ExtentLimits limits) {
    return ToDisplayLimits(UnitOf(context), limits);
}

ExtentLimits ToDisplayLimits(std::uint32_t unit, ExtentLimits limits) {
    ExtentLimits shown{DeviceToDisplayUnits(unit, limits.minimum, kInternalResolution),
                       DeviceToDisplayUnits(unit, limits.maximum, kInternalResolution)};
    if (DisplayToDeviceUnits(unit, shown.minimum, kInternalResolution) < limits.minimum &&
        shown.minimum < kLargest)
        ++shown.minimum;
    if (DisplayToDeviceUnits(unit, shown.maximum, kInternalResolution) > limits.maximum && shown.maximum > 0)
        --shown.maximum;
    return shown;
}

std::optional<ExtentLimits> GetCustomSizeLimits(const PrinterContext& context, ItemId item) {
    switch (item) {
        case Item::wdmFreeSizeWidth:
            return ToDisplayLimits(context, context.model.customWidth);
        case Item::wdmFreeSizeLength:
            return ToDisplayLimits(context, context.model.customLength);
    }
    return std::nullopt;
}

}  // namespace kelm
