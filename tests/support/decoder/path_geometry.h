// The geometry under the path rasteriser: centre lines flattened to pixel coordinates, and the
// scan conversion of polygons and disks by GDI's pixel-centre rule.
#pragma once

#include <span>
#include <vector>

#include "decoder/path_replay.h"

namespace test::decoder {

// A point in pixels: 28.4 divided by 16.
struct Vec {
    double x = 0;
    double y = 0;
};

inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, double factor) { return {a.x * factor, a.y * factor}; }
inline double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline double Cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double Length(Vec a);

using Polyline = std::vector<Vec>;

// The subpath's start and segment ends, its curves flattened, each point moved by `offset`.
Polyline Flatten(const Subpath& subpath, FixPoint offset);

// The smallest box of pixels around the points, widened by `margin` pixels and limited to `limit`.
Box BoundsOf(std::span<const Polyline> polygons, double margin, const Box& limit);

// Marks the pixels whose centres lie inside the polygons (each closed back to its first point)
// by the rule; a centre on a left or top edge is inside, on a right or bottom one outside.
void FillPolygons(std::span<const Polyline> polygons, FillRule rule, Coverage& coverage);

// Marks the pixels whose centres lie less than `radius` from `centre`.
void FillDisk(Vec centre, double radius, Coverage& coverage);

}  // namespace test::decoder
