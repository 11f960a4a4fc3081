// A scene printed in raster mode through the spooler comes back from the job as GDI's picture of
// the page: the driver's band images laid on the page, every band of it.
#include <doctest/doctest.h>

#include <algorithm>

#include "decoder/picture_tolerance.h"
#include "decoder/stream_decoder.h"
#include "engine_surfaces.h"
#include "print_fixture.h"

namespace kelm::test::engine {
namespace {

namespace decoder = ::test::decoder;

constexpr std::uint8_t kBandImage = 0x04;
constexpr std::size_t kImageFlags = 3;
// GDIINFO's bits a pixel in raster mode: three planes of 8 bits, or one bit.
constexpr ULONG kColourBandBits = 8;
constexpr ULONG kMonochromeBandBits = 1;

std::size_t CountBandImages(const decoder::DecodedPage& page) {
    return static_cast<std::size_t>(
        std::count_if(page.records.begin(), page.records.end(), [&](const auto& record) {
            return record.opcode == decoder::Opcode::Image &&
                   (page.RecordBytes(record)[kImageFlags] & kBandImage) != 0;
        }));
}

std::size_t CountRecords(const decoder::DecodedJob& job, std::initializer_list<std::uint8_t> opcodes) {
    if (job.pages.empty())
        return 0;
    const auto& records = job.pages.front().records;
    return static_cast<std::size_t>(std::count_if(records.begin(), records.end(), [&](const auto& record) {
        return std::find(opcodes.begin(), opcodes.end(), record.opcode) != opcodes.end();
    }));
}

void CheckNoEngineObjectsLeft() {
    const LiveObjects live = CountLiveObjects();
    CHECK(live.surfaces == 0);
    CHECK(live.palettes == 0);
}

Scene DrawingScene(int width, int height) {
    Scene scene = PathScene(width, height);
    scene.Append(BrushScene(width, height));
    scene.Append(TextScene(width, height));
    return scene;
}

Scene PathsAndBrushes(int width, int height) {
    Scene scene = PathScene(width, height);
    scene.Append(BrushScene(width, height));
    return scene;
}

// Wide pens with dash styles, which the driver hands back to the engine to widen: a line, dots
// around a corner, a closed figure of square caps and a turned line. (Along a curve Wine's GDI
// steps its dashes on its own flattening, which drifts from the curve's length.)
Scene WideDashes(int, int) {
    Scene scene;
    PathDrawing line;
    line.path.MoveTo(40, 60).LineTo(360, 60);
    line.pen = ScenePen::Geometric(8.0f, RGB(0x20, 0x50, 0xB0), PS_JOIN_ROUND, PS_ENDCAP_FLAT, {40, 25});
    scene.Add(line);
    PathDrawing dots;
    dots.path.MoveTo(40, 200).LineTo(200, 200).LineTo(360, 120);
    dots.pen = ScenePen::Geometric(7.0f, RGB(0x20, 0x80, 0x30), PS_JOIN_ROUND, PS_ENDCAP_ROUND, {2, 22});
    scene.Add(dots);
    PathDrawing box;
    box.path.Polygon({{60, 260}, {340, 260}, {340, 380}, {60, 380}});
    box.pen =
        ScenePen::Geometric(6.0f, RGB(0xC0, 0x30, 0x20), PS_JOIN_MITER, PS_ENDCAP_SQUARE, {30, 10, 5, 10});
    scene.Add(box);
    PathDrawing turned;
    turned.path.MoveTo(0, 0).LineTo(150, 0);
    turned.transform = XFORM{0.8f, 0.6f, -0.6f, 0.8f, 420.0f, 60.0f};
    turned.pen = ScenePen::Geometric(5.0f, RGB(0x40, 0x40, 0x40), PS_JOIN_ROUND, PS_ENDCAP_FLAT, {20, 15});
    scene.Add(turned);
    return scene;
}

}  // namespace

TEST_CASE("Paths, brushes, clip paths and shaped text printed in raster mode come back as GDI's picture") {
    for (const bool colour : {true, false}) {
        CAPTURE(colour);
        TestPrinter printer(L"raster drawing round trip");
        REQUIRE(printer.ready());
        const PrintedScene printed = PrintScene(printer, {.raster = true, .colour = colour}, DrawingScene);
        REQUIRE(printed.rasterMode);
        CHECK(printed.printed);
        CHECK_MESSAGE(printed.job.Ok(), decoder::DescribeErrors(printed.job));
        REQUIRE(printed.job.pages.size() == 1);
        const Picture expected =
            DrawSceneWithGdi(printed.scene, printed.width, printed.height, colour ? 24 : 1);
        CHECK(PictureDifference(expected, printed.replayed) == "");
        CheckNoEngineObjectsLeft();
    }
}

TEST_CASE("Paths and brushes print in vector mode: every drawing call succeeds and the job decodes") {
    TestPrinter printer(L"vector drawing");
    REQUIRE(printer.ready());
    const PrintedScene printed = PrintScene(printer, {.raster = false, .colour = true}, PathsAndBrushes);
    REQUIRE_FALSE(printed.rasterMode);
    CHECK(printed.printed);
    CHECK_MESSAGE(printed.job.Ok(), decoder::DescribeErrors(printed.job));
    CHECK(printed.job.pages.size() == 1);
    CheckNoEngineObjectsLeft();
}

TEST_CASE("Wide dashed pens that the driver hands back are widened dash by dash, as GDI draws them") {
    TestPrinter printer(L"wide dashes");
    REQUIRE(printer.ready());
    const PrintedScene printed = PrintScene(printer, {.raster = false, .colour = true}, WideDashes);
    REQUIRE(printed.printed);
    CHECK_MESSAGE(printed.job.Ok(), decoder::DescribeErrors(printed.job));
    const Picture expected = DrawSceneWithGdi(printed.scene, printed.width, printed.height, 24);
    const auto view = [](const Picture& picture) {
        return decoder::PixelView{static_cast<std::uint32_t>(picture.width),
                                  static_cast<std::uint32_t>(picture.height), picture.rgb};
    };
    CHECK(decoder::DifferenceBeyond(view(expected), view(printed.replayed), 2) == "");
}

TEST_CASE("Text prints in vector mode as the driver's own records and as glyph bitmaps") {
    for (const bool asBitmaps : {false, true}) {
        CAPTURE(asBitmaps);
        TestPrinter printer(L"vector text");
        REQUIRE(printer.ready());
        const PrintedScene printed =
            PrintScene(printer, {.raster = false, .colour = true, .textAsBitmap = asBitmaps}, TextScene);
        CHECK(printed.printed);
        CHECK_MESSAGE(printed.job.Ok(), decoder::DescribeErrors(printed.job));
        CHECK(printed.job.pages.size() == 1);
        const std::size_t bitmaps =
            CountRecords(printed.job, {decoder::Opcode::CachedGlyphBitmap, decoder::Opcode::GlyphDownload,
                                       decoder::Opcode::GlyphRun, decoder::Opcode::GlyphBitmap});
        CHECK((bitmaps != 0) == asBitmaps);
    }
}

TEST_CASE("Text in the driver's device fonts prints in vector mode") {
    TestPrinter printer(L"device fonts");
    REQUIRE(printer.ready());
    const PrintedScene printed =
        PrintScene(printer, {.raster = false, .colour = true, .deviceFonts = true}, DeviceFontScene);
    CHECK(printed.printed);
    CHECK_MESSAGE(printed.job.Ok(), decoder::DescribeErrors(printed.job));
    CHECK(printed.job.pages.size() == 1);
    CHECK(CountRecords(printed.job, {decoder::Opcode::GlyphString, decoder::Opcode::GlyphCell}) != 0);
}

TEST_CASE("A scene printed in raster mode comes back from the job as GDI's picture, band by band") {
    for (const bool colour : {true, false}) {
        CAPTURE(colour);
        TestPrinter printer(L"raster round trip");
        REQUIRE(printer.ready());
        const PrintedScene printed = PrintScene(printer, {.raster = true, .colour = colour}, SampleScene);
        REQUIRE(printed.rasterMode);
        CHECK(printed.bitsPerPixel == (colour ? kColourBandBits : kMonochromeBandBits));
        CHECK(printed.printed);
        CHECK_MESSAGE(printed.job.Ok(), decoder::DescribeErrors(printed.job));
        REQUIRE(printed.job.pages.size() == 1);
        CHECK(printed.bands > 1);
        CHECK(CountBandImages(printed.job.pages.front()) == printed.bands);
        const Picture expected =
            DrawSceneWithGdi(printed.scene, printed.width, printed.height, colour ? 24 : 1);
        CHECK(PictureDifference(expected, printed.replayed) == "");
        CheckNoEngineObjectsLeft();
    }
}

}  // namespace kelm::test::engine
