// The resolution codes of the model and the dots per inch they stand for. Codes are the values of
// kdmDstResolutionBoth; several codes may share one resolution, and the first row of a resolution
// is the one the look-ups find.
#pragma once

#include <cstdint>

#include "kelm/model.h"

namespace kelm {

// The first row of the code; null for code 0 and for codes the table lacks.
const ResolutionRow* FindResolutionRow(std::uint32_t code);

// The code of the first row with exactly these x and y resolutions; 0 when either is 0 or no row
// matches.
std::uint16_t FindResolutionCode(std::uint32_t xDpi, std::uint32_t yDpi);

// The code of the first row whose x resolution is `xDpi`; 0 when none is.
std::uint16_t FindResolutionCodeByDpi(std::uint32_t xDpi);

// The code of the first row after the row of `code` whose x resolution is `xDpi`: the next code of
// the same resolution. 0 when `code` has no row or no later row matches.
std::uint16_t FindNextResolutionCode(std::uint32_t xDpi, std::uint32_t code);

}  // namespace kelm
