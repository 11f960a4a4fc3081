// The device capabilities that the model and the settings give without a list: the paper
// extents, the landscape angle, the colour machine and the duplex unit.
#include <algorithm>

#include "kelm/model_ids.h"
#include "model/devmode/devmode_fields.h"
#include "model/items/display_units.h"
#include "model/items/item_access.h"
#include "settings/capabilities/device_capabilities.h"
#include "settings/capabilities/option_value_walk.h"

namespace kelm {
namespace {

using capabilities::StoreEntry;

// The bit of the private machine-type byte that marks a colour machine.
constexpr std::uint8_t kColorMachine = 0x01;

// The extents are shown in tenths of a millimetre whatever unit the settings display, and are
// clamped to the custom-size limits in that unit.
std::uint32_t PackExtent(const ModelRecord& model, bool largest, PaperExtentPoint* extent) {
    const auto shown = [](ExtentLimits limits, bool largest) {
        const std::uint32_t length = largest ? limits.maximum : limits.minimum;
        const std::uint32_t value =
            DeviceToDisplayUnits(DisplayUnit::TenthsMillimetre, length, kInternalResolution);
        const ExtentLimits clamp = ToDisplayLimits(DisplayUnit::TenthsMillimetre, limits);
        return std::clamp(value, clamp.minimum, std::max(clamp.minimum, clamp.maximum));
    };
    const auto width = static_cast<std::uint16_t>(shown(model.customWidth, largest));
    const auto length = static_cast<std::uint16_t>(shown(model.customLength, largest));
    if (extent != nullptr)
        StoreEntry(extent, 0,
                   PaperExtentPoint{static_cast<std::int16_t>(width), static_cast<std::int16_t>(length)});
    return std::uint32_t{length} << 16 | width;
}

}  // namespace

std::uint32_t GetMinPaperExtent(const ModelRecord& model, PaperExtentPoint* extent) {
    return PackExtent(model, false, extent);
}

std::uint32_t GetMaxPaperExtent(const ModelRecord& model, PaperExtentPoint* extent) {
    return PackExtent(model, true, extent);
}

std::uint32_t GetOrientationAngle(const ModelRecord& model) { return model.landscapeRotation; }

bool IsColorMachineDevmode(std::span<const std::uint8_t> devmode) {
    return (GetDevmodeMachineType(devmode) & kColorMachine) != 0;
}

bool IsDuplexUnitInstalled(const PrinterContext& context) {
    return GetItemValue(context, Item::kdmSourceOptionTypeDuplex) != 0;
}

}  // namespace kelm
