// The maps between settings and the codes a printer reports over bidirectional communication:
// installable options, trays and what they hold, paper sizes and media. Each map is a list of
// pairs in a fixed order; a code may appear more than once, and the first pair found wins.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/model.h"

namespace kelm {

// An item and the device code it stands for.
struct ItemCodePair {
    ItemId item;
    std::uint32_t code;
};

// A DEVMODE value (a paper source, paper size or media type) and the device code it stands for.
struct ValueCodePair {
    std::uint32_t value;
    std::uint32_t code;
};

// The DEVMODE value of the paper maps that says a tray holds no paper.
inline constexpr std::uint32_t kNoPaperLoaded = 2048;

// Installable-option items and the option codes a printer reports for them. Every model shares
// the one map; the model code is accepted for callers that have it at hand.
std::span<const ItemCodePair> GetDeviceOptionMap(std::uint8_t modelCode);

// Per-tray configuration items (field, orientation, paper, media, lock) and the paper sources by
// device tray code. The model maps are used first; the generic maps serve when a model map is
// empty.
std::span<const ItemCodePair> GetModelTrayFieldMap();
std::span<const ItemCodePair> GetModelTrayOrientMap();
std::span<const ItemCodePair> GetModelTrayPaperMap();
std::span<const ItemCodePair> GetModelTrayMediaMap();
std::span<const ItemCodePair> GetModelTrayLockMap();
std::span<const ValueCodePair> GetModelTraySourceMap();
std::span<const ItemCodePair> GetGenericTrayFieldMap();
std::span<const ItemCodePair> GetGenericTrayOrientMap();
std::span<const ItemCodePair> GetGenericTrayPaperMap();
std::span<const ItemCodePair> GetGenericTrayMediaMap();
std::span<const ItemCodePair> GetGenericTrayLockMap();
std::span<const ValueCodePair> GetGenericTraySourceMap();

// DEVMODE paper sizes and the device codes of paper loaded portrait, and landscape. The portrait
// map is looked up first, the landscape map when the portrait map has no pair.
std::span<const ValueCodePair> GetPortraitPaperCodeMap();
std::span<const ValueCodePair> GetLandscapePaperCodeMap();

// DEVMODE media types and the device media codes.
std::span<const ValueCodePair> GetDeviceMediaCodeMap();

}  // namespace kelm
