// The limits of a custom paper size for each tray that takes one and each orientation, in the
// form the custom-size dialog reads: 40-byte rows of lengths in 1/1200 inch.
#pragma once

#include <cstdint>
#include <span>

namespace kelm {

struct CustomSizeLimits {
    std::uint32_t lengthMaximum;
    std::uint32_t lengthMinimum;
    std::uint32_t widthMaximum;
    std::uint32_t widthMinimum;
};

struct CustomSizeLimitRow {
    std::uint16_t kind;         // kCustomSizeLimitKind
    std::uint16_t tray;         // dmDefaultSource code
    std::uint16_t orientation;  // DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE
    std::uint16_t reserved;
    CustomSizeLimits millimetres;  // while sizes are shown in millimetres
    CustomSizeLimits inches;       // while sizes are shown in inches
};
static_assert(sizeof(CustomSizeLimitRow) == 40);

inline constexpr std::uint16_t kCustomSizeLimitKind = 3;

// The rows of this model, in the order the dialog searches them.
std::span<const CustomSizeLimitRow> GetCustomSizeLimitTable();

}  // namespace kelm
