// Text sent as the engine's glyph outlines, with a font of the system through the stand-in
// engine: one outline record a glyph, its cell from the outline's bounds at the glyph's place.
#include <doctest/doctest.h>

#include <algorithm>
#include <string>

#include "display_list/display_list_records.h"
#include "draw_fixture.h"
#include "engine_services.h"
#include "font_objects.h"
#include "service_functions.h"
#include "service_override.h"
#include "text_fixture.h"

using namespace kelm::rendering;
using namespace kelm::test;

namespace {

constexpr LONG kResolution = 600;
// The start point of an outline's first subpath: behind the size hint and the segment count.
constexpr std::size_t kOutlineStartX = 44;
constexpr std::size_t kOutlineStartY = 48;
// One pixel in 28.4 fixed point, where the low four bits hold the fraction.
constexpr FIX kFixOne = 16;

// Reports that no glyph was delivered, whatever was asked for, and leaves the output pointers
// untouched.
ULONG APIENTRY NoGlyphs(FONTOBJ*, ULONG, ULONG, HGLYPH*, PVOID*) { return 0; }

struct OutlineFixture : DrawFixture {
    engine::EngineImports imports{GetModuleHandleW(nullptr)};
    engine::EngineFont font{L"Liberation Sans", 60, kResolution};
    BRUSHOBJ foreground = SolidBrushObject(0);

    BOOL Draw(engine::EngineString& string) {
        // The low byte of the mix draws the foreground with the brush, and the high byte leaves
        // the background alone. With no opaque rectangle either, the text is the only thing drawn.
        return DrvTextOut(&surface, string.get(), font.get(), nullptr, nullptr, nullptr, &foreground, nullptr,
                          nullptr, R2_COPYPEN | (R2_NOP << 8));
    }
    // The glyph's outline bounds in 28.4, as the engine gives them.
    RECTFX Bounds(HGLYPH glyph) {
        void* data = nullptr;
        // FO_PATHOBJ asks for the outline instead of a bitmap, which is why gdf.ppo is the member
        // to read below.
        REQUIRE(engine::services::FONTOBJ_cGetGlyphs(font.get(), FO_PATHOBJ, 1, &glyph, &data) == 1);
        RECTFX bounds{};
        engine::services::PATHOBJ_vGetBounds(static_cast<GLYPHDATA*>(data)->gdf.ppo, &bounds);
        return bounds;
    }
    // The first point of the glyph's outline in 28.4, as the engine gives it.
    POINTFIX FirstPoint(HGLYPH glyph) {
        void* data = nullptr;
        REQUIRE(engine::services::FONTOBJ_cGetGlyphs(font.get(), FO_PATHOBJ, 1, &glyph, &data) == 1);
        PATHOBJ* path = static_cast<GLYPHDATA*>(data)->gdf.ppo;
        // Enumeration has to be restarted before it is read. One batch is enough, since the first
        // point of the path comes with the first batch.
        engine::services::PATHOBJ_vEnumStart(path);
        PATHDATA batch{};
        engine::services::PATHOBJ_bEnum(path, &batch);
        // pptfx[0] exists only when the batch holds a point.
        REQUIRE(batch.count > 0);
        return batch.pptfx[0];
    }
};

// The whole pixels of a 28.4 coordinate, rounded down, in 28.4.
FIX WholePixelsOf(FIX value) { return value - (value & (kFixOne - 1)); }

// A record runs from its own offset to the next one, and the last runs to the end of the bytes.
// Its first byte is the opcode, which picks out the glyph cells in the order they were written.
std::vector<std::vector<std::uint8_t>> OutlinesOf(const DrawFixture& fixture) {
    const std::vector<std::uint8_t> bytes = fixture.Records();
    std::vector<std::vector<std::uint8_t>> found;
    const std::vector<std::size_t> offsets = fixture.Offsets();
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const std::size_t end = i + 1 < offsets.size() ? offsets[i + 1] : bytes.size();
        if (bytes[offsets[i]] == Opcode::GlyphCell) {
            found.emplace_back(bytes.begin() + offsets[i], bytes.begin() + end);
        }
    }
    return found;
}

}  // namespace

TEST_CASE("Text drawn by glyph index is one outline record a glyph, in its cell at its place") {
    struct Case {
        FLONG accelerators;
        ULONG increment;
    };
    // With no increment the glyphs stand where the engine put them. With default placement and 70
    // they stand at 200, 270 and 340, counted from the first position.
    const Case cases[] = {{SO_HORIZONTAL | SO_GLYPHINDEX_TEXTOUT, 0},
                          {SO_HORIZONTAL | SO_GLYPHINDEX_TEXTOUT | SO_FLAG_DEFAULT_PLACEMENT, 70}};
    for (const Case& c : cases) {
        CAPTURE(c.increment);
        OutlineFixture fixture;
        REQUIRE(fixture.font.ready());
        engine::EngineString string(fixture.font, L"Kg&", POINTL{200, 300});
        // Assigned rather than added, so that flags set by EngineString cannot change which
        // placement is tested.
        string.get()->flAccel = c.accelerators;
        string.get()->ulCharInc = c.increment;
        REQUIRE(fixture.Draw(string) == TRUE);
        const auto outlines = OutlinesOf(fixture);
        REQUIRE(outlines.size() == 3);
        for (std::size_t i = 0; i < outlines.size(); ++i) {
            CAPTURE(i);
            const GLYPHPOS& glyph = string.glyphs()[i];
            const LONG x = c.increment != 0 ? 200 + static_cast<LONG>(i * c.increment) : glyph.ptl.x;
            const RECTFX bounds = fixture.Bounds(glyph.hg);
            CHECK(outlines[i][kCellOutlineFlag] == 1);
            // The shift rounds down to whole pixels: a left bound of 37 is 2 pixels, so a glyph at
            // 200 has its cell at 202.
            CHECK(S32At(outlines[i], kCellLeft) == (bounds.xLeft >> 4) + x);
            CHECK(S32At(outlines[i], kCellTop) == (bounds.yTop >> 4) + 300);
            // The width is shifted after the subtraction. Bounds of 37 and 100 give 63 >> 4 = 3,
            // while shifting each edge first would give 6 - 2 = 4.
            CHECK(S32At(outlines[i], kCellRight) - S32At(outlines[i], kCellLeft) ==
                  (bounds.xRight - bounds.xLeft) >> 4);
            // The record names the character of the text even though the string is drawn by glyph
            // index.
            CHECK(S16At(outlines[i], kCellCharacter) == static_cast<std::int16_t>(L"Kg&"[i]));
            CHECK(outlines[i].size() > 36);
        }
    }
}

