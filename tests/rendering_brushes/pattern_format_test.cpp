// 24-bit brushes from every pattern format: GDI's 8 x 8 repeated four times each way, patterns of
// other sizes read within their own rows and tiled by their size, and 8- and 24-bit patterns of
// other sizes resampled by the engine to a square that divides 32.
#include <doctest/doctest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "brush_fixture.h"
#include "engine_surfaces.h"
#include "service_functions.h"

using namespace kelm::rendering;
using namespace kelm::test;

namespace {

// A translation table that tells the entries apart: entry i is blue 0x40, green 255 - i, red i.
std::vector<ULONG> DistinctTable(std::size_t count) {
    std::vector<ULONG> table(count);
    for (std::size_t i = 0; i < count; ++i) {
        table[i] = static_cast<ULONG>(i << 16 | (255 - i) << 8 | 0x40);
    }
    return table;
}

std::uint8_t Spread5(std::uint32_t channel) { return static_cast<std::uint8_t>(channel * 255 / 32); }

// A pattern format with the value of each pixel and the 24-bit pixel it stands for.
struct Format {
    const char* name;
    ULONG format;
    std::function<std::uint32_t(LONG x, LONG y)> value;
    std::function<Bgr(std::uint32_t value)> pixel;
};

std::vector<Format> Formats(const std::vector<ULONG>& table) {
    const auto translated = [&table](std::uint32_t index) { return PixelOfColour(table.at(index)); };
    const auto direct = [](std::uint32_t value) { return PixelOfColour(value); };
    return {
        {"4-bit", BMF_4BPP, [](LONG x, LONG y) { return static_cast<std::uint32_t>((x + 2 * y) % 16); },
         translated},
        {"8-bit", BMF_8BPP, [](LONG x, LONG y) { return static_cast<std::uint32_t>(x + 8 * y); }, translated},
        {"16-bit 5-5-5", BMF_16BPP,
         [](LONG x, LONG y) {
             return static_cast<std::uint32_t>(0x8000 | 4 * x << 10 | 4 * y << 5 | (31 - x - y));
         },
         [](std::uint32_t value) {
             return Bgr{Spread5(value & 0x1F), Spread5(value >> 5 & 0x1F), Spread5(value >> 10 & 0x1F)};
         }},
        {"24-bit", BMF_24BPP,
         [](LONG x, LONG y) {
             return static_cast<std::uint32_t>(x * 30 << 16 | y * 30 << 8 | ((x ^ y) * 9 + 1));
         },
         direct},
        {"32-bit", BMF_32BPP,
         [](LONG x, LONG y) {
             return static_cast<std::uint32_t>(0xEE000000u | x * 30 << 16 | y * 30 << 8 | ((x ^ y) * 9 + 1));
         },
         direct},
    };
}

void CheckTiled(const Realisation& realisation, const Format& format, LONG width, LONG height) {
    CHECK(realisation.header.kind == BrushKind::Pattern24Bit);
    CHECK(realisation.allocation == 3100);
    for (LONG y = 0; y < 32; ++y) {
        for (LONG x = 0; x < 32; ++x) {
            CAPTURE(x);
            CAPTURE(y);
            REQUIRE(realisation.PixelAt(x, y) == format.pixel(format.value(x % width, y % height)));
        }
    }
}

BOOL APIENTRY FailingStretch(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*,
                             RECTL*, RECTL*, POINTL*, ULONG) {
    return FALSE;
}

}  // namespace

TEST_CASE("An 8 x 8 pattern of every format repeats four times each way, whatever its direction") {
    BrushFixture fixture;
    std::vector<ULONG> table = DistinctTable(256);
    XLATEOBJ xlate = TableTranslation(table);
    for (const Format& format : Formats(table)) {
        CAPTURE(std::string(format.name));
        for (const Direction direction : kDirections) {
            CAPTURE(direction == Direction::TopDown);
            PatternBitmap bitmap({format.format, 8, 8, format.value}, direction);
            const auto realisation = fixture.Realize(bitmap.get(), &xlate);
            REQUIRE(realisation);
            CheckTiled(*realisation, format, 8, 8);
        }
    }
}

TEST_CASE("A pattern of a format that cannot be read is black") {
    BrushFixture fixture;
    SURFOBJ compressed{};
    compressed.iType = STYPE_BITMAP;
    compressed.iBitmapFormat = BMF_8RLE;
    compressed.sizlBitmap = {8, 8};
    const auto realisation = fixture.Realize(&compressed, nullptr);
    REQUIRE(realisation);
    CHECK(realisation->header.kind == BrushKind::Pattern24Bit);
    CHECK(realisation->pattern == std::vector<std::uint8_t>(3072, 0));
}

