// Hatches and 1-bit brushes: a hatch's cell in 4 x 4 blocks, GDI's 8 x 8 pattern in 2 x 2 blocks,
// any other 1-bit size tiled as it is, and 8 x 8 24-bit patterns of two colours; the failures.
#include <doctest/doctest.h>

#include <array>
#include <climits>
#include <functional>
#include <string>

#include "brush_fixture.h"
#include "engine_objects.h"
#include "last_error.h"

using namespace kelm::rendering;
using namespace kelm::test;

namespace {

constexpr std::uint32_t kBlue = 0x0000FF;  // engine form: blue in the low byte
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kWhiteColour = 0xFFFFFF;
constexpr std::uint32_t kBlackColour = 0x000000;

using RowBytes = std::array<std::uint8_t, 4>;

// The four bytes of a row whose pixels `set` picks.
RowBytes RowOf(LONG y, const Realisation& realisation) {
    // Each row of the 32 x 32 1-bit pattern takes 4 bytes with no padding between rows, so row y
    // starts at byte y * 4. Row 16, for example, is bytes 64 to 67.
    RowBytes row{};
    for (std::size_t b = 0; b < row.size(); ++b) {
        row[b] = realisation.pattern[y * 4 + b];
    }
    return row;
}

// A pattern whose index-0 pixels (the ones a 1-bit brush sets) are those `zero` picks.
PatternImage OneBitImage(LONG width, LONG height, std::function<bool(LONG, LONG)> zero) {
    // The picked pixels get index 0, the reverse of what a predicate suggests at first sight. The
    // lambda captures `zero` by value, so the image can be stored and read after this function has
    // returned.
    return {BMF_1BPP, width, height, [=](LONG x, LONG y) { return zero(x, y) ? 0u : 1u; }};
}

// Compares the whole 32 x 32 pattern with a predicate over pattern coordinates, not source
// coordinates, so callers do the tiling or doubling arithmetic themselves. REQUIRE ends the test
// at the first wrong pixel, which keeps one bad tiling from producing up to 1024 failures; the
// captured x and y say where it happened.
void CheckSetPixels(const Realisation& realisation, std::function<bool(LONG, LONG)> expected) {
    for (LONG y = 0; y < 32; ++y) {
        for (LONG x = 0; x < 32; ++x) {
            CAPTURE(x);
            CAPTURE(y);
            REQUIRE(realisation.IsSet(x, y) == expected(x, y));
        }
    }
}

}  // namespace

// Passes no pattern surface, so the style number alone picks the shape. Every style must give the
// same header; just the pixel rows differ.
TEST_CASE("A hatch becomes its 8 x 8 cell in 4 x 4 blocks, coloured by translation entries 1 on 0") {
    struct Case {
        ULONG style;
        // Gives the four bytes expected at pattern row y, 0 to 31. The leftmost pixel is the high
        // bit, so 0xF0 is the left 4-pixel block of a byte and 0x0F the right one.
        std::function<RowBytes(LONG y)> row;
    };
    const Case cases[] = {
        {HS_CROSS,
         [](LONG y) {
             // Row 4 of the cell covers y 16 to 19 and is solid. Elsewhere just column 4 of the
             // cell is set, which is pixels 16 to 19, the high half of byte 2.
             return y >= 16 && y < 20 ? RowBytes{0xFF, 0xFF, 0xFF, 0xFF} : RowBytes{0, 0, 0xF0, 0};
         }},
        {HS_HORIZONTAL,
         [](LONG y) {
             return y >= 16 && y < 20 ? RowBytes{0xFF, 0xFF, 0xFF, 0xFF} : RowBytes{};
         }},
        {HS_VERTICAL,
         [](LONG) {
             // The row number is ignored because each row of a vertical hatch is the same.
             return RowBytes{0, 0, 0xF0, 0};
         }},
        {HS_FDIAGONAL,
         [](LONG y) {
             // The set column equals the cell's row, so the line falls to the right. At y = 13 the
             // column is 3, which gives row[1] = 0x0F, pixels 12 to 15.
             const LONG column = y / 4;  // of the cell
             RowBytes row{};
             row[column / 2] = column % 2 == 0 ? 0xF0 : 0x0F;
             return row;
         }},
        {HS_BDIAGONAL,
         [](LONG y) {
             // Mirrors the other diagonal. At y = 13 the column is 7 - 3 = 4, which gives row[2] =
             // 0xF0, pixels 16 to 19.
             const LONG column = 7 - y / 4;  // of the cell
             RowBytes row{};
             row[column / 2] = column % 2 == 0 ? 0xF0 : 0x0F;
             return row;
         }},
        {HS_DIAGCROSS,
         [](LONG y) {
             const LONG cellRow = y / 4;
             // Folds the lower half of the cell onto the upper, so `left` stays in 0 to 3 and its
             // mirror 7 - left in 4 to 7. Cell row 5 gives left = 2 and 5 on the right: row[1] =
             // 0xF0 and row[2] = 0x0F. The two blocks therefore never fall in the same byte.
             const LONG left = cellRow < 4 ? cellRow : 7 - cellRow;
             RowBytes row{};
             row[left / 2] |= left % 2 == 0 ? 0xF0 : 0x0F;
             row[(7 - left) / 2] |= (7 - left) % 2 == 0 ? 0xF0 : 0x0F;
             return row;
         }},
    };
    BrushFixture fixture;
    // Two different colours, so that a swap of foreground and background shows up in the header
    // checks.
    std::vector<ULONG> table{kBlue, kGreen};
    XLATEOBJ xlate = TableTranslation(table);
    for (const Case& test : cases) {
        CAPTURE(test.style);
        const auto realisation = fixture.Realize(nullptr, &xlate, test.style);
        REQUIRE(realisation);
        // This is 1024 bytes above the 28 that also remain in the other sizes checked here: 156 =
        // 28 + 128 and 3100 = 28 + 3072. A hatch thus takes a larger block than a 1-bit pattern,
        // although both report a depth of 1 and the rows below cover 128 bytes.
        CHECK(realisation->allocation == 1052);
        CHECK(realisation->header.kind == BrushKind::Pattern1Bit);
        CHECK(realisation->header.depth == 1);
        CHECK(realisation->header.size == 32);
        CHECK(realisation->header.foreground == kGreen);
        CHECK(realisation->header.background == kBlue);
        for (LONG y = 0; y < 32; ++y) {
            CAPTURE(y);
            // CHECK rather than REQUIRE, so a wrong shape lists all its bad rows, which makes a
            // shifted or mirrored hatch easy to recognise.
            CHECK(RowOf(y, *realisation) == test.row(y));
        }
    }
}

