// Device codes of a bidirectional answer looked up in the code maps: the items of a device tray,
// its paper source, installable options, papers and media, and the preferred order among trays.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/model.h"
#include "model/lists/option_maps.h"

namespace kelm::bidi {

// The first item or value of the pairs with the device code, scanned up to the first pair whose
// item or value is 0; 0 when none has it.
ItemId LookUpItem(std::span<const ItemCodePair> map, std::uint32_t code);
std::uint32_t LookUpValue(std::span<const ValueCodePair> map, std::uint32_t code);

// The configuration items of a device tray (each 0 when the maps do not know the tray): the
// model's maps unless one is empty, then the generic one.
struct TrayItems {
    ItemId field = 0;
    ItemId orientation = 0;
    ItemId paper = 0;
    ItemId media = 0;
    ItemId lock = 0;
};
TrayItems FindTrayItems(std::uint32_t deviceTrayCode);

// The candidate earliest in the preferred-tray order; device tray 3 when none is in it.
std::uint32_t PreferredTray(std::span<const std::uint32_t> candidates);

}  // namespace kelm::bidi
