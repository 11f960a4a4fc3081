// Replaying paths: fills by each rule, strokes with their widths, joins, caps and dashes, stroke
// and fill, and clip paths, from records written by hand and read as pictures.
#include <doctest/doctest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "decoder/page_replay.h"
#include "decoder/stream_decoder.h"
#include "decoder_checks.h"
#include "record_bytes.h"

namespace test::decoder {
namespace {

using namespace bytes;

// Coordinates in 28.4 have four fraction bits, so a pixel is 16 steps: 5.5 pixels is written as
// 88.
constexpr double kFixOne = 16;
constexpr Colour kInkBlack{0, 0, 0};
constexpr Colour kInkRed{0xFF, 0, 0};
constexpr Colour kInkBlue{0, 0, 0xFF};
// Values for the low bits of a path record's operation byte. kClosed is or'ed into them by the
// caller, and PathBuilder::Record adds 0x10 itself when there are several subpaths.
constexpr std::uint8_t kStroke = 0, kAlternateFill = 1, kWindingFill = 2, kStrokeAndFill = 3, kClipPath = 5;
constexpr std::uint8_t kClosed = 0x08;
constexpr std::uint8_t kJoinRound = 0, kJoinBevel = 1, kJoinMiter = 2;
constexpr std::uint8_t kCapRound = 0, kCapFlat = 1, kCapSquare = 2;
constexpr std::uint32_t kSolidLine = 0xFFFFFFFF;
// Limits count in 1/256, so 0x0A00 is 10 and 0x0100 is 1. A right-angled corner has a miter ratio
// of about 1.41, which the first allows and the second refuses.
constexpr std::uint32_t kMiterTen = 0x0A00, kMiterOne = 0x0100;
// A circle of 4 curves: the control points lie this far along the tangents, in radii.
constexpr double kCircleControl = 0.5523;

// Subpaths built from pixel coordinates, written in 28.4.
class PathBuilder {
public:
    // Starts a new subpath, and later segments go to the latest one. Line and Curve append to
    // subpaths_.back(), so a Move has to come before them.
    PathBuilder& Move(double x, double y) {
        subpaths_.push_back({Point(x, y), {}});
        return *this;
    }
    PathBuilder& Line(double x, double y) {
        subpaths_.back().segments.push_back({0, {Point(x, y)}});
        return *this;
    }
    PathBuilder& Curve(double x1, double y1, double x2, double y2, double x3, double y3) {
        subpaths_.back().segments.push_back({1, {Point(x1, y1), Point(x2, y2), Point(x3, y3)}});
        return *this;
    }
    // Begins with its own Move, so each circle is a separate subpath. It starts at the rightmost
    // point, goes round by growing y first and ends exactly where it began, without needing the
    // closed flag.
    PathBuilder& Circle(double x, double y, double radius) {
        const double c = radius * kCircleControl;
        return Move(x + radius, y)
            .Curve(x + radius, y + c, x + c, y + radius, x, y + radius)
            .Curve(x - c, y + radius, x - radius, y + c, x - radius, y)
            .Curve(x - radius, y - c, x - c, y - radius, x, y - radius)
            .Curve(x + c, y - radius, x + radius, y - c, x + radius, y);
    }