TEST_CASE("GDI's 8 x 8 1-bit pattern is doubled, and any other size tiled by its own size, top row first") {
    struct Case {
        const char* name;
        PatternImage image;
        // States for a pixel of the 32 x 32 result whether it is set. For the 8 x 8 case one
        // source pixel becomes a 2 x 2 block that recurs every 16 pixels, hence x % 16 < 2; the
        // other sizes use their own width and height as the period.
        std::function<bool(LONG, LONG)> set;
    };
    // The images are lopsided on purpose, so a flipped row order or a wrong period moves a set
    // pixel. 32 is no multiple of 3 or 5, so those tiles are cut off at the right edge: 31 % 3 =
    // 1, and column 31 must be set in the rows where y % 3 is 0.
    const Case cases[] = {
        {"8 x 8, only the top-left pixel of index 0",
         OneBitImage(8, 8, [](LONG x, LONG y) { return x + y == 0; }),
         [](LONG x, LONG y) { return x % 16 < 2 && y % 16 < 2; }},
        {"3 x 3: column 31 takes column 1",
         OneBitImage(3, 3, [](LONG x, LONG y) { return x == 1 && y == 0; }),
         [](LONG x, LONG y) { return x % 3 == 1 && y % 3 == 0; }},
        {"5 x 2, the bottom row", OneBitImage(5, 2, [](LONG x, LONG y) { return y == 1 && x != 4; }),
         [](LONG x, LONG y) { return y % 2 == 1 && x % 5 != 4; }},
        {"16 x 16, the bottom-right pixel",
         OneBitImage(16, 16, [](LONG x, LONG y) { return x == 15 && y == 15; }),
         [](LONG x, LONG y) { return x % 16 == 15 && y % 16 == 15; }},
    };
    BrushFixture fixture;
    for (const Case& test : cases) {
        CAPTURE(std::string(test.name));
        // Both storage orders are held to the same expected pixels, so the realisation has to undo
        // a bottom-up layout and start from the visible top row.
        for (const Direction direction : kDirections) {
            CAPTURE(direction == Direction::TopDown);
            PatternBitmap bitmap(test.image, direction);
            const auto realisation = fixture.Realize(bitmap.get(), nullptr);
            REQUIRE(realisation);
            // 128 bytes of pixels, 32 rows of 4, and 28 more.
            CHECK(realisation->allocation == 156);
            CHECK(realisation->header.kind == BrushKind::Pattern1Bit);
            // Without a translation, the pixels of index 0 are black and those of index 1 white.
            CHECK(realisation->header.foreground == kBlackColour);
            CHECK(realisation->header.background == kWhiteColour);
            CheckSetPixels(*realisation, test.set);

            // Read within its own rows: a byte past them would fault.
            FencedPattern fenced(test.image, direction);
            // The same image from fenced memory must give an equal realisation, so the reads near
            // the edges are tested for their result as well as for their reach.
            const auto fromFenced = fixture.Realize(fenced.get(), nullptr);
            REQUIRE(fromFenced);
            CHECK(*fromFenced == *realisation);
        }
    }
}

