// Path and line-attribute records to pixels and to the clip.
#include "decoder/path_replay.h"

#include <algorithm>

#include "decoder/display_list_records.h"

namespace test::decoder {
namespace {

// Byte offset of the miter limit in a line join record; it ends exactly where kLineAttributeLength
// does, so the length check covers the read.
constexpr std::size_t kMiterLimitAt = 4;
constexpr std::size_t kLineAttributeLength = 8;

namespace Operation {
enum : std::uint8_t {
    Stroke = 0,
    AlternateFill = 1,
    WindingFill = 2,
    StrokeAndAlternateFill = 3,
    StrokeAndWindingFill = 4,
    Clip = 5
};
}

namespace SegmentKind {
enum : std::uint32_t { Line = 0, Curve = 1 };
}

// Gives no sign of failure, so ReadPathBody checks the remaining length before each call.
FixPoint ReadPoint(Bytes bytes, std::size_t at) { return {S32(bytes, at), S32(bytes, at + 4)}; }

Box RasterBox(const Raster& raster) { return {0, 0, raster.width, raster.height}; }

}  // namespace

// The cells hold one byte a pixel, row by row: a box from (10, 5) to (14, 8) gets 12. An empty box
// is swapped for a default one before the size is worked out from `bounds`.
Coverage::Coverage(const Box& box) : bounds(box.Empty() ? Box{} : box) {
    covered.assign(static_cast<std::size_t>((bounds.right - bounds.left) * (bounds.bottom - bounds.top)), 0);
}

// Coordinates are the page's, not the box's, and a pixel outside the box counts as uncovered. In a
// box from (10, 5) to (14, 8), pixel (11, 6) is cell 1 * 4 + 1 = 5.
bool Coverage::At(std::int64_t x, std::int64_t y) const {
    if (x < bounds.left || x >= bounds.right || y < bounds.top || y >= bounds.bottom)
        return false;
    return covered[static_cast<std::size_t>((y - bounds.top) * (bounds.right - bounds.left) +
                                            (x - bounds.left))] != 0;
}

void Coverage::Mark(std::int64_t x, std::int64_t y) { MarkSpan(y, x, x + 1); }

// Covers `left` up to but not including `right`, clipped to the box: 8 to 12 in a box starting at
// 10 marks pixels 10 and 11. Rasterisers may therefore pass spans that run past the box or are
// empty.
void Coverage::MarkSpan(std::int64_t y, std::int64_t left, std::int64_t right) {
    if (y < bounds.top || y >= bounds.bottom)
        return;
    left = std::max(left, bounds.left);
    right = std::min(right, bounds.right);
    if (left >= right)
        return;
    const auto row = covered.begin() + (y - bounds.top) * (bounds.right - bounds.left) - bounds.left;
    std::fill(row + left, row + right, 1);
}

// The box starts inside out, so the first covered pixel sets all four sides; without one it stays
// so and a default box is returned.
Box Coverage::Extent() const {
    Box extent{bounds.right, bounds.bottom, bounds.left, bounds.top};
    for (std::int64_t y = bounds.top; y < bounds.bottom; ++y) {
        for (std::int64_t x = bounds.left; x < bounds.right; ++x) {
            if (!At(x, y))
                continue;
            extent = {std::min(extent.left, x), std::min(extent.top, y), std::max(extent.right, x + 1),
                      std::max(extent.bottom, y + 1)};
        }
    }
    return extent.Empty() ? Box{} : extent;
}

// Empty input gives a path without subpaths, not a failure. `at` never passes the end, because
// each advance follows a length check, so the unsigned subtractions cannot wrap.
std::optional<PathBody> ReadPathBody(Bytes bytes) {
    PathBody path;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto count = ReadU32(bytes, at);
        if (!count || bytes.size() - at < 4 + kPointBytes)
            return std::nullopt;
        Subpath& subpath = path.subpaths.emplace_back();
        subpath.start = ReadPoint(bytes, at + 4);
        at += 4 + kPointBytes;
        // The count is not used to reserve memory; one too large fails at the first segment that
        // the bytes do not hold.
        for (std::uint32_t index = 0; index < *count; ++index) {
            const auto kind = ReadU32(bytes, at);
            // A kind that could not be read equals neither value, so it gives 0 points and is
            // refused like an unknown one. A curve takes 4 + 3 * 8 = 28 bytes.
            const std::size_t points = kind == SegmentKind::Line ? 1 : kind == SegmentKind::Curve ? 3 : 0;
            if (points == 0 || bytes.size() - at < 4 + points * kPointBytes)
                return std::nullopt;
            PathSegment& segment = subpath.segments.emplace_back();
            segment.curve = points == 3;
            for (std::size_t point = 0; point < points; ++point)
                segment.points[point] = ReadPoint(bytes, at + 4 + point * kPointBytes);
            at += 4 + points * kPointBytes;
        }
    }
    return path;
}

