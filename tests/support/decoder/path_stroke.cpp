// Strokes of paths: one-pixel lines as GDI draws a cosmetic pen, and wide lines as the union of
// their segments, joins and caps, both dashed by the pen's mask. A wide line is widened in whole
// pixels: its centre line's points, its curves flattened, and the points of its outline are taken
// to whole pixels before the pieces are filled, and a round end is the disk of the pen's square.
#include <algorithm>
#include <cmath>
#include <optional>

#include "decoder/path_geometry.h"

namespace test::decoder {
namespace {

constexpr unsigned kDashBits = 32;
constexpr double kMiterOne = 256.0;  // 8.8 fixed point
constexpr double kSamePoint = 1e-9;
// How far a miter's whole-pixel tip may stand from the exact one before the exact one is taken:
// nearly parallel sides cross far away once rounded.
constexpr double kMiterReach = 3;
constexpr double kHalfPixel = 0.5;
// A round end or corner lies this much within half the width: the pixels of its square that a
// circle through the middles of the square's outer pixels takes in.
constexpr double kDiskInset = 0.1;

struct Disk {
    Vec centre;
    double radius = 0;
};

// The pieces a stroke is made of: polygons, each filled by the winding rule, and disks.
struct StrokeShapes {
    std::vector<Polyline> polygons;
    std::vector<Disk> disks;
};

// Whether the mask draws its bit `step` bits after the offset.
bool DashOn(const LineStyle& line, std::uint64_t step) {
    const unsigned bit = static_cast<unsigned>((line.dashOffset + step) % kDashBits);
    return (line.dashMask >> (kDashBits - 1 - bit) & 1) != 0;
}

Vec Normal(Vec direction) { return {-direction.y, direction.x}; }

double WholePixel(double value) { return std::floor(value + 0.5); }

double Outward(double value, double offset) { return offset > 0 ? std::ceil(value) : std::floor(value); }

// A point of a wide line's outline, `offset` from its centre line, taken to whole pixels: to the
// nearest on a side that faces left, away from the centre line on one that faces right.
Vec OutlinePoint(Vec centre, Vec offset) {
    const Vec point = centre + offset;
    if (offset.x > kSamePoint)
        return {std::ceil(point.x), Outward(point.y, offset.y)};
    return {WholePixel(point.x), WholePixel(point.y)};
}

Vec Unit(Vec from, Vec to) {
    const Vec step = to - from;
    return step * (1 / Length(step));
}

// The points without repeats; a closed one ends at its start.
Polyline Distinct(const Polyline& points, bool closed) {
    Polyline distinct;
    for (const Vec point : points) {
        if (distinct.empty() || Length(point - distinct.back()) > kSamePoint)
            distinct.push_back(point);
    }
    if (closed && distinct.size() > 1 && Length(distinct.front() - distinct.back()) > kSamePoint)
        distinct.push_back(distinct.front());
    return distinct;
}

// The parts of the line the dash mask draws, each an open line; the whole line when solid.
std::vector<Polyline> DashPieces(const Polyline& line, const LineStyle& style) {
    if (style.dashMask == LineStyle::kSolid)
        return {line};
    const double unit = std::max(style.dashUnit, 1u);
    std::vector<Polyline> pieces;
    Polyline piece;
    double walked = 0;
    for (std::size_t index = 0; index + 1 < line.size(); ++index) {
        const Vec from = line[index], direction = Unit(from, line[index + 1]);
        const double length = Length(line[index + 1] - from);
        for (double at = 0; at < length;) {
            const double step = std::floor((walked + at) / unit);
            double end = std::min(length, (step + 1) * unit - walked);
            if (end <= at)
                end = std::min(length, at + kSamePoint);  // a boundary lost to rounding
            if (DashOn(style, static_cast<std::uint64_t>(step))) {
                if (piece.empty())
                    piece.push_back(from + direction * at);
                piece.push_back(from + direction * end);
            } else if (!piece.empty()) {
                pieces.push_back(std::move(piece));
                piece.clear();
            }
            at = end;
        }
        walked += length;
    }
    if (!piece.empty())
        pieces.push_back(std::move(piece));
    return pieces;
}

// Where the lines through `a`, `b` and through `c`, `d` cross; none when they are parallel.
std::optional<Vec> Crossing(Vec a, Vec b, Vec c, Vec d) {
    const Vec ab = b - a, cd = d - c;
    const double denominator = Cross(ab, cd);
    if (std::fabs(denominator) < kSamePoint)
        return std::nullopt;
    return a + ab * (Cross(c - a, cd) / denominator);
}

// The round end or corner at `at`: the disk within the pen's whole-pixel square there, which
// stands half a pixel up and to the left of `at` for an even width.
Disk RoundAt(Vec at, unsigned width) {
    const double even = width % 2 == 0 ? kHalfPixel : 0;
    return {{WholePixel(at.x) - even, WholePixel(at.y) - even}, width / 2.0 - kDiskInset};
}

// The corner at `at` between the segments from `before` and to `after`. A miter's tip is the
// whole pixel nearest to where the outer sides cross once taken to whole pixels: at a sharp
// corner that stands more than a pixel beyond the exact tip.
void AddJoin(Vec before, Vec at, Vec after, const LineStyle& style, double radius, StrokeShapes& shapes) {
    const Vec in = Unit(before, at), out = Unit(at, after);
    if (Cross(in, out) == 0 && Dot(in, out) > 0)
        return;
    if (style.join == LineStyle::Join::Round) {
        shapes.disks.push_back(RoundAt(at, style.width));
        return;
    }
    // The outer side of the turn is the one the next segment turns away from.
    const double side = Dot(Normal(in), out) > 0 ? -1 : 1;
    const Vec sideIn = Normal(in) * (radius * side), sideOut = Normal(out) * (radius * side);
    const Vec first = OutlinePoint(at, sideIn), second = OutlinePoint(at, sideOut);
    const double cosHalf = std::sqrt(std::max(0.0, (1 + Dot(in, out)) / 2));
    const double limit = style.miterLimit / kMiterOne;
    // The corner between the two ends, its inner points too, so that no seam stays open where
    // the ends' whole-pixel edges miss the centre line's point.
    const Vec innerIn = OutlinePoint(at, sideIn * -1), innerOut = OutlinePoint(at, sideOut * -1);
    if (style.join == LineStyle::Join::Miter && cosHalf > 0) {
        const Vec bisector = Normal(in) + Normal(out);
        const Vec exact = at + bisector * (side * radius / cosHalf / Length(bisector));
        const std::optional<Vec> crossing =
            Crossing(OutlinePoint(before, sideIn), first, second, OutlinePoint(after, sideOut));
        const Vec tip = crossing && Length(*crossing - exact) <= kMiterReach ? *crossing : exact;
        // The limit holds the tip that is drawn.
        if (Length(tip - at) <= limit * radius) {
            shapes.polygons.push_back(
                {innerIn, first, {WholePixel(tip.x), WholePixel(tip.y)}, second, innerOut});
            return;
        }
    }
    shapes.polygons.push_back({innerIn, first, second, innerOut});
}

// The square that caps an end: half the width beyond it, `reach` outwards.
void AddSquareCap(Vec end, Vec reach, Vec side, StrokeShapes& shapes) {
    shapes.polygons.push_back({OutlinePoint(end, side), OutlinePoint(end, side + reach),
                               OutlinePoint(end, reach - side), OutlinePoint(end, side * -1)});
}

void AddWideLine(const Polyline& line, bool closed, const LineStyle& style, StrokeShapes& shapes) {
    const double radius = style.width / 2.0;
    const std::size_t last = line.size() - 1;
    for (std::size_t index = 0; index < last; ++index) {
        const Vec direction = Unit(line[index], line[index + 1]);
        const Vec from = line[index], to = line[index + 1];
        const Vec side = Normal(direction) * radius;
        if (!closed && style.cap == LineStyle::Cap::Square) {
            if (index == 0)
                AddSquareCap(from, direction * -radius, side, shapes);
            if (index + 1 == last)
                AddSquareCap(to, direction * radius, side, shapes);
        }
        shapes.polygons.push_back({OutlinePoint(from, side), OutlinePoint(to, side),
                                   OutlinePoint(to, side * -1), OutlinePoint(from, side * -1)});
        if (index + 1 < last || closed) {
            const Vec next = index + 1 < last ? line[index + 2] : line[1];
            AddJoin(line[index], line[index + 1], next, style, radius, shapes);
        }
    }
    if (!closed && style.cap == LineStyle::Cap::Round) {
        shapes.disks.push_back(RoundAt(line.front(), style.width));
        shapes.disks.push_back(RoundAt(line.back(), style.width));
    }
}

struct Pixel {
    std::int64_t x = 0;
    std::int64_t y = 0;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};

Pixel Nearest(Vec point) {
    return {static_cast<std::int64_t>(std::floor(point.x + 0.5)),
            static_cast<std::int64_t>(std::floor(point.y + 0.5))};
}

// The pixels from `from` towards `to`, `to` left out, stepping the dash once a pixel.
void ThinSegment(Pixel from, Pixel to, const LineStyle& style, std::uint64_t& step, Coverage& coverage) {
    const std::int64_t dx = std::llabs(to.x - from.x), dy = std::llabs(to.y - from.y);
    const std::int64_t stepX = to.x > from.x ? 1 : -1, stepY = to.y > from.y ? 1 : -1;
    const std::int64_t major = std::max(dx, dy);
    std::int64_t error = major / 2;
    Pixel at = from;
    for (std::int64_t index = 0; index < major; ++index) {
        if (DashOn(style, step++ / std::max(style.dashUnit, 1u)))
            coverage.Mark(at.x, at.y);
        if (dx >= dy) {
            at.x += stepX;
            error -= dy;
            if (error < 0) {
                at.y += stepY;
                error += dx;
            }
        } else {
            at.y += stepY;
            error -= dx;
            if (error < 0) {
                at.x += stepX;
                error += dy;
            }
        }
    }
}

void AddThinLine(const Polyline& line, const LineStyle& style, Coverage& coverage) {
    std::uint64_t step = 0;
    Pixel from = Nearest(line.front());
    for (std::size_t index = 1; index < line.size(); ++index) {
        const Pixel to = Nearest(line[index]);
        if (to == from)
            continue;
        ThinSegment(from, to, style, step, coverage);
        from = to;
    }
}

}  // namespace

Coverage StrokePathBody(const PathBody& path, const LineStyle& line, bool closed, const Box& limit,
                        FixPoint offset) {
    std::vector<Polyline> lines;
    for (const Subpath& subpath : path.subpaths) {
        Polyline points = Flatten(subpath, offset);
        // A wide line is widened from its centre line in whole pixels, curves flattened first.
        if (line.width > 1) {
            for (Vec& point : points)
                point = {WholePixel(point.x), WholePixel(point.y)};
        }
        Polyline distinct = Distinct(points, closed);
        if (distinct.size() > 1)
            lines.push_back(std::move(distinct));
    }
    if (line.width <= 1) {
        Coverage coverage(BoundsOf(lines, 2, limit));
        for (const Polyline& points : lines)
            AddThinLine(points, line, coverage);
        return coverage;
    }
    StrokeShapes shapes;
    for (const Polyline& points : lines) {
        const bool solid = line.dashMask == LineStyle::kSolid;
        for (const Polyline& piece : DashPieces(points, line)) {
            const Polyline distinct = Distinct(piece, false);
            if (distinct.size() > 1)
                AddWideLine(distinct, closed && solid, line, shapes);
        }
    }
    Box bounds = BoundsOf(shapes.polygons, 1, limit);
    for (const Disk& disk : shapes.disks) {
        const Polyline around{disk.centre};
        const Box box = BoundsOf(std::span(&around, 1), disk.radius + 1, limit);
        bounds = bounds.Empty() ? box
                                : Box{std::min(bounds.left, box.left), std::min(bounds.top, box.top),
                                      std::max(bounds.right, box.right), std::max(bounds.bottom, box.bottom)};
    }
    Coverage coverage(bounds);
    for (const Polyline& polygon : shapes.polygons)
        FillPolygons(std::span(&polygon, 1), FillRule::Winding, coverage);
    for (const Disk& disk : shapes.disks)
        FillDisk(disk.centre, disk.radius, coverage);
    return coverage;
}

}  // namespace test::decoder
