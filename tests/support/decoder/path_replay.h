// Paths of the display list to pixels: the subpath form of path records and glyph outlines, and
// the rasteriser that fills and strokes it.
//
// Subpath form: u32 segment count, start point (s32 x, s32 y), then each segment: u32 kind, 0 a
// line and its end point, 1 a Bézier curve, its two control points and its end. Points are 28.4
// fixed point (1/16 pixel).
//
// Fills follow GDI's convention: a pixel's centre is its integer coordinate, and a centre on an
// edge belongs to the shape when the edge is a left or top one. Curves are flattened to within
// half a pixel. A line of width 1 is the one-pixel line GDI draws for a cosmetic pen, its last
// pixel left out; a wider line is the area within half its width of the centre line, with its
// joins and caps, widened in whole pixels as GDI widens it: the centre line's points and the
// outline's are taken to whole pixels before the outline is filled. Dashes step along the line
// by pixels of length.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "decoder/little_endian.h"
#include "decoder/replay_state.h"

namespace test::decoder {

// A point in 28.4 fixed point.
struct FixPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
    friend bool operator==(const FixPoint&, const FixPoint&) = default;
};

struct PathSegment {
    bool curve = false;
    FixPoint points[3];  // a line uses the first: its end
};

struct Subpath {
    FixPoint start;
    std::vector<PathSegment> segments;
};

struct PathBody {
    std::vector<Subpath> subpaths;
};

enum class FillRule { Alternate, Winding };

// The subpaths of `bytes`, which hold nothing else (a path record's bytes from offset 28, an
// outline's after its size hint); none when a count or a kind does not fit the bytes.
std::optional<PathBody> ReadPathBody(Bytes bytes);

// Which pixels a fill takes. PathCentres: GDI's rule above. GlyphSquares: as a font rasteriser
// fills a glyph, a pixel is the square from its integer coordinate and is taken when the square's
// centre is inside; a row or column that the shape crosses without holding a centre still gets
// the pixel nearest the crossing (dropout control), so that serifs and stems thinner than a pixel
// stay; curves are followed to the fix unit.
enum class PixelRule { PathCentres, GlyphSquares };

// The pixels a fill of the path covers by the rule, within `limit`; every point is moved by
// `offset` (28.4) first: the page position of an outline's cell.
Coverage FillPathBody(const PathBody& path, FillRule rule, const Box& limit, FixPoint offset = {},
                      PixelRule pixels = PixelRule::PathCentres);

// The pixels a stroke of the path with the pen covers within `limit`; `closed`: each subpath's
// end is joined back to its start.
Coverage StrokePathBody(const PathBody& path, const LineStyle& line, bool closed, const Box& limit,
                        FixPoint offset = {});

// Paints the covered pixels through the state's raster operation, clip and fill kind: with the
// brush, or in `solid` when given.
void PaintCoverage(const ReplayState& state, const Coverage& coverage, Raster& raster,
                   std::optional<Rgb> solid = std::nullopt);

// Takes a line-attribute record (0x33 to 0x36) into the state's pen; false for another record.
bool TakeLineRecord(ReplayState& state, Bytes record);

// Replays a path record (0x11, 0x12) onto the raster or, for operation 5, into the state's clip;
// false when its bytes do not hold a path.
bool ReplayPath(ReplayState& state, Bytes record, Raster& raster);

}  // namespace test::decoder