void PaintCoverage(const ReplayState& state, const Coverage& coverage, Raster& raster,
                   std::optional<Rgb> solid) {
    const Box reach = state.Reach(coverage.bounds, raster);
    for (std::int64_t y = reach.top; y < reach.bottom; ++y) {
        for (std::int64_t x = reach.left; x < reach.right; ++x) {
            if (!coverage.At(x, y))
                continue;
            const BrushPixel brush = solid ? BrushPixel{*solid, false} : state.BrushAt(x, y);
            state.Paint(raster, x, y, brush, brush.colour, true);
        }
    }
}

// Each length is checked before its fields are stored, so a refused record leaves the pen
// unchanged.
bool TakeLineRecord(ReplayState& state, Bytes record) {
    if (record.size() < 4)
        return false;
    LineStyle& line = state.line;
    switch (record[0]) {
        case Opcode::LineWidth:
            if (record.size() < kLineAttributeLength)
                return false;
            // The dash unit divides the distance walked along a line, so 0 becomes 1.
            line.dashUnit = std::max<unsigned>(record[1], 1);
            // Width 0 becomes 1, which StrokePathBody draws as the one-pixel line.
            line.width = std::max<unsigned>(U16(record, 2), 1);
            // The mask is used from its top bit down: 0xF0000000 with unit 2 and offset 0 draws 8
            // pixels, then skips 56.
            line.dashMask = U32(record, 4);
            return true;
        case Opcode::DashOffset:
            line.dashOffset = record[1];
            return true;
        case Opcode::LineCap:
            line.cap = static_cast<LineStyle::Cap>(std::min<std::uint8_t>(record[1], 2));
            return true;
        case Opcode::LineJoin:
            if (record.size() < kLineAttributeLength)
                return false;
            line.join = static_cast<LineStyle::Join>(std::min<std::uint8_t>(record[1], 2));
            // Kept as sent; the stroker divides it by 256, so 2560 limits a miter's tip to 10
            // times half the width.
            line.miterLimit = U32(record, kMiterLimitAt);
            return true;
        default:
            return false;
    }
}

// The whole body is parsed before anything is painted or clipped, so a malformed path leaves
// raster and state untouched.
bool ReplayPath(ReplayState& state, Bytes record, Raster& raster) {
    if (record.size() < kPathBodyAt)
        return false;
    const auto path = ReadPathBody(record.subspan(kPathBodyAt));
    if (!path)
        return false;
    const std::uint8_t operation = record[2] & kPathOperationMask;
    const bool closedFigure = (record[2] & kPathClosed) != 0;
    const Box page = RasterBox(raster);
    switch (operation) {
        case Operation::Stroke:
            PaintCoverage(state, StrokePathBody(*path, state.line, closedFigure, page), raster);
            return true;
        case Operation::AlternateFill:
        case Operation::WindingFill:
            PaintCoverage(
                state,
                FillPathBody(*path,
                             operation == Operation::WindingFill ? FillRule::Winding : FillRule::Alternate,
                             page),
                raster);
            return true;
        case Operation::StrokeAndAlternateFill:
        case Operation::StrokeAndWindingFill: {
            const FillRule rule =
                operation == Operation::StrokeAndWindingFill ? FillRule::Winding : FillRule::Alternate;
            // The fill goes first so that the outline lands on top of it; the other order would
            // paint over the stroke's inner half.
            PaintCoverage(state, FillPathBody(*path, rule, page), raster);
            // A stroke and fill outlines every figure closed.
            PaintCoverage(state, StrokePathBody(*path, state.line, true, page), raster,
                          state.pen.value_or(state.foreground));
            return true;
        }
        case Operation::Clip: {
            // The winding rule: a clip region's outline runs round its holes against its own
            // direction, and a clip of overlapping figures takes in all that they cover.
            Coverage clip = FillPathBody(*path, FillRule::Winding, page);
            // The extent must be taken before the coverage is moved away on the next line. Both
            // fields are replaced together, and the new clip is bounded by the page, not cut by
            // the previous clip.
            state.clip = clip.Extent();
            state.clipPath = std::move(clip);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace test::decoder
