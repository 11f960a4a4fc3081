// Flattening and scan conversion of paths: fills by the alternate and the winding rule, by GDI's
// pixel centres or as a font rasteriser fills a glyph.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "decoder/path_geometry.h"

namespace test::decoder {
namespace {

constexpr double kFixOne = 16.0;
// Pixels a chord may lie from its curve: GDI flattens coarsely, and a wide line along a curve
// keeps within a pixel of GDI's so.
constexpr double kFlatness = 0.5;
// A glyph's curves are followed to the fix unit: a font rasteriser takes the curve itself.
constexpr double kGlyphFlatness = 1.0 / kFixOne;
constexpr int kMaxSubdivision = 16;
// A glyph's pixel is the square from its integer coordinate, sampled at the square's centre.
constexpr std::int64_t kHalfPixelFix = 8;

Vec ToPixels(FixPoint point, FixPoint offset) {
    return {static_cast<double>(point.x + offset.x) / kFixOne,
            static_cast<double>(point.y + offset.y) / kFixOne};
}

double DistanceFromChord(Vec point, Vec from, Vec to) {
    const Vec chord = to - from;
    const double length = Length(chord);
    if (length == 0)
        return Length(point - from);
    return std::fabs(Cross(chord, point - from)) / length;
}

// Appends the curve's points after `from`, its end last, by halving it until each piece is flat.
void FlattenCurve(Vec from, Vec control1, Vec control2, Vec to, double flatness, int depth, Polyline& out) {
    if (depth >= kMaxSubdivision ||
        std::max(DistanceFromChord(control1, from, to), DistanceFromChord(control2, from, to)) <= flatness) {
        out.push_back(to);
        return;
    }
    const Vec a = (from + control1) * 0.5, b = (control1 + control2) * 0.5, c = (control2 + to) * 0.5;
    const Vec ab = (a + b) * 0.5, bc = (b + c) * 0.5;
    const Vec middle = (ab + bc) * 0.5;
    FlattenCurve(from, a, ab, middle, flatness, depth + 1, out);
    FlattenCurve(middle, bc, c, to, flatness, depth + 1, out);
}

Polyline FlattenWithin(const Subpath& subpath, FixPoint offset, double flatness) {
    Polyline points{ToPixels(subpath.start, offset)};
    for (const PathSegment& segment : subpath.segments) {
        if (!segment.curve) {
            points.push_back(ToPixels(segment.points[0], offset));
            continue;
        }
        FlattenCurve(points.back(), ToPixels(segment.points[0], offset), ToPixels(segment.points[1], offset),
                     ToPixels(segment.points[2], offset), flatness, 0, points);
    }
    return points;
}

struct Edge {
    double top = 0;     // y of the upper end
    double bottom = 0;  // y of the lower end
    double xAtTop = 0;
    double slope = 0;   // x per y
    int direction = 0;  // +1 downwards, -1 upwards
};

std::vector<Edge> EdgesOf(std::span<const Polyline> polygons) {
    std::vector<Edge> edges;
    for (const Polyline& polygon : polygons) {
        for (std::size_t index = 0; index < polygon.size() && polygon.size() > 1; ++index) {
            const Vec from = polygon[index], to = polygon[(index + 1) % polygon.size()];
            if (from.y == to.y)
                continue;
            const bool down = to.y > from.y;
            const Vec upper = down ? from : to, lower = down ? to : from;
            edges.push_back(
                {upper.y, lower.y, upper.x, (lower.x - upper.x) / (lower.y - upper.y), down ? 1 : -1});
        }
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.top < b.top; });
    return edges;
}

struct Crossing {
    double x = 0;
    int direction = 0;
};

// Calls `onSpan(from, to)` for each stretch of the line inside the polygons by the rule, from
// the line's crossings with their edges.
template <typename OnSpan>
void InsideSpans(std::vector<Crossing>& crossings, FillRule rule, OnSpan onSpan) {
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
    int winding = 0;
    double start = 0;
    for (std::size_t index = 0; index < crossings.size(); ++index) {
        const bool wasInside = rule == FillRule::Alternate ? index % 2 == 1 : winding != 0;
        winding += crossings[index].direction;
        const bool inside = rule == FillRule::Alternate ? index % 2 == 0 : winding != 0;
        if (!wasInside && inside)
            start = crossings[index].x;
        else if (wasInside && !inside)
            onSpan(start, crossings[index].x);
    }
}

// Calls `onSpan(y, from, to)` for the inside stretches of each line y = `first` to `end` - 1.
template <typename OnSpan>
void ScanLines(std::span<const Polyline> polygons, FillRule rule, std::int64_t first, std::int64_t end,
               OnSpan onSpan) {
    const std::vector<Edge> edges = EdgesOf(polygons);
    if (edges.empty())
        return;
    std::vector<const Edge*> active;
    std::vector<Crossing> crossings;
    std::size_t next = 0;
    for (std::int64_t y = std::max(first, static_cast<std::int64_t>(std::ceil(edges[0].top))); y < end; ++y) {
        const auto row = static_cast<double>(y);
        while (next < edges.size() && edges[next].top <= row)
            active.push_back(&edges[next++]);
        std::erase_if(active, [row](const Edge* edge) { return edge->bottom <= row; });
        if (active.empty() && next == edges.size())
            break;
        crossings.clear();
        for (const Edge* edge : active)
            crossings.push_back({edge->xAtTop + (row - edge->top) * edge->slope, edge->direction});
        InsideSpans(crossings, rule, [&](double from, double to) { onSpan(y, from, to); });
    }
}

// The pixel nearest the middle of a stretch that holds no pixel centre; none when the stretch
// holds one, or has no length.
std::optional<std::int64_t> DropoutPixel(double from, double to) {
    if (!(to > from) || std::ceil(from) < std::ceil(to))
        return std::nullopt;
    return std::llround((from + to) / 2);
}

// Dropout control: each row and column that the polygons cross without a pixel centre inside gets
// the pixel nearest the crossing, as a font rasteriser keeps strokes thinner than a pixel.
void MarkDropouts(std::span<const Polyline> polygons, FillRule rule, Coverage& coverage) {
    ScanLines(polygons, rule, coverage.bounds.top, coverage.bounds.bottom,
              [&](std::int64_t y, double from, double to) {
                  if (const auto x = DropoutPixel(from, to))
                      coverage.Mark(*x, y);
              });
    std::vector<Polyline> columns(polygons.begin(), polygons.end());
    for (Polyline& polygon : columns) {
        for (Vec& point : polygon)
            std::swap(point.x, point.y);
    }
    ScanLines(columns, rule, coverage.bounds.left, coverage.bounds.right,
              [&](std::int64_t x, double from, double to) {
                  if (const auto y = DropoutPixel(from, to))
                      coverage.Mark(x, *y);
              });
}

}  // namespace