TEST_CASE("A pattern of another size is read within its own rows and tiled by its size") {
    struct Size {
        ULONG format;
        LONG width;
        LONG height;
    };
    // The 8- and 24-bit ones lie in memory the engine cannot stretch, so they are tiled directly.
    const Size sizes[] = {{BMF_4BPP, 3, 3},  {BMF_8BPP, 3, 5},    {BMF_16BPP, 5, 2},  {BMF_24BPP, 3, 3},
                          {BMF_32BPP, 2, 3}, {BMF_16BPP, 12, 12}, {BMF_32BPP, 10, 10}};
    BrushFixture fixture;
    std::vector<ULONG> table = DistinctTable(256);
    XLATEOBJ xlate = TableTranslation(table);
    const std::vector<Format> formats = Formats(table);
    for (const Size& size : sizes) {
        const Format& format = *std::find_if(
            formats.begin(), formats.end(), [&](const Format& known) { return known.format == size.format; });
        CAPTURE(std::string(format.name));
        CAPTURE(size.width);
        for (const Direction direction : kDirections) {
            CAPTURE(direction == Direction::TopDown);
            FencedPattern pattern({format.format, size.width, size.height, format.value}, direction);
            const auto realisation = fixture.Realize(pattern.get(), &xlate);
            REQUIRE(realisation);
            CheckTiled(*realisation, format, size.width, size.height);
        }
    }
}

TEST_CASE("8- and 24-bit patterns of other sizes are resampled by the engine and tiled") {
    struct Case {
        ULONG format;
        LONG width;
        LONG height;
        LONG side;  // of the resampled square
    };
    const Case cases[] = {{BMF_8BPP, 6, 6, 16}, {BMF_8BPP, 12, 12, 32},  {BMF_24BPP, 2, 2, 4},
                          {BMF_24BPP, 3, 3, 8}, {BMF_24BPP, 12, 12, 32}, {BMF_8BPP, 10, 4, 16}};
    BrushFixture fixture;
    for (const Case& test : cases) {
        CAPTURE(test.format);
        CAPTURE(test.width);
        // Each pixel tells its column in red and its row in green; a 24-bit pattern's translation
        // table would make it black.
        std::vector<ULONG> table(256);
        for (LONG i = 0; i < test.width * test.height; ++i) {
            table[i] = static_cast<ULONG>(i % test.width << 16 | i / test.width << 8 | 0x55);
        }
        std::vector<ULONG> black(256);
        XLATEOBJ xlate = TableTranslation(test.format == BMF_8BPP ? table : black);
        const PatternImage image{test.format, test.width, test.height, [&](LONG x, LONG y) {
                                     return test.format == BMF_8BPP
                                                ? static_cast<std::uint32_t>(x + test.width * y)
                                                : static_cast<std::uint32_t>(x << 16 | y << 8 | 0x55);
                                 }};
        PatternBitmap topDown(image, Direction::TopDown);
        PatternBitmap bottomUp(image, Direction::BottomUp);
        const auto surfaces = kelm::test::engine::CountLiveObjects().surfaces;
        const auto realisation = fixture.Realize(topDown.get(), &xlate);
        REQUIRE(realisation);
        CHECK(kelm::test::engine::CountLiveObjects().surfaces == surfaces);
        CHECK(realisation->header.kind == BrushKind::Pattern24Bit);
        CHECK(fixture.Realize(bottomUp.get(), &xlate) == realisation);
        for (LONG y = 0; y < 32; ++y) {
            for (LONG x = 0; x < 32; ++x) {
                CAPTURE(x);
                CAPTURE(y);
                const Bgr pixel = realisation->PixelAt(x, y);
                REQUIRE(pixel[0] == 0x55);
                REQUIRE(pixel == realisation->PixelAt(x % test.side, y % test.side));
                if (x % test.side > 0) {  // columns of the source in order, rows likewise
                    REQUIRE(pixel[2] >= realisation->PixelAt(x - 1, y)[2]);
                }
                if (y % test.side > 0) {
                    REQUIRE(pixel[1] >= realisation->PixelAt(x, y - 1)[1]);
                }
            }
        }
        CHECK(realisation->PixelAt(0, 0) == Bgr{0x55, 0, 0});
        CHECK(
            realisation->PixelAt(test.side - 1, test.side - 1) ==
            Bgr{0x55, static_cast<std::uint8_t>(test.height - 1), static_cast<std::uint8_t>(test.width - 1)});
    }
}

TEST_CASE("When the engine cannot resample a pattern, it is tiled directly") {
    BrushFixture fixture;
    engine::ServiceOverride failing(GetModuleHandleW(nullptr), &engine::services::EngStretchBlt,
                                    &FailingStretch);
    REQUIRE(failing.active());
    std::vector<ULONG> table = DistinctTable(256);
    XLATEOBJ xlate = TableTranslation(table);
    for (const Format& format : Formats(table)) {
        if (format.format != BMF_8BPP && format.format != BMF_24BPP) {
            continue;
        }
        CAPTURE(std::string(format.name));
        PatternBitmap bitmap({format.format, 6, 6, format.value}, Direction::BottomUp);
        const auto surfaces = kelm::test::engine::CountLiveObjects().surfaces;
        const auto realisation = fixture.Realize(bitmap.get(), &xlate);
        REQUIRE(realisation);
        CHECK(kelm::test::engine::CountLiveObjects().surfaces == surfaces);
        CheckTiled(*realisation, format, 6, 6);
    }
}