// The order is the opposite of a hatch's: with the same table a hatch has entry 1, green, in
// front, and a pattern has entry 0, blue.
TEST_CASE("A 1-bit pattern takes translation entry 0 on entry 1") {
    BrushFixture fixture;
    std::vector<ULONG> table{kBlue, kGreen};
    XLATEOBJ xlate = TableTranslation(table);
    // The predicate picks nothing, so every pixel has index 1. The foreground must still be entry
    // 0: the colours come from the table and not from the indices that occur in the image.
    PatternBitmap bitmap(OneBitImage(8, 8, [](LONG, LONG) { return false; }), Direction::TopDown);
    const auto realisation = fixture.Realize(bitmap.get(), &xlate);
    REQUIRE(realisation);
    CHECK(realisation->header.foreground == kBlue);
    CHECK(realisation->header.background == kGreen);
}

TEST_CASE("An 8 x 8 24-bit pattern of one or two colours becomes a 1-bit brush of them") {
    constexpr std::uint32_t kMaroon = 0x800000;  // 0xRRGGBB, which is also the engine form
    struct Case {
        const char* name;
        std::function<std::uint32_t(LONG, LONG)> value;
        // The foreground is the colour of the top-left pixel in each case here, and the background
        // is the other one. With one colour only, the background is black and every pixel is set.
        std::uint32_t foreground;  // engine form
        std::uint32_t background;
        std::function<bool(LONG, LONG)> isFirst;  // of the source pixel
    };
    const Case cases[] = {
        {"white top row on black", [](LONG, LONG y) { return y == 0 ? 0xFFFFFFu : 0u; }, kWhiteColour,
         kBlackColour, [](LONG, LONG y) { return y == 0; }},
        {"maroon and white columns", [](LONG x, LONG) { return x % 3 == 0 ? kMaroon : 0xFFFFFFu; }, kMaroon,
         kWhiteColour, [](LONG x, LONG) { return x % 3 == 0; }},
        {"one colour only", [](LONG, LONG) { return 0x123456u; }, 0x123456, kBlackColour,
         [](LONG, LONG) { return true; }},
    };
    BrushFixture fixture;
    for (const Case& test : cases) {
        CAPTURE(std::string(test.name));
        const PatternImage image{BMF_24BPP, 8, 8, test.value};
        PatternBitmap topDown(image, Direction::TopDown);
        PatternBitmap bottomUp(image, Direction::BottomUp);
        const auto realisation = fixture.Realize(topDown.get(), nullptr);
        REQUIRE(realisation);
        CHECK(realisation->allocation == 156);
        CHECK(realisation->header.kind == BrushKind::Pattern1Bit);
        CHECK(realisation->header.foreground == test.foreground);
        CHECK(realisation->header.background == test.background);
        // Maps a pattern pixel back to its source: halving undoes the doubling, and % 8 undoes the
        // repeat. x = 18 gives 9 % 8 = 1, so it shows source column 1.
        CheckSetPixels(*realisation, [&](LONG x, LONG y) { return test.isFirst(x / 2 % 8, y / 2 % 8); });
        // The first case depends on the scan order: its bottom row is black and its top row white,
        // so starting from the first stored row of the bottom-up copy would swap the two colours.
        CHECK(fixture.Realize(bottomUp.get(), nullptr) == realisation);
    }
}

TEST_CASE("A 24-bit pattern of three colours, or of two at another size than 8 x 8, stays 24-bit") {
    struct Case {
        PatternImage image;
        Bgr topLeft;
    };
    // One case fails on the number of colours at the right size, the other on the size with just
    // two colours. The expected top-left pixel is in blue, green, red order, so 0xFF0000 becomes
    // {0, 0, 0xFF}.
    const Case cases[] = {
        {{BMF_24BPP, 8, 8, [](LONG x, LONG) { return x < 3   ? 0xFF0000u
                                                     : x < 6 ? 0u
                                                             : 0xFFu; }},
         {0, 0, 0xFF}},
        {{BMF_24BPP, 4, 4, [](LONG x, LONG) { return x < 2 ? 0xFFFFFFu : 0u; }}, {0xFF, 0xFF, 0xFF}},
    };
    BrushFixture fixture;
    for (const Case& test : cases) {
        CAPTURE(test.image.width);
        PatternBitmap bitmap(test.image, Direction::TopDown);
        TwoColours colours;
        CHECK_FALSE(IsTwoColourPattern(*bitmap.get(), colours));
        const auto realisation = fixture.Realize(bitmap.get(), nullptr);
        REQUIRE(realisation);
        // 32 x 32 pixels of 3 bytes are 3072 bytes, and 28 more.
        CHECK(realisation->allocation == 3100);
        CHECK(realisation->header.kind == BrushKind::Pattern24Bit);
        CHECK(realisation->header.depth == 24);
        CHECK(realisation->header.foreground == kBlackColour);
        CHECK(realisation->header.background == kWhiteColour);
        CHECK(realisation->PixelAt(0, 0) == test.topLeft);
    }
}

