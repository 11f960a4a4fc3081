// The pages of the sample document, each laid out for a printable area of width x height dots.
// A layout shrinks to fit small papers; it never grows.
#pragma once

#include "scene.h"

namespace kelm::print {

// Running text in several faces and sizes, rotated text and a table.
test::engine::Scene TextPage(int width, int height);
// A line chart of curves over dashed grid lines, a bar chart of hatch and pattern brushes with
// its legend, and pictures under clip paths.
test::engine::Scene ChartPage(int width, int height);
// Fills by raster operations and images of every depth: unscaled, stretched, mirrored, masked,
// combined with what lies beneath and clipped.
test::engine::Scene ImagePage(int width, int height);

}  // namespace kelm::print
