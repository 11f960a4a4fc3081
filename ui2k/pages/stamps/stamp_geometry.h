// The integer geometry of the stamp and copy-guard previews: the rotation tables, the turned box
// of a text, where a box stands on the page, and the preview's colours and font heights.
#pragma once

#include <array>
#include <cstdint>

namespace kelm::ui {

struct StampPoint {
    int x = 0;
    int y = 0;
};

// 100 x sine and 100 x cosine of a whole number of degrees, rounded to the nearest integer; any
// angle is taken modulo 360.
int StampSine(int degrees);
int StampCosine(int degrees);

// A text box turned by an angle: its size, its four corners and the text origin inside it.
struct TurnedBox {
    int width = 0;
    int height = 0;
    std::array<StampPoint, 4> corners{};
    StampPoint origin{};
};

enum class BoxShape { Plain, Circle };

// The box of a text of extent cx x cy turned by `angle` degrees counter-clockwise. A plain box
// turns about its top-left corner and is shifted so that nothing lies left of or above 0; a
// circle's square of side max(cx, cy) + 12 turns about its centre.
TurnedBox TurnTextBox(int cx, int cy, int angle, StampPoint origin, BoxShape shape);

// Codes of the stamp position; every other code is top left.
namespace StampPosition {
enum : std::uint32_t {
    Centre = 0,
    Top = 2,
    TopRight = 4,
    BottomLeft = 8,
    Bottom = 0x10,
    BottomRight = 0x20,
};
}

// Where a box of `width` x `height` stands on a drawing of `areaWidth` x `areaHeight`.
StampPoint PlaceStampBox(std::uint32_t position, int width, int height, int areaWidth, int areaHeight);

// The colour of a stamp: red, green and blue at `base`, then the channels of `code` (1 red, 2
// green, 3 blue, 4 cyan, 5 magenta, 6 yellow) at full strength. Bytes in GDI order (0x00bbggrr).
std::uint32_t StampColour(std::uint32_t code, int base);
// The strength base for a density of `density` out of `levels`: 255 at 0, 0 at full density;
// densities past the scale count as full.
int StampStrength(std::uint32_t density, int levels);

// The height in preview pixels of a font of `points`, on a page whose short side of
// `shortSideDots` at `dotsPerInch` is drawn 50 pixels long; a page under an inch counts as one.
int PreviewFontHeight(std::uint32_t points, std::uint32_t shortSideDots, std::uint32_t dotsPerInch);

// The size in preview pixels of an image stamp side of `pixels` at 100 pixels per inch scaled by
// `percent`; at least 1 for a side of at least one pixel, 0 when the page has no size.
int PreviewImageSide(int pixels, std::uint32_t percent, std::uint32_t shortSideDots,
                     std::uint32_t dotsPerInch);

}  // namespace kelm::ui