TEST_CASE("A brush that cannot be realised fails") {
    BrushFixture fixture;
    // Valid by itself, so each subcase that starts from it fails for the one thing it changes.
    // doctest runs the test case again from the top for each subcase, so no change carries over to
    // the next.
    PatternBitmap pattern(OneBitImage(8, 8, [](LONG, LONG) { return true; }), Direction::TopDown);
    SUBCASE("a surface of another device") {
        SURFOBJ foreign{};
        engine::EngineBrush brush(kPatternBrush);
        // Overwrites the last error first, so the code checked below must have been set by this
        // very call.
        PoisonLastError();
        // Called directly and not through the fixture, because the target surface has to be one
        // that does not belong to the fixture's device.
        CHECK_FALSE(DrvRealizeBrush(brush.get(), &foreign, pattern.get(), nullptr, nullptr, kNoHatch));
        CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
        CHECK(brush.get()->pvRbrush == nullptr);
    }
    SUBCASE("no hatch and no pattern") {
        CHECK_FALSE(fixture.Realize(nullptr, nullptr, kNoHatch));
        // A dither request carries a colour in the hatch argument. It is no hatch style, so
        // without a pattern there is nothing to realise.
        CHECK_FALSE(fixture.Realize(nullptr, nullptr, RB_DITHERCOLOR | 0x123456));
    }
    SUBCASE("a pattern without pixels or without bits") {
        // Copying the SURFOBJ copies its fields but not the pixels behind its pointers, so each
        // variant can change one field while `pattern` stays intact.
        SURFOBJ empty = *pattern.get();
        empty.sizlBitmap = {0, 8};
        CHECK_FALSE(fixture.Realize(&empty, nullptr));
        SURFOBJ noBits = *pattern.get();
        noBits.pvScan0 = nullptr;
        CHECK_FALSE(fixture.Realize(&noBits, nullptr));
        SURFOBJ shortRows = *pattern.get();
        shortRows.sizlBitmap = {40, 8};  // 5 bytes a row in rows of 4
        CHECK_FALSE(fixture.Realize(&shortRows, nullptr));
    }
    SUBCASE("a size whose magnitude is beyond LONG's range") {
        // Taken as a size, it would have the tiling read 32 columns and rows of a pattern of 8.
        FencedPattern fenced(OneBitImage(8, 8, [](LONG, LONG) { return true; }), Direction::TopDown);
        // The magnitude of LONG_MIN is 2147483648, one more than LONG_MAX, so negating it cannot
        // give a usable size. Width and height are tried separately, each beside a valid 8.
        for (const SIZEL size : {SIZEL{LONG_MIN, 8}, SIZEL{8, LONG_MIN}}) {
            CAPTURE(size.cx);
            SURFOBJ hostile = *fenced.get();
            hostile.sizlBitmap = size;
            CHECK_FALSE(fixture.Realize(&hostile, nullptr));
        }
    }
    SUBCASE("the engine has no memory for the realisation") {
        PatternBitmap colour({BMF_8BPP, 8, 8, [](LONG x, LONG) { return static_cast<std::uint32_t>(x); }},
                             Direction::TopDown);
        // Made after the bitmaps and in force for the three calls below, which take a hatch, a
        // 1-bit pattern and an 8-bit pattern through their allocations.
        const FailingBrushAllocation failing;
        CHECK_FALSE(fixture.Realize(nullptr, nullptr, HS_CROSS));
        CHECK_FALSE(fixture.Realize(pattern.get(), nullptr));
        CHECK_FALSE(fixture.Realize(colour.get(), nullptr));
    }
}

TEST_CASE("DrvDitherColor leaves every colour to the engine's halftoning") {
    BrushFixture fixture;
    for (const ULONG colour : {0x000000u, 0xFFFFFFu, 0x123456u}) {
        // Just the first entry gets the marker. If it still holds 0xAB after the call, the driver
        // has not begun to fill in a dither of its own.
        ULONG dither[64] = {0xAB};
        CHECK(DrvDitherColor(reinterpret_cast<DHPDEV>(&fixture.device), DM_DEFAULT, colour, dither) ==
              DCR_HALFTONE);
        CHECK(dither[0] == 0xAB);
    }
}