double Length(Vec a) { return std::hypot(a.x, a.y); }

Polyline Flatten(const Subpath& subpath, FixPoint offset) {
    return FlattenWithin(subpath, offset, kFlatness);
}

Box BoundsOf(std::span<const Polyline> polygons, double margin, const Box& limit) {
    double left = std::numeric_limits<double>::max(), top = left;
    double right = std::numeric_limits<double>::lowest(), bottom = right;
    for (const Polyline& polygon : polygons) {
        for (const Vec point : polygon) {
            left = std::min(left, point.x);
            top = std::min(top, point.y);
            right = std::max(right, point.x);
            bottom = std::max(bottom, point.y);
        }
    }
    if (left > right)
        return {};
    const auto clamp = [&](double value, std::int64_t low, std::int64_t high) {
        return static_cast<std::int64_t>(
            std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
    };
    return Box{clamp(std::floor(left - margin), limit.left, limit.right),
               clamp(std::floor(top - margin), limit.top, limit.bottom),
               clamp(std::ceil(right + margin) + 1, limit.left, limit.right),
               clamp(std::ceil(bottom + margin) + 1, limit.top, limit.bottom)};
}

void FillPolygons(std::span<const Polyline> polygons, FillRule rule, Coverage& coverage) {
    if (coverage.bounds.Empty())
        return;
    ScanLines(polygons, rule, coverage.bounds.top, coverage.bounds.bottom,
              [&](std::int64_t y, double from, double to) {
                  coverage.MarkSpan(y, static_cast<std::int64_t>(std::ceil(from)),
                                    static_cast<std::int64_t>(std::ceil(to)));
              });
}

void FillDisk(Vec centre, double radius, Coverage& coverage) {
    const auto firstRow = static_cast<std::int64_t>(std::floor(centre.y - radius));
    const auto lastRow = static_cast<std::int64_t>(std::ceil(centre.y + radius));
    for (std::int64_t y = std::max(firstRow, coverage.bounds.top); y <= lastRow && y < coverage.bounds.bottom;
         ++y) {
        const double dy = static_cast<double>(y) - centre.y;
        const double square = radius * radius - dy * dy;
        if (square <= 0)
            continue;
        const double half = std::sqrt(square);
        coverage.MarkSpan(y, static_cast<std::int64_t>(std::floor(centre.x - half)) + 1,
                          static_cast<std::int64_t>(std::ceil(centre.x + half)));
    }
}

Coverage FillPathBody(const PathBody& path, FillRule rule, const Box& limit, FixPoint offset,
                      PixelRule pixels) {
    const bool glyph = pixels == PixelRule::GlyphSquares;
    if (glyph)
        offset = {offset.x - kHalfPixelFix, offset.y - kHalfPixelFix};
    std::vector<Polyline> polygons;
    for (const Subpath& subpath : path.subpaths)
        polygons.push_back(FlattenWithin(subpath, offset, glyph ? kGlyphFlatness : kFlatness));
    Coverage coverage(BoundsOf(polygons, 1, limit));
    FillPolygons(polygons, rule, coverage);
    if (glyph && !coverage.bounds.Empty())
        MarkDropouts(polygons, rule, coverage);
    return coverage;
}

}  // namespace test::decoder
