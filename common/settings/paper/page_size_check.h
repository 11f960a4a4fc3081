// The page-size limit of the raster, judged after the resolution and the paper geometry have been
// derived again from the current DEVMODE.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/printer_context.h"

namespace kelm {

// How the items are derived again before the page-size limit is judged.
enum class PageSizeRecompute : bool {
    // The resolution items follow the source resolution, and a DEVMODE that names its own paper
    // length and width gives the source geometry.
    FromSource,
    // The resolution items follow the device's, and the source geometry always dmPaperSize.
    Full,
};

// Re-derives the resolution items and the source and destination paper geometry of the context's
// DEVMODE `devmode`, then answers whether the page fits the raster limit (CheckPageSizeLimit of
// the model).
bool CheckPageSizeLimit(PrinterContext& context, std::span<std::uint8_t> devmode,
                        PageSizeRecompute recompute);

}  // namespace kelm
