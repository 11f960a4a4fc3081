// A pen's line attributes in the form of the line records: the width in device pixels, the join,
// the cap, the miter limit in 8.8 fixed point, and a dash style as a mask of 32 steps (bit 31
// first) with the pixels of a step and the step the pattern starts at.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <cstdint>

#include "draw/graphics_state.h"

namespace kelm::rendering {

struct DeviceRecord;

inline constexpr int kNoTransformScale = -1;

// The mean scale of the transform's two axes in 8.8 fixed point, each axis measured as the length
// of its vector, so that a rotation keeps the scale; kNoTransformScale for none or the identity,
// 0 for a transform that cannot be read.
int TransformScale256(XFORMOBJ* transform);

// The line attributes of a pen of `colour` (engine form). False when a geometric pen cannot be
// expressed: a transform of scale 0, or a dash style on a pen wider than 1, with a step above 255
// pixels, beyond 32 steps, or without working memory; the engine then strokes by other means. A
// cosmetic pen's style that cannot be expressed gives a solid line. `geometric`, when given,
// tells whether the pen is geometric.
bool ComputeLineAttributes(DeviceRecord& device, const LINEATTRS& pen, std::uint32_t colour,
                           XFORMOBJ* transform, LineAttributes& out, bool* geometric);

}  // namespace kelm::rendering
