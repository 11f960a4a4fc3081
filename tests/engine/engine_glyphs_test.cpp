// The glyph bitmaps the stand-in engine gives a driver, laid at the string's glyph positions,
// must be the text GDI draws: a driver that sends glyphs as bitmaps is then judged against
// GDI's picture.
#include <doctest/doctest.h>

#include <vector>

#include "font_objects.h"
#include "scene.h"
#include "service_functions.h"

namespace kelm::test::engine {
namespace {

constexpr int kPageWidth = 640;
constexpr int kPageHeight = 200;
constexpr LONG kResolution = 600;

// Every glyph of the run across the string's batches.
std::vector<GLYPHPOS> EnumeratedGlyphs(STROBJ* string) {
    // The glyph positions are copied out of each batch, so the result does not depend on the
    // enumeration's own array once the next batch is fetched.
    std::vector<GLYPHPOS> all;
    // Restarts the enumeration, so that the run is collected from its first glyph.
    services::STROBJ_vEnumStart(string);
    BOOL more = TRUE;
    while (more) {
        ULONG count = 0;
        GLYPHPOS* glyphs = nullptr;
        // A FALSE result marks the last batch, which can still carry glyphs. They are therefore
        // appended before the loop tests `more` again.
        more = services::STROBJ_bEnum(string, &count, &glyphs);
        if (count == 0)
            break;
        all.insert(all.end(), glyphs, glyphs + count);
    }
    return all;
}

// Draws one run from its glyph bitmaps alone, without GDI's text output. The picture must be
// kPageWidth wide, and every inked pixel must fall inside it, because the writes are not clipped.
void PaintGlyphs(const TextRun& run, Picture& picture) {
    EngineFont font(run.face, run.emHeight, kResolution, false, false, run.escapement);
    EngineString string(font, run.text, run.origin, {run.layout, run.pitch, run.glyphIndexes});
    REQUIRE(font.ready());
    std::vector<GLYPHPOS> glyphs = EnumeratedGlyphs(string.get());
    const auto count = static_cast<ULONG>(glyphs.size());
    // One glyph is expected for each character, so a batch lost or repeated in the enumeration
    // stops the test here.
    REQUIRE(count == run.text.size());
    for (ULONG i = 0; i < count; ++i) {
        void* data = nullptr;
        // Asks for one glyph at a time, so a result of 1 means that this handle's bitmap was
        // delivered.
        REQUIRE(services::FONTOBJ_cGetGlyphs(font.get(), FO_GLYPHBITS, 1, &glyphs[i].hg, &data) == 1);
        const GLYPHBITS& bits = *static_cast<GLYPHDATA*>(data)->gdf.pgb;
        // Glyph rows are padded to whole bytes only, not to 32 bits as in ordinary bitmaps: a
        // glyph 13 pixels wide takes 2 bytes a row.
        const LONG rowBytes = (bits.sizlBitmap.cx + 7) / 8;
        for (LONG y = 0; y < bits.sizlBitmap.cy; ++y) {
            for (LONG x = 0; x < bits.sizlBitmap.cx; ++x) {
                // Clear bits are skipped and not painted white, so where the boxes of neighbouring
                // glyphs overlap, the ink already there stays.
                if (((bits.aj[y * rowBytes + x / 8] >> (7 - x % 8)) & 1) == 0)
                    continue;
                // ptlOrigin leads from the glyph's position to the upper left corner of its
                // bitmap. With a position of y = 60 and an origin of y = -30, the bitmap's first
                // row lands on page row 30.
                const LONG px = glyphs[i].ptl.x + bits.ptlOrigin.x + x;
                const LONG py = glyphs[i].ptl.y + bits.ptlOrigin.y + y;
                // Three bytes per pixel without row padding: px = 10, py = 2 gives byte (2 * 640 +
                // 10) * 3 = 3870.
                std::uint8_t* pixel =
                    picture.rgb.data() + (static_cast<std::size_t>(py) * kPageWidth + px) * 3;
                pixel[0] = GetRValue(run.colour);
                pixel[1] = GetGValue(run.colour);
                pixel[2] = GetBValue(run.colour);
            }
        }
    }
}

}  // namespace

TEST_CASE(
    "Glyph bitmaps at the string's glyph positions are the text GDI draws, rotated and in batches too") {
    Scene scene;
    for (const auto& [face, origin] :
         {std::pair{L"Liberation Sans", POINTL{10, 60}}, std::pair{L"Liberation Serif", POINTL{10, 120}},
          std::pair{L"Liberation Mono", POINTL{10, 180}}}) {
        TextRun run;
        run.text = L"Glyphs, gjpqy 0123 @%&";
        run.origin = origin;
        run.face = face;
        run.emHeight = 44;
        run.colour = RGB(0x20, 0x40, 0xA0);
        scene.Add(run);
    }
    TextRun rotated;
    rotated.text = L"Turned glyphs";
    rotated.origin = {360, 150};
    rotated.emHeight = 30;
    rotated.escapement = 300;
    scene.Add(rotated);
    TextRun pitched;
    pitched.text = L"Fixed pitch in batches of glyphs, 0123";
    pitched.origin = {250, 40};
    pitched.face = L"Liberation Mono";
    pitched.emHeight = 20;
    // This run takes its advance from `pitch` rather than from the font, and its length is meant
    // to spread it over several batches.
    pitched.layout = TextLayout::FixedPitch;
    pitched.pitch = 9;
    scene.Add(pitched);
    // The page starts out white because PaintGlyphs writes only ink.
    Picture painted{kPageWidth, kPageHeight,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(kPageWidth) * kPageHeight * 3, 0xFF)};
    // std::get throws for any other kind of step, so this scene may hold text runs only.
    for (const SceneStep& step : scene.steps)
        PaintGlyphs(std::get<TextRun>(step.operation), painted);
    CHECK(PictureDifference(DrawSceneWithGdi(scene, kPageWidth, kPageHeight, 24), painted) == "");
}

}  // namespace kelm::test::engine