// The cell holds the corner's whole pixels; the fraction of a pixel stays in the outline's points,
// or the replayed glyph would stand up to a pixel left of and above the engine's.
TEST_CASE("An outline's points keep the fraction of a pixel of its bounds corner") {
    OutlineFixture fixture;
    REQUIRE(fixture.font.ready());
    const std::wstring text = L"Kg&Qox";
    engine::EngineString string(fixture.font, text, POINTL{200, 300});
    string.get()->flAccel |= SO_GLYPHINDEX_TEXTOUT;
    REQUIRE(fixture.Draw(string) == TRUE);
    const auto outlines = OutlinesOf(fixture);
    REQUIRE(outlines.size() == text.size());
    // If every corner fell on a whole pixel, dropping the fraction would change nothing and the
    // checks below would pass regardless. At least one corner must therefore have a fraction.
    bool cornerWithFraction = false;
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        CAPTURE(i);
        const HGLYPH glyph = string.glyphs()[i].hg;
        const RECTFX bounds = fixture.Bounds(glyph);
        const POINTFIX first = fixture.FirstPoint(glyph);
        cornerWithFraction |= WholePixelsOf(bounds.xLeft) != bounds.xLeft;
        cornerWithFraction |= WholePixelsOf(bounds.yTop) != bounds.yTop;
        // With a left bound of 37 and a first point at 50, the record must hold 50 - 32 = 18.
        // Subtracting the whole bound would give 13 and lose the 5 sixteenths.
        CHECK(S32At(outlines[i], kOutlineStartX) == first.x - WholePixelsOf(bounds.xLeft));
        CHECK(S32At(outlines[i], kOutlineStartY) == first.y - WholePixelsOf(bounds.yTop));
        // No point lies left of the bounds, and rounding down only moves the origin further left,
        // so the difference cannot be negative.
        CHECK(S32At(outlines[i], kOutlineStartX) >= 0);
        CHECK(S32At(outlines[i], kOutlineStartY) >= 0);
    }
    CHECK(cornerWithFraction);
}

TEST_CASE("A glyph whose outline the engine does not give fails the call") {
    OutlineFixture fixture;
    REQUIRE(fixture.font.ready());
    // The override has to be in place before Draw and lasts until the end of the test case.
    engine::ServiceOverride refuse(GetModuleHandleW(nullptr), engine::services::FONTOBJ_cGetGlyphs, NoGlyphs);
    engine::EngineString string(fixture.font, L"K", POINTL{200, 300});
    string.get()->flAccel |= SO_GLYPHINDEX_TEXTOUT;
    CHECK(fixture.Draw(string) == FALSE);
}

TEST_CASE("A glyph outline record that cannot be written fails the call") {
    OutlineFixture fixture;
    REQUIRE(fixture.font.ready());
    engine::EngineString string(fixture.font, L"K", POINTL{200, 300});
    string.get()->flAccel |= SO_GLYPHINDEX_TEXTOUT;
    // The same string is first drawn successfully, so the later failure can only be put down to
    // the chunk that is made to fail.
    REQUIRE(fixture.Draw(string) == TRUE);
    fixture.FailNextChunk();
    string.get()->flAccel |= SO_GLYPHINDEX_TEXTOUT;
    CHECK(fixture.Draw(string) == FALSE);
}

TEST_CASE("Text as bitmaps goes behind a device-font select as the engine's glyph bitmaps") {
    OutlineFixture fixture;
    REQUIRE(fixture.font.ready());
    // Set before Draw, since the choice between outlines and bitmaps is made while the text is
    // drawn.
    fixture.device.textAsBitmap = true;
    engine::EngineString string(fixture.font, L"Kg", POINTL{200, 300});
    REQUIRE(fixture.Draw(string) == TRUE);
    const std::vector<int> opcodes = fixture.Opcodes();
    CHECK(std::count(opcodes.begin(), opcodes.end(), Opcode::DeviceFontSelect) == 1);
    CHECK(std::count(opcodes.begin(), opcodes.end(), Opcode::FontSelect) == 0);
    CHECK(std::count(opcodes.begin(), opcodes.end(), Opcode::GlyphCell) == 0);
    // The select must be followed by something: were it the last record, no glyph would have been
    // drawn with it.
    CHECK(opcodes.back() != Opcode::DeviceFontSelect);
}