    // The record with the operation and flags, its subpath flag, bounds (whole pixels, rounded
    // down) and hint as the driver writes them.
    ByteVector Record(std::uint8_t operation) const {
        // The body is built first because the header ahead of it holds its length, its bounds and
        // a hint from its segment counts.
        Builder body;
        std::uint32_t lines = 0, curves = 0;
        // Starts at the opposite extremes so that the first point replaces all four values. The
        // builder therefore needs at least one Move before Record gives meaningful bounds.
        Fix low{INT32_MAX, INT32_MAX}, high{INT32_MIN, INT32_MIN};
        // Every point written also widens the bounds, curve control points included, so the box is
        // that of the control points and may be larger than the curve itself.
        const auto take = [&](const Fix& point) {
            low = {std::min(low.x, point.x), std::min(low.y, point.y)};
            high = {std::max(high.x, point.x), std::max(high.y, point.y)};
            body.S32s({point.x, point.y});
        };
        for (const Subpath& subpath : subpaths_) {
            // The count covers the segments only; the start point follows it and is not counted.
            body.U32(static_cast<std::uint32_t>(subpath.segments.size()));
            take(subpath.start);
            for (const Segment& segment : subpath.segments) {
                body.U32(segment.kind);
                for (const Fix& point : segment.points)
                    take(point);
                ++(segment.kind == 0 ? lines : curves);
            }
        }
        const auto subpaths = static_cast<std::uint32_t>(subpaths_.size());
        // One subpath of 3 lines gives 3 * 3 + 3 = 12. Two subpaths of 3 lines each give 18 + 3 +
        // 3 + 1 = 25, and a circle of 4 curves gives 28 + 3 = 31.
        const std::uint32_t hint = 3 * lines + 7 * curves + 3 * (subpaths - 1) + 3 + (subpaths > 1 ? 1 : 0);
        // A single curve makes the whole record a curve record, 0x11, even if the other segments
        // are lines. The shift by 4 drops the fraction and rounds towards minus infinity, so 88
        // becomes pixel 5 and -8 becomes -1.
        return Builder()
            .U8s({curves != 0 ? 0x11u : 0x12u, 0, operation | (subpaths > 1 ? 0x10u : 0u), 0})
            .U32(static_cast<std::uint32_t>(28 + body.bytes.size()))
            .Box(low.x >> 4, low.y >> 4, high.x >> 4, high.y >> 4)
            .U32(hint)
            .Raw(body.bytes)
            .bytes;
    }

private:
    struct Fix {
        std::int32_t x, y;
    };
    // Kind 0 is a line with its end point; kind 1 is a curve with two control points and its end
    // point. Each starts where the one before it ended, or at the subpath's start.
    struct Segment {
        std::uint32_t kind;
        std::vector<Fix> points;
    };
    struct Subpath {
        Fix start;
        std::vector<Segment> segments;
    };
    // Rounds to the nearest sixteenth instead of truncating, which matters for the circle's
    // control points as they rarely fall on one.
    static Fix Point(double x, double y) {
        return {static_cast<std::int32_t>(std::lround(x * kFixOne)),
                static_cast<std::int32_t>(std::lround(y * kFixOne))};
    }
    std::vector<Subpath> subpaths_;
};

// The same record carries width, dash mask and unit, so setting a width with the defaults also
// makes the line solid. The dash offset has a record of its own.
ByteVector LineWidth(std::uint16_t width, std::uint32_t mask = kSolidLine, std::uint8_t unit = 1) {
    return Builder().U8s({0x33, unit}).U16(width).U32(mask).bytes;
}
ByteVector DashOffset(std::uint8_t offset) { return {0x34, offset, 0, 0}; }
ByteVector LineCap(std::uint8_t cap) { return {0x35, cap, 0, 0}; }
ByteVector LineJoin(std::uint8_t join, std::uint32_t limit) {
    return Builder().U8s({0x36, join, 0, 0}).U32(limit).bytes;
}
// Colours go in as red, green, blue here, unlike the pixels of ColourPattern, which are blue
// first.
ByteVector PenColours(Colour foreground, Colour background, Colour pen) {
    return Builder()
        .U8s({0x30, 16, 0x19, 0, foreground.red, foreground.green, foreground.blue})
        .U8s({background.red, background.green, background.blue, pen.red, pen.green, pen.blue})
        .Pad()
        .bytes;
}

// A 16 x 16 pattern of 24 bits: red columns at even x, blue at odd.
ByteVector ColourPattern() {
    constexpr unsigned kSide = 16;
    Builder pattern;
    pattern.U8s({0x40, 0x81, kSide, 1}).U16(kSide * kSide * 3);
    // The side is even, so the parity of the running index is that of the column: pixel 16, the
    // first of row 1, is red like pixel 0. An odd side would give a chequerboard instead of
    // columns.
    for (unsigned pixel = 0; pixel < kSide * kSide; ++pixel)
        pixel % 2 == 0 ? pattern.U8s({0, 0, 0xFF}) : pattern.U8s({0xFF, 0, 0});
    return pattern.Pad().bytes;
}

// Wraps the records in a page of the given size and requires the job to decode without error
// before its first page is drawn.
Raster Replay(std::uint32_t width, std::uint32_t height, const ByteVector& records) {
    const DecodedJob job =
        DecodeDisplayList(Join({PageBeginRecord(width, height), records, PageEndRecord()}));
    CheckOk(job);
    return ReplayPage(job.pages.at(0));
}

// Compares exactly, so a colour that is off by one becomes '?' and cannot pass for the expected
// letter.
char Letter(Rgb colour) {
    if (colour == kWhite)
        return '.';
    if (colour == kBlack)
        return '#';
    if (colour == Rgb{0xFF, 0, 0})
        return 'r';
    if (colour == Rgb{0, 0, 0xFF})
        return 'b';
    return '?';
}

// The raster a letter a pixel: '.' white, '#' black, 'r' red, 'b' blue, '?' another colour.
std::vector<std::string> Drawn(const Raster& raster) {
    std::vector<std::string> rows;
    for (std::uint32_t y = 0; y < raster.height; ++y) {
        std::string& row = rows.emplace_back();
        for (std::uint32_t x = 0; x < raster.width; ++x)
            row += Letter(raster.At(x, y));
    }
    return rows;
}

// Each row starts on a new line, so a failed comparison prints both pictures as blocks that can be
// read one above the other.
std::string Shown(const std::vector<std::string>& rows) {
    std::string shown;
    for (const std::string& row : rows)
        shown += "\n" + row;
    return shown;
}

// The picture also sets the page size: its first row gives the width and its row count the height,
// so all rows must be equally long.
struct PictureCase {
    const char* name;
    ByteVector records;
    std::vector<std::string> picture;
};

void CheckPictures(std::span<const PictureCase> cases) {
    for (const PictureCase& test : cases) {
        CAPTURE(test.name);
        const auto width = static_cast<std::uint32_t>(test.picture.at(0).size());
        const auto height = static_cast<std::uint32_t>(test.picture.size());
        // Black is set ahead of the case's records, so a case that needs other colours sets them
        // itself and overrides this.
        const Raster raster = Replay(width, height, Join({Colours(kInkBlack), test.records}));
        CHECK(raster.notReplayed.empty());
        CHECK(Shown(Drawn(raster)) == Shown(test.picture));
    }
}

TEST_CASE("a fill covers the pixels whose centres lie inside it, on left and top edges too") {
    // Two 4-pixel squares, both running clockwise on the page, overlap from (2, 2) to (4, 4).
    // There the winding number is 2: even, so outside by the alternate rule, but not zero, so
    // inside by the winding rule. Neither has a line back to its start; a fill closes them.
    const PathBuilder sameWay =
        PathBuilder().Move(0, 0).Line(4, 0).Line(4, 4).Line(0, 4).Move(2, 2).Line(6, 2).Line(6, 6).Line(2, 6);
    // A pixel's centre is at its whole coordinates. An edge from 1 to 5 therefore covers columns 1
    // to 4, the right edge being outside, and one from 5.5 to 7.5 covers columns 6 and 7.
    const PictureCase cases[] = {
        {"whole and half pixels",
         PathBuilder()
             .Move(1, 1)
             .Line(5, 1)
             .Line(5, 4)
             .Line(1, 4)
             .Move(5.5, 1)
             .Line(7.5, 1)
             .Line(7.5, 3)
             .Line(5.5, 3)
             .Record(kAlternateFill),
         {"........", ".####.##", ".####.##", ".####...", "........"}},
        {"a slanted edge",
         PathBuilder().Move(0, 0).Line(6, 0).Line(0, 6).Record(kWindingFill),
         {"######", "#####.", "####..", "###...", "##....", "#....."}},
        {"alternate: the overlap of two figures running the same way is outside",
         sameWay.Record(kAlternateFill),
         {"####..", "####..", "##..##", "##..##", "..####", "..####"}},
        {"winding: it is inside",
         sameWay.Record(kWindingFill),
         {"####..", "####..", "######", "######", "..####", "..####"}},
    };
    CheckPictures(cases);
}

TEST_CASE("curves are flattened to within a pixel of the curve") {
    constexpr double kCentre = 10, kRadius = 8;
    for (const std::uint8_t operation : {kAlternateFill, kStroke}) {
        CAPTURE(operation);
        const Raster raster = Replay(
            20, 20,
            Join({Colours(kInkBlack), PathBuilder().Circle(kCentre, kCentre, kRadius).Record(operation)}));
        CHECK(raster.notReplayed.empty());
        // None of the distance checks requires a black pixel of the stroke, so an empty page would
        // pass them; this count catches that. The circumference is about 50, but diagonal steps
        // need fewer pixels, about 45.
        int painted = 0;
        for (std::uint32_t y = 0; y < raster.height; ++y) {
            for (std::uint32_t x = 0; x < raster.width; ++x) {
                const double distance = std::hypot(x - kCentre, y - kCentre);
                const bool black = raster.At(x, y) == kBlack;
                painted += black;
                CAPTURE(x);
                CAPTURE(y);
                // Pixels between 7 and 9 from the centre may be either colour, which is the
                // tolerance of one pixel. Beyond 9 nothing is painted, and within 7 the fill is
                // solid and the stroke empty.
                if (distance > kRadius + 1 || (operation == kStroke && distance < kRadius - 1))
                    CHECK_FALSE(black);
                else if (operation == kAlternateFill && distance < kRadius - 1)
                    CHECK(black);
            }
        }
        // The stroke is a closed ring of about the circumference.
        if (operation == kStroke)
            CHECK(painted >= 44);
    }
}

TEST_CASE("a line of width 1 leaves out its last pixel unless its figure is closed") {
    // The open figure loses only (6, 3): its corner (6, 1) is still drawn, as the start of the
    // second segment. The closed flag adds the side from (1, 3) back to (1, 1), which no Line
    // gives.
    const PictureCase cases[] = {
        {"open",
         PathBuilder().Move(1, 1).Line(6, 1).Line(6, 3).Record(kStroke),
         {"........", ".######.", "......#.", "........"}},
        {"steep",
         PathBuilder().Move(1, 0).Line(3, 3).Record(kStroke),
         {".#......", "..#.....", "..#.....", "........"}},
        {"closed",
         PathBuilder().Move(1, 1).Line(6, 1).Line(6, 3).Line(1, 3).Record(kStroke | kClosed),
         {"........", ".######.", ".#....#.", ".######."}},
    };
    CheckPictures(cases);
}

TEST_CASE("a dash steps through the mask from bit 31, a bit for each unit of pixels, from the offset") {
    // Longer than the 32 bits of the mask, so at unit 1 the dash has to wrap round to bit 31. With
    // 24 set bits and offset 4, it draws 20 pixels, skips 8, then draws 12 from the start of the
    // mask.
    const ByteVector line = PathBuilder().Move(0, 0).Line(40, 0).Record(kStroke);
    const PictureCase cases[] = {
        {"unit 1", Join({LineWidth(1, 0xF0F0F0F0), line}), {"####....####....####....####....####...."}},
        {"unit 2", Join({LineWidth(1, 0xF0F0F0F0, 2), line}), {"########........########........########"}},
        {"offset 4",
         Join({LineWidth(1, 0xFFFFFF00), DashOffset(4), line}),
         {"####################........############"}},
        {"a wide dash has its caps at each dash",
         Join({LineWidth(3, 0xF0F0F0F0, 2), LineCap(kCapFlat),
               PathBuilder().Move(0, 2).Line(32, 2).Record(kStroke)}),
         {"................................", "########........########........",
          "########........########........", "########........########........",
          "................................"}},
    };
    CheckPictures(cases);
}

TEST_CASE("a wide line ends in its caps") {
    const ByteVector line = PathBuilder().Move(4, 4).Line(10, 4).Record(kStroke);
    const std::string empty(16, '.');
    // Width 5 reaches 2.5 to each side of y = 4, rows 2 to 6. A flat cap keeps columns 4 to 9; a
    // square one adds 2.5 at both ends, from 1.5 to 12.5, so columns 2 to 12.
    const std::string flat = "....######......", square = "..###########...";
    // Two rows from the axis the round cap reaches sqrt(2.5² - 2²) = 1.5 past the end, so columns
    // 3 to 11. One row away it reaches 2.29, which covers the same columns as the square cap.
    const std::string roundEdge = "...#########....";
    const PictureCase cases[] = {
        {"flat",
         Join({LineWidth(5), LineCap(kCapFlat), line}),
         {empty, empty, flat, flat, flat, flat, flat, empty, empty}},
        {"square",
         Join({LineWidth(5), LineCap(kCapSquare), line}),
         {empty, empty, square, square, square, square, square, empty, empty}},
        {"round",
         Join({LineWidth(5), LineCap(kCapRound), line}),
         {empty, empty, roundEdge, square, square, square, roundEdge, empty, empty}},
    };
    CheckPictures(cases);
}

TEST_CASE("a wide line's corner takes its join, a miter only within the miter limit") {
    // A corner of width 8 whose outer edges meet at (12, 12), the tip's pixel (11, 11).
    const ByteVector corner = PathBuilder().Move(2, 8).Line(8, 8).Line(8, 2).Record(kStroke);
    const struct {
        const char* name;
        std::uint8_t join;
        std::uint32_t limit;
        // All three pixels lie outside both segments, so only the join can paint them. From (8, 8)
        // to (10, 10) is 2.83, within the round join's radius of 4, while (11, 11) is 4.24 away.
        // The bevel runs along x + y = 20, so (9, 9) is inside and (10, 10) falls on its excluded
        // edge.
        bool tip, round, bevel;  // (11, 11) at the miter's tip, (10, 10) inside a round join, (9, 9)
    } cases[] = {
        {"miter", kJoinMiter, kMiterTen, true, true, true},
        {"miter beyond its limit", kJoinMiter, kMiterOne, false, false, true},
        {"bevel", kJoinBevel, kMiterTen, false, false, true},
        {"round", kJoinRound, kMiterTen, false, true, true},
    };
    for (const auto& test : cases) {
        CAPTURE(test.name);
        const Raster raster = Replay(16, 16,
                                     Join({Colours(kInkBlack), LineWidth(8), LineCap(kCapFlat),
                                           LineJoin(test.join, test.limit), corner}));
        CHECK((raster.At(11, 11) == kBlack) == test.tip);
        CHECK((raster.At(10, 10) == kBlack) == test.round);
        CHECK((raster.At(9, 9) == kBlack) == test.bevel);
        // The segments themselves, and nothing beyond the outer edges.
        CHECK(raster.At(2, 11) == kBlack);
        CHECK(raster.At(11, 2) == kBlack);
        CHECK(raster.At(12, 12) == kWhite);
    }
}

TEST_CASE(
    "a path fills with the brush, 1- and 24-bit patterns too; a stroke and fill outlines in the pen colour") {
    // The outline is drawn over the fill and closes the figure without the closed flag, hence the
    // blue left side. In the pattern cases 0xAA sets the even columns and leaves red in the
    // others, and the 24-bit fill starts blue at column 1 because the pattern counts from the
    // page's edge, not the path's.
    const PictureCase cases[] = {
        {"pen colour",
         Join({PenColours(kInkRed, {0xFF, 0xFF, 0xFF}, kInkBlue),
               PathBuilder().Move(1, 1).Line(6, 1).Line(6, 4).Line(1, 4).Record(kStrokeAndFill)}),
         {"........", ".bbbbbb.", ".brrrrb.", ".brrrrb.", ".bbbbbb.", "........"}},
        {"a patterned, transparent fill paints only the pattern's set bits",
         Join({Colours(kInkRed), Fill(0, 0, 8, 1), Colours(kInkBlack, {0xFF, 0xFF, 0xFF}), FillKind(1),
               OneBitBrush(16, ByteVector(32, 0xAA)),
               PathBuilder().Move(0, 0).Line(8, 0).Line(8, 1).Line(0, 1).Record(kAlternateFill)}),
         {"#r#r#r#r"}},
        {"a 24-bit pattern, blue green red a pixel, anchored at the page's top left",
         Join({ColourPattern(),
               PathBuilder().Move(1, 0).Line(5, 0).Line(5, 1).Line(1, 1).Record(kAlternateFill)}),
         {".brbr..."}},
    };
    CheckPictures(cases);
}

TEST_CASE("a clip path clips every later drawing to its fill until a clip rectangle or clip off") {
    // One row of clear bits, which are drawn black; the clip path cuts it to columns 0 to 5 in row
    // 2.
    const ByteVector oneBitRow =
        Image({.depthCode = 0, .left = 0, .top = 2, .width = 8, .height = 1, .pixelWidth = 8, .rows = 1},
              {0x00, 0, 0, 0});
    // The first clip rectangle is a single pixel, so the triangle shows only if the clip path
    // replaces it instead of intersecting it. The red fill then keeps to the 2 x 2 rectangle at
    // the bottom right, outside the triangle, and the blue pixel at the top right lies outside
    // that rectangle, so it needs the clip to be off.
    const PictureCase cases[] = {
        {"fills, paths and images",
         Join({Clip(0, 0, 1, 1), PathBuilder().Move(0, 0).Line(8, 0).Line(0, 8).Record(kClipPath),
               Fill(0, 0, 8, 2), oneBitRow,
               PathBuilder().Move(0, 3).Line(8, 3).Line(8, 8).Line(0, 8).Record(kWindingFill),
               Clip(6, 6, 8, 8), Colours(kInkRed), Fill(0, 0, 8, 8), ClipOff(), Colours(kInkBlue),
               Fill(7, 0, 8, 1)}),
         {"#######b", "#######.", "######..", "#####...", "####....", "###.....", "##....rr", "#.....rr"}},
    };
    CheckPictures(cases);
}

TEST_CASE("a path record whose subpaths do not fit it is not replayed") {
    // After the hint of 12 the body announces 3 segments but ends with the start point, so the
    // segments would have to be read from beyond the record.
    const ByteVector overrun =
        Builder().U8s({0x12, 0, 1, 0}).U32(44).Box(1, 1, 3, 3).U32s({12, 3, 0, 16}).bytes;
    const DecodedJob job =
        DecodeDisplayList(Join({PageBeginRecord(4, 4), Colours(kInkBlack), overrun, PageEndRecord()}));
    const Raster raster = ReplayPage(job.pages.at(0));
    // The path is record 2, after the page begin and the colours. The page is still returned, and
    // it stays white because no part of the path is drawn.
    CHECK(raster.notReplayed == std::vector<std::size_t>{2});
    CHECK(Shown(Drawn(raster)) == Shown({"....", "....", "....", "...."}));
}

}  // namespace
}  // namespace test::decoder
