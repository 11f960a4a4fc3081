// The limits of a custom paper size for each tray that takes one and each orientation, in the
// form the custom-size dialog reads: 40-byte rows of lengths in 1/1200 inch.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "kelm/model.h"
#include "kelm/printer_context.h"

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

// The length (`length` set) or width limits of the first row for the tray and orientation, from
// the columns of the context's display unit; nothing when no row matches.
std::optional<ExtentLimits> FindFreeSizeLimits(const PrinterContext& context, std::uint16_t tray,
                                               std::uint16_t orientation, bool length);

struct FreeSizeTray {
    std::uint16_t tray;
    std::uint16_t orientation;
};

// The tray and orientation of the custom size that the page on screen edits: those of the stored
// size on the custom-size editor, those of the document's paper size or the print size (as
// wdmInputFreeSizeType says) on the size entry; nothing on other pages.
std::optional<FreeSizeTray> GetEditedFreeSizeTray(const PrinterContext& context);

}  // namespace kelm
