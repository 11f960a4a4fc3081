/*
 * Works out in integers how a stamp is turned, placed, coloured and scaled for a small preview.
 * Turning rests on sine and cosine tables in hundredths, built once and shared by the text-box
 * code and the two public lookups. The remaining functions are independent and keep no state.
 * Divisions drop the fraction unless a half is added first, so the order of multiplying and
 * dividing affects the results.
 */
#include "pages/stamps/stamp_geometry.h"

#include <algorithm>
#include <cmath>

namespace kelm::ui {
namespace {

constexpr int kFullCircle = 360;
constexpr int kTableScale = 100;
constexpr int kCircleMargin = 12;
// The page's short side is drawn this many pixels long.
constexpr int kPreviewShortSide = 50;
constexpr int kPointsPerInch = 72;
constexpr int kImagePixelsPerInch = 100;
constexpr int kFullStrength = 255;

struct RotationTables {
    std::array<std::int16_t, kFullCircle> sine{};
    std::array<std::int16_t, kFullCircle> cosine{};
};

// The tables are built at the first call and are constant afterwards. Rounding matters: a sine of
// 30 degrees computed as a hair under 0.5 must still give 50, where truncation would give 49.
const RotationTables& Tables() {
    static const RotationTables tables = [] {
        RotationTables made;
        const double radiansPerDegree = std::acos(-1.0) / 180.0;
        for (int degree = 0; degree < kFullCircle; ++degree) {
            made.sine[degree] =
                static_cast<std::int16_t>(std::lround(kTableScale * std::sin(degree * radiansPerDegree)));
            made.cosine[degree] =
                static_cast<std::int16_t>(std::lround(kTableScale * std::cos(degree * radiansPerDegree)));
        }
        return made;
    }();
    return tables;
}

// The remainder of a negative number is negative in C++, hence the second step: -90 becomes 270,
// and 360 becomes 0. The result is always a valid table index.
int Degree(int degrees) { return ((degrees % kFullCircle) + kFullCircle) % kFullCircle; }

// Multiplies before dividing by the table scale, to keep precision. With sine 100 and cosine 0,
// the point (100, 0) about (0, 0) goes to (0, 100).
StampPoint Turn(StampPoint point, StampPoint centre, int sine, int cosine) {
    const int x = point.x - centre.x;
    const int y = point.y - centre.y;
    return {(x * cosine - y * sine) / kTableScale + centre.x,
            (x * sine + y * cosine) / kTableScale + centre.y};
}

}  // namespace

int StampSine(int degrees) { return Tables().sine[Degree(degrees)]; }
int StampCosine(int degrees) { return Tables().cosine[Degree(degrees)]; }

// The angle is negated, so with y growing downwards a positive angle turns the text anticlockwise.
// A plain box of 100 by 20 at 90 degrees uses table entry 270; its corners span x 0 to 20 and y
// -100 to 0, and shifting them by 100 gives a box 20 wide and 100 high.
TurnedBox TurnTextBox(int cx, int cy, int angle, StampPoint origin, BoxShape shape) {
    const int turn = Degree(kFullCircle - Degree(angle));
    const int sine = StampSine(turn);
    const int cosine = StampCosine(turn);
    TurnedBox box;
    if (shape == BoxShape::Circle) {
        // The square's size does not depend on the angle. Text of 100 by 20 gets a side of 112 and
        // starts at (6, 46), centred on (56, 56), so no shift is needed after turning.
        const int side = std::max(cx, cy) + kCircleMargin;
        const StampPoint centre{side / 2, side / 2};
        const int x0 = side / 2 - cx / 2;
        const int y0 = side / 2 - cy / 2;
        const std::array<StampPoint, 4> corners{{{x0, y0}, {x0, y0 + cy}, {x0 + cx, y0 + cy}, {x0 + cx, y0}}};
        for (std::size_t corner = 0; corner < corners.size(); ++corner)
            box.corners[corner] = Turn(corners[corner], centre, sine, cosine);
        box.origin = Turn({x0 + origin.x, y0 + origin.y}, centre, sine, cosine);
        box.width = side;
        box.height = side;
        return box;
    }
    const std::array<StampPoint, 4> corners{{{0, 0}, {0, cy}, {cx, cy}, {cx, 0}}};
    for (std::size_t corner = 0; corner < corners.size(); ++corner)
        box.corners[corner] = Turn(corners[corner], {}, sine, cosine);
    box.origin = Turn(origin, {}, sine, cosine);
    // The text origin takes part in the bounds along with the corners, so it too ends up at
    // coordinates of 0 or more.
    int left = box.origin.x;
    int top = box.origin.y;
    for (const StampPoint& corner : box.corners) {
        left = std::min(left, corner.x);
        top = std::min(top, corner.y);
    }
    auto shift = [left, top](StampPoint& point) {
        point.x -= left;
        point.y -= top;
    };
    for (StampPoint& corner : box.corners)
        shift(corner);
    shift(box.origin);
    // The smallest coordinates are now 0, so the largest ones are the extent.
    for (const StampPoint& corner : box.corners) {
        box.width = std::max(box.width, corner.x);
        box.height = std::max(box.height, corner.y);
    }
    box.width = std::max(box.width, box.origin.x);
    box.height = std::max(box.height, box.origin.y);
    return box;
}

// A box larger than the area is not clamped: centring a width of 50 in 35 gives 17 - 25 = -8. Any
// position not listed goes to the top left.
StampPoint PlaceStampBox(std::uint32_t position, int width, int height, int areaWidth, int areaHeight) {
    const int centreX = areaWidth / 2 - width / 2;
    switch (position) {
        case StampPosition::Centre:
            return {centreX, areaHeight / 2 - height / 2};
        case StampPosition::Top:
            return {centreX, 0};
        case StampPosition::TopRight:
            return {areaWidth - width, 0};
        case StampPosition::BottomLeft:
            return {0, areaHeight - height};
        case StampPosition::Bottom:
            return {centreX, areaHeight - height};
        case StampPosition::BottomRight:
            return {areaWidth - width, areaHeight - height};
        default:
            return {0, 0};
    }
}

// `base` is the level of the channels the code leaves off, so raising it pales the colour. Code 1
// with base 128 gives red 255, green 128 and blue 128; a code outside 1 to 6 gives a grey. Red
// sits in the low byte, as in a COLORREF.
std::uint32_t StampColour(std::uint32_t code, int base) {
    const auto level = static_cast<std::uint32_t>(std::clamp(base, 0, kFullStrength));
    std::uint32_t red = level;
    std::uint32_t green = level;
    std::uint32_t blue = level;
    const bool redOn = code == 1 || code == 5 || code == 6;
    const bool greenOn = code == 2 || code == 4 || code == 6;
    const bool blueOn = code == 3 || code == 4 || code == 5;
    if (redOn)
        red = kFullStrength;
    if (greenOn)
        green = kFullStrength;
    if (blueOn)
        blue = kFullStrength;
    return red | (green << 8) | (blue << 16);
}

// `levels` must be positive, as it is the divisor. Density 3 of 10 keeps 7 levels: (255 * 7 + 5) /
// 10 = 179. A density beyond `levels` counts as `levels` and gives 0.
int StampStrength(std::uint32_t density, int levels) {
    const int kept =
        levels - static_cast<int>(std::min<std::uint32_t>(density, static_cast<std::uint32_t>(levels)));
    return (kFullStrength * kept + levels / 2) / levels;  // rounded as MulDiv rounds
}

int PreviewFontHeight(std::uint32_t points, std::uint32_t shortSideDots, std::uint32_t dotsPerInch) {
    // Whole inches, at least 1, so the division below cannot be by zero: 4960 dots at 600 per inch
    // count as 8. A text of 36 points then gives 25 pixels, and 25 / 8 = 3.
    const std::uint32_t inches =
        dotsPerInch != 0 ? std::max<std::uint32_t>(shortSideDots / dotsPerInch, 1) : 1;
    const std::int64_t pixels =
        (std::int64_t{points} * kPreviewShortSide + kPointsPerInch / 2) / kPointsPerInch;
    return static_cast<int>(pixels / inches);
}

int PreviewImageSide(int pixels, std::uint32_t percent, std::uint32_t shortSideDots,
                     std::uint32_t dotsPerInch) {
    if (pixels <= 0 || shortSideDots == 0)
        return 0;
    const std::int64_t scaled = std::int64_t{pixels} * percent / 100;
    // The resolution counts in whole multiples of 100. For 300 pixels at 50 percent and 600 dots
    // per inch this is 150 * 6 = 900 dots, which on a short side of 4960 dots become 900 * 50 /
    // 4960 = 9 pixels.
    const std::int64_t dots = scaled * (dotsPerInch / kImagePixelsPerInch);
    const std::int64_t side = dots * kPreviewShortSide / shortSideDots;
    // An image that exists keeps at least one pixel, so 0 is returned only for the missing sizes
    // refused above.
    return static_cast<int>(std::clamp<std::int64_t>(side, 1, 1 << 15));
}

}  // namespace kelm::ui
