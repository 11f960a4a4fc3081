// The page-size limit of the raster: a page at the chosen resolution, enlarged by zoom or poster
// printing, must stay below a fixed number of dots in width and in length.
#pragma once

#include <cstdint>

#include "kelm/printer_context.h"

namespace kelm {

// The raster limit: width and length of a page in dots stay below this.
inline constexpr std::int64_t kPageDotLimit = 30709;

// Whether the page fits the raster limit at the chosen resolution, judged on the stored source
// and destination sizes in dots and the zoom or poster enlargement. Reads settings only.
bool CheckPageSizeLimit(const PrinterContext& context);
bool FitsDestinationPaperLimit(const PrinterContext& context);
bool FitsScaledSourceLimit(const PrinterContext& context);

}  // namespace kelm
