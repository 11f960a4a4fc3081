// Text printed as glyph bitmaps through the spooler comes back from the job as GDI's picture:
// downloaded and cited glyphs, runs and glyph-by-glyph records alike.
#include <doctest/doctest.h>

#include "decoder/picture_tolerance.h"
#include "decoder/stream_decoder.h"
#include "print_fixture.h"

namespace kelm::test::engine {
namespace {

namespace decoder = ::test::decoder;

// Runs that download glyphs and cite them again, in every layout the writers tell apart.
Scene GlyphScene(int width, int height) {
    Scene scene;
    scene.Add(Text(L"Glyphs once, glyphs again", {20, 60}, L"Liberation Sans", 40, RGB(0, 0, 0)));
    // Repeats letters of the run above in the same face and size but another colour, so glyphs
    // already downloaded can be cited.
    scene.Add(Text(L"again and again", {20, 110}, L"Liberation Sans", 40, RGB(0x20, 0x40, 0xA0)));
    TextRun opaque = Text(L"Serif on grey", {20, 190}, L"Liberation Serif", 56, RGB(0xC0, 0x20, 0x20));
    opaque.opaque = RECTL{10, 140, 410, 210};
    opaque.opaqueColour = RGB(0xD0, 0xD0, 0xD0);
    scene.Add(opaque);
    // The clip ends at y = 245, above the run's own y of 260, so it cuts through the text instead
    // of enclosing it.
    scene.Add(Text(L"Clipped text", {width - 200, 260}, L"Liberation Sans", 60, RGB(0, 0, 0)),
              RECTL{0, 0, width, 245});
    // In GDI's tenths of a degree these are 30, 90, 180 and 270 degrees; all four runs start at
    // the middle of the page.
    for (const LONG escapement : {300L, 900L, 1800L, 2700L}) {
        TextRun rotated =
            Text(L"Turned glyphs", {width / 2, height / 2}, L"Liberation Sans", 32, RGB(0x80, 0x20, 0x20));
        rotated.escapement = escapement;
        scene.Add(rotated);
    }
    // The text has 43 characters, which at a pitch of 11 take up 473 units from x = 10.
    TextRun pitched = Text(L"Fixed pitch across more glyphs than a batch", {10, 330}, L"Liberation Mono", 28,
                           RGB(0, 0x40, 0x80));
    pitched.layout = TextLayout::FixedPitch;
    pitched.pitch = 11;
    scene.Add(pitched);
    // The run starts near the right edge because it advances to the left: eight glyphs at a pitch
    // of 20 need 160 units there.
    TextRun reversed = Text(L"desrever", {width - 20, 380}, L"Liberation Mono", 28, RGB(0, 0, 0));
    reversed.layout = TextLayout::Reversed;
    reversed.pitch = 20;
    scene.Add(reversed);
    TextRun down = Text(L"Down", {width - 40, 420}, L"Liberation Sans", 30, RGB(0x20, 0x80, 0x20));
    down.layout = TextLayout::Vertical;
    scene.Add(down);
    // The braces make a string of these nine values, and glyphIndexes below makes them indexes
    // into the font instead of character codes.
    TextRun indexed = Text(std::wstring{36, 37, 38, 68, 69, 70, 3, 19, 20}, {20, height - 110},
                           L"Liberation Serif", 36, RGB(0x40, 0, 0x40));
    indexed.glyphIndexes = true;
    scene.Add(indexed);
    TextRun lined = Text(L"Underlined and struck", {200, height - 60}, L"Liberation Sans", 30, RGB(0, 0, 0));
    lined.underline = true;
    lined.strikeOut = true;
    scene.Add(lined);
    return scene;
}

// Prints one scene in vector mode with text forced to bitmaps. The mode and the single page are
// required, not just checked, because callers count records on pages.front() and would otherwise
// read a missing page or a raster one.
PrintedScene PrintAsBitmaps(const wchar_t* printerName,
                            const std::function<Scene(int width, int height)>& makeScene) {
    TestPrinter printer(printerName);
    REQUIRE(printer.ready());
    PrintedScene printed =
        PrintScene(printer, {.raster = false, .colour = true, .textAsBitmap = true}, makeScene);
    REQUIRE_FALSE(printed.rasterMode);
    CHECK(printed.printed);
    CHECK_MESSAGE(printed.job.Ok(), decoder::DescribeErrors(printed.job));
    REQUIRE(printed.job.pages.size() == 1);
    return printed;
}

std::size_t CountRecords(const decoder::DecodedPage& page, std::uint8_t opcode) {
    std::size_t count = 0;
    for (const decoder::DisplayListRecord& record : page.records) {
        count += record.opcode == opcode ? 1 : 0;
    }
    return count;
}

}  // namespace

TEST_CASE("Text printed as glyph bitmaps replays exactly as GDI draws it") {
    const PrintedScene printed = PrintAsBitmaps(L"glyph bitmaps", GlyphScene);
    const decoder::DecodedPage& page = printed.job.pages.front();
    // A matching picture alone would not show how the text was sent, so each of the three record
    // kinds must occur at least once.
    CHECK(CountRecords(page, decoder::Opcode::GlyphDownload) > 0);
    CHECK(CountRecords(page, decoder::Opcode::GlyphRun) > 0);
    CHECK(CountRecords(page, decoder::Opcode::CachedGlyphBitmap) > 0);
    // GDI draws the very scene that was printed, at the printed size, since the scene's positions
    // depend on width and height.
    const Picture expected = DrawSceneWithGdi(printed.scene, printed.width, printed.height, 24);
    CHECK(PictureDifference(expected, printed.replayed) == "");
}

TEST_CASE("The text scene printed as glyph bitmaps lies within a pixel of GDI's, its path clip included") {
    const PrintedScene printed = PrintAsBitmaps(L"glyph bitmap text scene", TextScene);
    const Picture expected = DrawSceneWithGdi(printed.scene, printed.width, printed.height, 24);
    const auto view = [](const Picture& picture) {
        return decoder::PixelView{static_cast<std::uint32_t>(picture.width),
                                  static_cast<std::uint32_t>(picture.height), picture.rgb};
    };
    // Unlike the exact comparison of the test above, this one allows the decoder's tolerance, for
    // which both pictures are passed as pixel views.
    CHECK(decoder::DifferenceBeyond(view(expected), view(printed.replayed)) == "");
}

}  // namespace kelm::test::engine
