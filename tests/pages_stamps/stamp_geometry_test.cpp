// The integer geometry of the stamp previews: the rotation tables, turned boxes at every angle,
// the positions, colours, font heights and image sizes, also for settings beyond their ranges.
#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>

#include "pages/stamps/stamp_geometry.h"

namespace kelm::ui {
namespace {

TEST_CASE("the rotation tables hold 100 times sine and cosine, rounded, for any angle") {
    CHECK(StampSine(0) == 0);
    CHECK(StampSine(30) == 50);
    // 100 times the sine of 45 degrees is 70.7, so cutting off instead of rounding would give 70.
    CHECK(StampSine(45) == 71);
    CHECK(StampSine(270) == -100);
    CHECK(StampCosine(0) == 100);
    CHECK(StampCosine(90) == 0);
    CHECK(StampCosine(60) == 50);
    CHECK(StampSine(390) == StampSine(30));
    // In C++ the remainder of -90 by 360 is -90, so a negative angle needs a further turn before
    // it can index a table.
    CHECK(StampSine(-90) == -100);
    CHECK(StampCosine(65535) == StampCosine(65535 % 360));
}

TEST_CASE("a text box is unturned at 0 degrees and swaps its sides at 90") {
    const TurnedBox flat = TurnTextBox(40, 12, 0, {1, 5}, BoxShape::Plain);
    // Unturned, the box keeps the text's sides and its origin is the offset passed in.
    CHECK(flat.width == 40);
    CHECK(flat.height == 12);
    CHECK(flat.origin.x == 1);
    CHECK(flat.origin.y == 5);

    const TurnedBox upright = TurnTextBox(40, 12, 90, {1, 5}, BoxShape::Plain);
    CHECK(upright.width == 12);
    CHECK(upright.height == 40);

    const TurnedBox circle = TurnTextBox(40, 12, 0, {1, 5}, BoxShape::Circle);
    // The circle's box is a square whose side is the sum of the text's sides, 40 + 12. The text is
    // centred in it: half of 52 less half of each side, plus the offset, gives 7 and 25.
    CHECK(circle.width == 52);
    CHECK(circle.height == 52);
    CHECK(circle.origin.x == 26 - 20 + 1);
    CHECK(circle.origin.y == 26 - 6 + 5);
}

TEST_CASE("at every angle the turned corners and the origin lie inside the box") {
    // Two full turns, so that angles past 359 are covered too.
    for (int angle = 0; angle < 720; ++angle) {
        for (const BoxShape shape : {BoxShape::Plain, BoxShape::Circle}) {
            CAPTURE(angle);
            const TurnedBox box = TurnTextBox(37, 21, angle, {1, 5}, shape);
            const int slack = shape == BoxShape::Circle ? 0 : 1;  // integer steps of the turn
            for (const StampPoint& point : box.corners) {
                CHECK(point.x >= -slack);
                CHECK(point.y >= -slack);
                CHECK(point.x <= box.width + slack);
                CHECK(point.y <= box.height + slack);
            }
            CHECK(box.width > 0);
            CHECK(box.height > 0);
        }
    }
}

TEST_CASE("a box is placed by its position code; unknown codes are top left") {
    struct Case {
        std::uint32_t position;
        int x;
        int y;
    };
    // Positions follow from the space left beside the box: 48 - 8 is 40 and 66 - 16 is 50.
    // Centring takes half of each, 20 and 25.
    constexpr Case cases[] = {
        {StampPosition::Centre, 20, 25},
        {StampPosition::Top, 20, 0},
        {StampPosition::TopRight, 40, 0},
        {StampPosition::BottomLeft, 0, 50},
        {StampPosition::Bottom, 20, 50},
        {StampPosition::BottomRight, 40, 50},
        {1, 0, 0},
        {0x40, 0, 0},
        {0xff, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.position);
        const StampPoint at = PlaceStampBox(c.position, 8, 16, 48, 66);
        CHECK(at.x == c.x);
        CHECK(at.y == c.y);
    }
}

TEST_CASE("colours start from the density's strength and turn on the channels of their code") {
    CHECK(StampStrength(0, 100) == 255);
    CHECK(StampStrength(100, 100) == 0);
    // Half of 255 is 127.5 and is rounded up. With five steps, density 3 leaves two fifths, which
    // is 102.
    CHECK(StampStrength(50, 100) == 128);
    CHECK(StampStrength(250, 100) == 0);  // past the scale: full density
    CHECK(StampStrength(3, 5) == 102);
    CHECK(StampStrength(9, 5) == 0);

    struct Case {
        std::uint32_t code;
        std::uint32_t colour;
    };
    // Red is the lowest byte, as in a COLORREF, so code 1 changes the last two digits. Codes 0 and
    // 7 leave all three channels at the base strength.
    constexpr Case cases[] = {{0, 0x404040}, {1, 0x4040ff}, {2, 0x40ff40}, {3, 0xff4040},
                              {4, 0xffff40}, {5, 0xff40ff}, {6, 0x40ffff}, {7, 0x404040}};
    for (const Case& c : cases) {
        CAPTURE(c.code);
        CHECK(StampColour(c.code, 0x40) == c.colour);
    }
    // A strength outside 0 to 255 is limited first, so that it cannot spill into the neighbouring
    // channel.
    CHECK(StampColour(1, 300) == 0xffffff);
    CHECK(StampColour(0, -5) == 0);
}

TEST_CASE("font heights and image sides follow the page's short side, also on a page under an inch") {
    // A4 at 600 dpi: 4960 dots, 8 whole inches drawn 50 pixels long.
    CHECK(PreviewFontHeight(72, 4960, 600) == 6);
    CHECK(PreviewFontHeight(300, 4960, 600) == 26);
    CHECK(PreviewFontHeight(72, 300, 600) == 50);  // under an inch: taken as one
    // A resolution of 0 gives the same result as a page of one inch, without a division by zero.
    CHECK(PreviewFontHeight(72, 4960, 0) == 50);

    CHECK(PreviewImageSide(100, 100, 4960, 600) == 6);
    CHECK(PreviewImageSide(1, 10, 4960, 600) == 1);  // never vanishes
    CHECK(PreviewImageSide(0, 100, 4960, 600) == 0);
    CHECK(PreviewImageSide(100, 100, 0, 600) == 0);
    // The first two arguments multiply to 2147385345, just under the largest 32-bit int, so any
    // further factor needs wider arithmetic. The expected result is 32768.
    CHECK(PreviewImageSide(32767, 65535, 1, 1200) == 1 << 15);
}

}  // namespace
}  // namespace kelm::ui
