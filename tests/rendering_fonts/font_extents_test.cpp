// The sizes the engine asks of a device font realised at a scale: a glyph's advance, the maximum
// extents and the advance widths of strings.
#include <doctest/doctest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "fonts/device_fonts.h"
#include "fonts/font_extents.h"
#include "fonts_fixture.h"
#include "last_error.h"

using namespace kelm::rendering;
using namespace kelm::test;

namespace {

constexpr float kTenthPixelPerUnit = 0.1f;  // a 100-pixel em
constexpr HGLYPH kHalfWidthA = 0x41;
constexpr HGLYPH kKanji = 0x889F;
constexpr LONG kPixel = 16;  // 1 in 28.4

// Copies the bits instead of converting the value, so the result is right whether FLOATL is a
// float or a 32-bit integer that carries a float's bits.
float Float(FLOATL value) {
    float result = 0;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

}  // namespace

// Widths come back in 28.4 pixels: 500 units at 0.1 are 50 pixels, and 50 * 16 = 800; 1000 units
// give 1600. The handles 0x8640 and 0x85A0 need two bytes yet have the half width, so the size of
// a handle does not tell its advance.
TEST_CASE("Advance widths at a tenth of a pixel a unit are 50 and 100 pixels") {
    FontFixture fixture;
    ScaledFont font(1, kTenthPixelPerUnit);
    HGLYPH glyphs[] = {kHalfWidthA, kKanji, 0x8640, 0x85A0};
    USHORT widths[4] = {};
    for (ULONG mode : {QAW_GETWIDTHS, QAW_GETEASYWIDTHS}) {
        // Cleared before each mode, so the second cannot pass on widths the first one wrote.
        std::fill(std::begin(widths), std::end(widths), USHORT{0});
        CHECK(DrvQueryAdvanceWidths(fixture.handle(), font.get(), mode, glyphs, widths, 4));
        CHECK(widths[0] == 800);
        CHECK(widths[1] == 1600);
        CHECK(widths[2] == 800);
        CHECK(widths[3] == 800);
    }
    // A count of zero succeeds even with null arrays.
    CHECK(DrvQueryAdvanceWidths(fixture.handle(), font.get(), QAW_GETWIDTHS, nullptr, nullptr, 0));
    PoisonLastError();
    // 2 is neither of the two modes asked for above and is refused as an invalid parameter.
    CHECK_FALSE(DrvQueryAdvanceWidths(fixture.handle(), font.get(), 2, glyphs, widths, 1));
    CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
    // There are four faces, counted from 1, so 5 is the first one past the end.
    font.get()->iFace = 5;
    PoisonLastError();
    CHECK_FALSE(DrvQueryAdvanceWidths(fixture.handle(), font.get(), QAW_GETWIDTHS, glyphs, widths, 1));
    CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
    // The face is made valid again first, so the failure below comes from the dropped transform,
    // without which there is no scale to apply.
    font.get()->iFace = 1;
    font.DropTransform();
    CHECK_FALSE(DrvQueryAdvanceWidths(fixture.handle(), font.get(), QAW_GETWIDTHS, glyphs, widths, 1));
}

TEST_CASE("A glyph's data gives its advance and the font's ink height, and no bits") {
    FontFixture fixture;
    ScaledFont font(2, kTenthPixelPerUnit);
    // The data pointer may be null. The result 0 is the size of the glyph's bits, not an error,
    // which would be FD_ERROR.
    CHECK(DrvQueryFontData(fixture.handle(), font.get(), QFD_GLYPHANDBITMAP, kKanji, nullptr, nullptr, 0) ==
          0);
    struct Case {
        HGLYPH glyph;
        FIX advance;
    };
    for (const Case test : {Case{kHalfWidthA, 50 * kPixel}, Case{kKanji, 100 * kPixel}}) {
        GLYPHDATA data{};
        // Nonzero values show whether the call touches the rectangle; its right edge has to be 3
        // afterwards.
        data.rclInk = {1, 2, 3, 4};
        CHECK(DrvQueryFontData(fixture.handle(), font.get(), QFD_GLYPHANDBITMAP, test.glyph, &data, nullptr,
                               0) == 0);
        CHECK(data.hg == test.glyph);
        CHECK(data.fxD == test.advance);
        CHECK(data.fxA == 0);
        CHECK(data.fxAB == test.advance);
        // The ink height is the font's, alike for both glyphs: 900 units above the baseline are 90
        // pixels and 100 below are 10, negative because it lies under the baseline.
        CHECK(data.fxInkTop == 90 * kPixel);
        CHECK(data.fxInkBottom == -10 * kPixel);
        // ptqD is a 64-bit value whose high half is the advance in 28.4 and whose low half is
        // further fraction, zero here.
        CHECK(data.ptqD.x.HighPart == test.advance);
        CHECK(data.ptqD.x.LowPart == 0);
        CHECK(data.ptqD.y.QuadPart == 0);
        CHECK(data.rclInk.right == 3);  // left as given
    }
    CHECK(DrvQueryFontData(fixture.handle(), font.get(), QFD_GLYPHANDOUTLINE, kKanji, nullptr, nullptr, 0) ==
          FD_ERROR);
}

TEST_CASE("The maximum extents take 124 bytes and are never written beyond a short buffer") {
    FontFixture fixture;
    ScaledFont font(1, kTenthPixelPerUnit);
    // A null buffer of size 0 asks for the size needed.
    CHECK(DrvQueryFontData(fixture.handle(), font.get(), QFD_MAXEXTENTS, 0, nullptr, nullptr, 0) == 124);
    CHECK(sizeof(FD_DEVICEMETRICS) == 124);

    FD_DEVICEMETRICS extents;
    // The pattern makes the zero fields below meaningful: a field the call skipped would hold 0xCC
    // bytes.
    std::memset(&extents, 0xCC, sizeof extents);
    CHECK(DrvQueryFontData(fixture.handle(), font.get(), QFD_MAXEXTENTS, 0, nullptr, &extents,
                           sizeof extents) == 124);
    CHECK(extents.flRealizedType == 0);
    // The baseline runs along x, and the side vector has y = -1 because y grows downwards on the
    // device.
    CHECK((Float(extents.pteBase.x) == 1.0f && Float(extents.pteBase.y) == 0.0f));
    CHECK((Float(extents.pteSide.x) == 0.0f && Float(extents.pteSide.y) == -1.0f));
    // cxMax is in whole pixels, 1000 units * 0.1 = 100, while the ascender and descender below are
    // in 28.4.
    CHECK(extents.cxMax == 100);
    CHECK(extents.lD == 0);  // not of constant width
    CHECK(extents.fxMaxAscender == 90 * kPixel);
    CHECK(extents.fxMaxDescender == 10 * kPixel);  // double-byte fixed pitch: not reduced
    // Offsets are in device pixels with y downwards, so the underline at -50 units becomes 5 and
    // the strikeout at 300 units becomes -30. Both strokes are 50 units, or 5 pixels, thick.
    CHECK((extents.ptlUnderline1.x == 0 && extents.ptlUnderline1.y == 5));
    CHECK((extents.ptlStrikeout.x == 0 && extents.ptlStrikeout.y == -30));
    CHECK((extents.ptlULThickness.x == 0 && extents.ptlULThickness.y == 5));
    CHECK((extents.ptlSOThickness.x == 0 && extents.ptlSOThickness.y == 5));
    CHECK(extents.cjGlyphMax == 0);

    // The array has the full 124 bytes although the call is told 100, so a write past the stated
    // size would still land in the array and be seen.
    std::array<std::uint8_t, 124> shortBuffer;
    shortBuffer.fill(0xCC);
    PoisonLastError();
    CHECK(DrvQueryFontData(fixture.handle(), font.get(), QFD_MAXEXTENTS, 0, nullptr, shortBuffer.data(),
                           100) == FD_ERROR);
    CHECK(GetLastError() == ERROR_INSUFFICIENT_BUFFER);
    CHECK(
        std::all_of(shortBuffer.begin(), shortBuffer.end(), [](std::uint8_t byte) { return byte == 0xCC; }));

    // Faces start at 1, so 0 is refused even when just the size is asked.
    font.get()->iFace = 0;
    PoisonLastError();
    CHECK(DrvQueryFontData(fixture.handle(), font.get(), QFD_MAXEXTENTS, 0, nullptr, nullptr, 0) == FD_ERROR);
    CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
}

TEST_CASE("A fixed-pitch font box taller than the em reserves less descender unless double-byte") {
    FontFixture fixture;
    ScaledFont font(1, kTenthPixelPerUnit);
    // A copy, so the changes below leave the fixture's font as it was loaded.
    IFIMETRICS metrics = fixture.device.fonts->fonts[0].metrics();
    metrics.rclFontBox.top = 950;
    metrics.rclFontBox.bottom = -150;  // 100 units beyond the em
    XFORMOBJ* transform = font.transform();
    FD_DEVICEMETRICS extents{};
    REQUIRE(FillDeviceMetrics(metrics, *transform, extents));
    // With the double-byte flag set the descender stays whole: 150 units * 0.1 = 15 pixels.
    CHECK(extents.fxMaxDescender == 15 * kPixel);
    metrics.flInfo &= ~FM_INFO_DBCS_FIXED_PITCH;
    REQUIRE(FillDeviceMetrics(metrics, *transform, extents));
    // The box is 950 + 150 = 1100 units high, 100 more than the em. Those 100 units are 10 pixels,
    // and 15 - 10 = 5.
    CHECK(extents.fxMaxDescender == 5 * kPixel);
    // The excess is counted over the device fonts' 1000-unit em, whatever the metrics claim.
    metrics.fwdUnitsPerEm = 1050;
    REQUIRE(FillDeviceMetrics(metrics, *transform, extents));
    // An excess counted over 1050 units would be 50 units, or 5 pixels, and would leave 10.
    CHECK(extents.fxMaxDescender == 5 * kPixel);
    metrics.jWinPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
    REQUIRE(FillDeviceMetrics(metrics, *transform, extents));
    // A variable-pitch font gets no reduction, even with the double-byte flag still cleared.
    CHECK(extents.fxMaxDescender == 15 * kPixel);
}

TEST_CASE("The extent queries refuse a record that is not a device's") {
    FontFixture fixture;
    ScaledFont font(1, kTenthPixelPerUnit);
    // One wrong signature is enough for both queries to refuse the record, although font, glyph
    // and buffer are valid.
    fixture.device.trailingSignature = 0;
    HGLYPH glyph = kKanji;
    USHORT width = 0;
    PoisonLastError();
    CHECK(DrvQueryFontData(fixture.handle(), font.get(), QFD_MAXEXTENTS, 0, nullptr, nullptr, 0) == FD_ERROR);
    CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
    PoisonLastError();
    CHECK_FALSE(DrvQueryAdvanceWidths(fixture.handle(), font.get(), QAW_GETWIDTHS, &glyph, &width, 1));
    CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
    // Put back so that the fixture is torn down with a valid record.
    fixture.device.trailingSignature = kDeviceSignature;
}
