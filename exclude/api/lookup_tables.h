// The interface's small fixed tables: the switch item of a status identifier, the dialog control
// that stands for an item, the watermark kinds and colours, and the per-object variants of the
// colour adjustments.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/model.h"

namespace kelm {

namespace SwitchFlag {
enum : std::uint32_t {
    SkipWhileSwitchRuledOut =
        0x1,                 // an item other than the switch is passed over while the switch is ruled out
    SkipKindWhileOff = 0x2,  // items 124 and 122 are passed over while the switch is off
};
}

struct StatusSwitch {
    std::uint32_t id = 0;
    ItemId item = 0;
    std::uint32_t flags = 0;  // SwitchFlag bits
};
// The on/off item of the feature that a status identifier belongs to, or 0; with `row` the
// table row (null when none).
ItemId FindStatusSwitchItem(std::uint32_t id, const StatusSwitch** row = nullptr);

struct ControlLink {
    ItemId item = 0;
    std::uint16_t dialog = 0;
    std::uint16_t control = 0;
};
const ControlLink* FindControlLink(ItemId item);

struct WatermarkColor {
    std::uint8_t index = 0;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};
const WatermarkColor* FindWatermarkColor(std::uint32_t index);
std::span<const std::uint32_t> WatermarkKindList();

enum class AdjustObject : std::uint32_t { Text = 0, Graphics = 1, Image = 2 };
struct ObjectVariant {
    ItemId item = 0;
    ItemId variants[3] = {};  // text, graphics, image
    std::uint16_t dialog = 0;
    std::uint16_t control = 0;
};
struct PrinterContext;
// The item's variant for the object (its first table row), or the item itself.
ItemId FindObjectVariantItem(const PrinterContext& context, ItemId item, std::uint32_t object);
// The item itself unless kdmAdjustMode is 1; then its variant for the object in kdmAdjustObject.
ItemId ResolveAdjustItem(const PrinterContext& context, ItemId item);

}  // namespace kelm
