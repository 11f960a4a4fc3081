// The four device-font resources of the package's library, byte for byte where the format is
// fixed, and their IFIMETRICS read through the engine's own structure of this target.
#include <doctest/doctest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/device_fonts.h"
#include "fonts/resident_families.h"
#include "fonts_fixture.h"

using namespace kelm::rendering;
using namespace kelm::test;

namespace {

// The offsets follow from one another: 256 two-byte widths from 60 end at 572, and five four-byte
// string offsets from there end at 592, where the metrics begin.
constexpr std::size_t kMetricsOffset = 592;
constexpr std::size_t kWidthsOffset = 60;
constexpr std::size_t kStringOffsets = 572;

// Copying avoids an unaligned read. The offset is not checked here, so the caller must keep four
// bytes from it inside the span.
std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The view points into the resource and ends at the first zero byte. An offset outside the
// resource ends the test before anything is read.
std::string_view StringAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    REQUIRE(offset < bytes.size());
    return reinterpret_cast<const char*>(bytes.data() + offset);
}

// Offsets count bytes from the start of the structure and the names lie behind it, so metrics must
// refer to the block inside the resource; with a copied IFIMETRICS the names would not be there.
std::wstring_view NameAt(const IFIMETRICS& metrics, PTRDIFF offset) {
    return reinterpret_cast<const wchar_t*>(reinterpret_cast<const std::uint8_t*>(&metrics) + offset);
}

// The generator's layout of the structure (tools/gen/fontgen/ifimetrics.py), the same on both
// targets but for the structure's end: every field at its native offset, checked as this
// target compiles.
struct FieldOffset {
    // Where this target's compiler puts the field.
    std::size_t native;
    // Where the generator writes it.
    std::size_t generated;
};

constexpr FieldOffset kGeneratedLayout[] = {{offsetof(IFIMETRICS, cjThis), 0},
                                            {offsetof(IFIMETRICS, cjIfiExtra), 4},
                                            {offsetof(IFIMETRICS, dpwszFamilyName), 8},
                                            {offsetof(IFIMETRICS, dpwszStyleName), 12},
                                            {offsetof(IFIMETRICS, dpwszFaceName), 16},
                                            {offsetof(IFIMETRICS, dpwszUniqueName), 20},
                                            {offsetof(IFIMETRICS, dpFontSim), 24},
                                            {offsetof(IFIMETRICS, lEmbedId), 28},
                                            {offsetof(IFIMETRICS, lItalicAngle), 32},
                                            {offsetof(IFIMETRICS, lCharBias), 36},
                                            {offsetof(IFIMETRICS, dpCharSets), 40},
                                            {offsetof(IFIMETRICS, jWinCharSet), 44},
                                            {offsetof(IFIMETRICS, jWinPitchAndFamily), 45},
                                            {offsetof(IFIMETRICS, usWinWeight), 46},
                                            {offsetof(IFIMETRICS, flInfo), 48},
                                            {offsetof(IFIMETRICS, fsSelection), 52},
                                            {offsetof(IFIMETRICS, fsType), 54},
                                            {offsetof(IFIMETRICS, fwdUnitsPerEm), 56},
                                            {offsetof(IFIMETRICS, fwdLowestPPEm), 58},
                                            {offsetof(IFIMETRICS, fwdWinAscender), 60},
                                            {offsetof(IFIMETRICS, fwdWinDescender), 62},
                                            {offsetof(IFIMETRICS, fwdMacAscender), 64},
                                            {offsetof(IFIMETRICS, fwdMacDescender), 66},
                                            {offsetof(IFIMETRICS, fwdMacLineGap), 68},
                                            {offsetof(IFIMETRICS, fwdTypoAscender), 70},
                                            {offsetof(IFIMETRICS, fwdTypoDescender), 72},
                                            {offsetof(IFIMETRICS, fwdTypoLineGap), 74},
                                            {offsetof(IFIMETRICS, fwdAveCharWidth), 76},
                                            {offsetof(IFIMETRICS, fwdMaxCharInc), 78},
                                            {offsetof(IFIMETRICS, fwdCapHeight), 80},
                                            {offsetof(IFIMETRICS, fwdXHeight), 82},
                                            {offsetof(IFIMETRICS, fwdSubscriptXSize), 84},
                                            {offsetof(IFIMETRICS, fwdSubscriptYSize), 86},
                                            {offsetof(IFIMETRICS, fwdSubscriptXOffset), 88},
                                            {offsetof(IFIMETRICS, fwdSubscriptYOffset), 90},
                                            {offsetof(IFIMETRICS, fwdSuperscriptXSize), 92},
                                            {offsetof(IFIMETRICS, fwdSuperscriptYSize), 94},
                                            {offsetof(IFIMETRICS, fwdSuperscriptXOffset), 96},
                                            {offsetof(IFIMETRICS, fwdSuperscriptYOffset), 98},
                                            {offsetof(IFIMETRICS, fwdUnderscoreSize), 100},
                                            {offsetof(IFIMETRICS, fwdUnderscorePosition), 102},
                                            {offsetof(IFIMETRICS, fwdStrikeoutSize), 104},
                                            {offsetof(IFIMETRICS, fwdStrikeoutPosition), 106},
                                            {offsetof(IFIMETRICS, chFirstChar), 108},
                                            {offsetof(IFIMETRICS, chLastChar), 109},
                                            {offsetof(IFIMETRICS, chDefaultChar), 110},
                                            {offsetof(IFIMETRICS, chBreakChar), 111},
                                            {offsetof(IFIMETRICS, wcFirstChar), 112},
                                            {offsetof(IFIMETRICS, wcLastChar), 114},
                                            {offsetof(IFIMETRICS, wcDefaultChar), 116},
                                            {offsetof(IFIMETRICS, wcBreakChar), 118},
                                            {offsetof(IFIMETRICS, ptlBaseline), 120},
                                            {offsetof(IFIMETRICS, ptlAspect), 128},
                                            {offsetof(IFIMETRICS, ptlCaret), 136},
                                            {offsetof(IFIMETRICS, rclFontBox), 144},
                                            {offsetof(IFIMETRICS, achVendId), 160},
                                            {offsetof(IFIMETRICS, cKerningPairs), 164},
                                            {offsetof(IFIMETRICS, ulPanoseCulture), 168},
                                            {offsetof(IFIMETRICS, panose), 172}};

// Evaluated at compile time by the assertion below, so a single field out of place stops the build
// before a test could read wrong values.
constexpr bool MatchesGeneratedLayout() {
    for (const FieldOffset& field : kGeneratedLayout) {
        if (field.native != field.generated)
            return false;
    }
    return true;
}

static_assert(MatchesGeneratedLayout());
// The last listed field, panose, is 10 bytes at 172 and ends at 182 on both targets; the sizes
// differ in what follows it.
static_assert(sizeof(IFIMETRICS) == (sizeof(void*) == 8 ? 192 : 184));
// Both structures are read straight out of the resource by a cast, so their sizes must be the same
// on both targets.
static_assert(sizeof(FONTSIM) == 12 && sizeof(FONTDIFF) == 20);

// The family names as a list of zero-ended names closed by an empty one (FM_INFO_FAMILY_EQUIV).
std::vector<std::wstring_view> FamiliesAt(const IFIMETRICS& metrics) {
    std::vector<std::wstring_view> families;
    for (PTRDIFF at = metrics.dpwszFamilyName;;) {
        // Checked before every name, so a list without its empty name ends the test instead of
        // running on past the block. The cast turns a negative offset into a huge one, which fails
        // as well.
        REQUIRE(static_cast<ULONG>(at) < metrics.cjThis);
        const std::wstring_view name = NameAt(metrics, at);
        if (name.empty())
            return families;
        families.push_back(name);
        // Steps over the name and its zero in bytes. A two-character name at 192 takes (2 + 1) * 2
        // = 6 bytes, so the next one is read at 198.
        at += static_cast<PTRDIFF>((name.size() + 1) * sizeof(wchar_t));
    }
}

// What one resource is expected to hold. The narrow strings are compared with those behind the
// metrics block, the wide ones with the names inside it.
struct ShippedFont {
    // The resource's number, equal to the face number by which the engine asks for the font.
    int id;
    const char* symbolSets;
    const wchar_t* face;
    // The leading space here and in selection belongs to the stored string and is compared with
    // it.
    const char* fontName;
    const char* selection;
    BYTE pitchAndFamily;
    const wchar_t* family;  // the printer's resident family
};

// Fonts 1 and 2 are one family and 3 and 4 the other. Within a pair the vertical font differs by
// J83V in place of J83 and by the at sign before its face name; the other strings and the family
// are the same.
constexpr ShippedFont kShippedFonts[] = {
    {1, "ROMA;J83;KATA", L"\u660E\u671D", " @CHUMINCYO", " ,4@I55 CHUMINCYO", 17, L"\u660E\u671D"},
    {2, "ROMA;J83V;KATA", L"@\u660E\u671D", " @CHUMINCYO", " ,4@I55 CHUMINCYO", 17, L"\u660E\u671D"},
    {3, "ROMA;J83;KATA", L"\uFF7A\uFF9E\uFF7C\uFF6F\uFF78", " @GOTHIC", " ,4@I55 GOTHIC", 33,
     L"\uFF7A\uFF9E\uFF7C\uFF6F\uFF78"},
    {4, "ROMA;J83V;KATA", L"@\uFF7A\uFF9E\uFF7C\uFF6F\uFF78", " @GOTHIC", " ,4@I55 GOTHIC", 33,
     L"\uFF7A\uFF9E\uFF7C\uFF6F\uFF78"},
};

}  // namespace

// Walks the resource from front to back: total size, metrics offset, zero bytes, widths, string
// offsets, then the strings behind the metrics. Together the checks leave no gap before the
// metrics block and no bytes after the last string.
TEST_CASE("Each device-font resource holds its widths, its five strings and its metrics block") {
    for (const ShippedFont& font : kShippedFonts) {
        CAPTURE(font.id);
        const std::span<const std::uint8_t> bytes = ResourceBytes(font.id, kDeviceFontResourceType);
        // The first word is the size of the whole resource, itself included.
        CHECK(U32(bytes, 0) == bytes.size());
        CHECK(U32(bytes, 4) == kMetricsOffset);
        // Bytes 8 to 59 are zero. REQUIRE stops at the first that is not, which spares a failure
        // for each of the rest.
        for (std::size_t at = 8; at < kWidthsOffset; ++at) {
            REQUIRE(bytes[at] == 0);
        }
        for (unsigned code = 0; code < 256; ++code) {
            CAPTURE(code);
            // Single-byte codes with a glyph of their own are 500 units wide, half the em, and all
            // others are 0. Code 0x41 is read at 60 + 2 * 65 = 190 and gives 500; 0x7F, just past
            // the first range, gives 0.
            const bool halfWidth = (code >= 0x20 && code <= 0x7E) || (code >= 0xA1 && code <= 0xDE);
            std::uint16_t width = 0;
            std::memcpy(&width, bytes.data() + kWidthsOffset + 2 * code, sizeof width);
            REQUIRE(width == (halfWidth ? 500 : 0));
        }
        // cjThis counts the names and simulations as well as the structure, so adding it to the
        // block's offset gives the end of the whole block.
        const auto& metrics = *reinterpret_cast<const IFIMETRICS*>(bytes.data() + kMetricsOffset);
        // The strings follow the metrics block, in order and each zero-ended.
        CHECK(U32(bytes, kStringOffsets) == kMetricsOffset + metrics.cjThis);
        // The offsets count from the start of the resource and stand four bytes apart, the last at
        // 588, right before the metrics.
        CHECK(StringAt(bytes, U32(bytes, kStringOffsets)) == font.symbolSets);
        CHECK(StringAt(bytes, U32(bytes, kStringOffsets + 4)) == font.fontName);
        CHECK(StringAt(bytes, U32(bytes, kStringOffsets + 8)) == font.selection);
        CHECK(StringAt(bytes, U32(bytes, kStringOffsets + 12)) == " none");
        CHECK(StringAt(bytes, U32(bytes, kStringOffsets + 16)) == " none");
        // sizeof counts the closing zero, 6 bytes for this string, so the resource must end
        // exactly behind it, without padding.
        CHECK(U32(bytes, kStringOffsets + 16) + sizeof " none" == bytes.size());
    }
}

// Reads the block as the engine does, by a cast to the structure. A value moved by a different
// layout would turn up in the wrong field here.
TEST_CASE("The metrics of every device font read right through this target's IFIMETRICS") {
    for (const ShippedFont& font : kShippedFonts) {
        CAPTURE(font.id);
        const std::span<const std::uint8_t> bytes = ResourceBytes(font.id, kDeviceFontResourceType);
        const auto& metrics = *reinterpret_cast<const IFIMETRICS*>(bytes.data() + kMetricsOffset);
        // The block's size is a multiple of the structure's alignment, 8 where its end holds a
        // pointer.
        CHECK(metrics.cjThis % alignof(IFIMETRICS) == 0);
        // Zero says that no extra structure follows IFIMETRICS.
        CHECK(metrics.cjIfiExtra == 0);
        // The names start right behind the structure, so its size is this target's.
        CHECK(metrics.dpwszFamilyName == sizeof(IFIMETRICS));
        // The engine reads every family name up to the empty one; a vertical face is its
        // resident family's second name.
        const std::vector<std::wstring_view> families = FamiliesAt(metrics);
        // A horizontal font lists one name, which is then both the first and the last. A vertical
        // one lists the family and then its own face, as in font 2, where the face is the family
        // with an at sign before it.
        CHECK(families.front() == font.family);
        CHECK(families.back() == font.face);
        // The view makes this compare characters; two plain pointers would compare addresses.
        CHECK(families.size() == (font.face == std::wstring_view(font.family) ? 1 : 2));
        CHECK(NameAt(metrics, metrics.dpwszStyleName) == L"Medium");
        CHECK(NameAt(metrics, metrics.dpwszFaceName) == font.face);
        // The unique name may hold more than the face name, so it is searched and not compared
        // whole.
        CHECK(NameAt(metrics, metrics.dpwszUniqueName).find(font.face) != std::wstring_view::npos);
        CHECK(metrics.lEmbedId == 0);
        CHECK(metrics.lItalicAngle == 0);
        CHECK(metrics.lCharBias == 0);
        // Without a list of character sets, jWinCharSet alone names the one the font supports.
        CHECK(metrics.dpCharSets == 0);
        CHECK(metrics.jWinCharSet == SHIFTJIS_CHARSET);
        CHECK(metrics.jWinPitchAndFamily == font.pitchAndFamily);
        CHECK(metrics.usWinWeight == FW_NORMAL);
        CHECK(metrics.flInfo == 0x18482038);
        // Already settled by the exact value above, but spelt out because the rule matters:
        // half-width glyphs advance 500 units and full-width ones 1000, so the font must not claim
        // one constant width, though its pitch is fixed.
        CHECK((metrics.flInfo & FM_INFO_CONSTANT_WIDTH) == 0);
        CHECK(metrics.fsSelection == FM_SEL_REGULAR);
        CHECK(metrics.fsType == FM_NO_EMBEDDING);
        // The vertical measures below share this em: the ascent of 900 and the descent of 100 fill
        // it exactly.
        CHECK(metrics.fwdUnitsPerEm == 1000);
        CHECK(metrics.fwdLowestPPEm == 1);
        CHECK(metrics.fwdWinAscender == 900);
        // The Windows descender is a positive distance, while the Mac and typographic ones are
        // signed positions and so negative for the same 100 units.
        CHECK(metrics.fwdWinDescender == 100);
        CHECK(metrics.fwdMacAscender == 900);
        CHECK(metrics.fwdMacDescender == -100);
        CHECK(metrics.fwdMacLineGap == 0);
        CHECK(metrics.fwdTypoAscender == 900);
        CHECK(metrics.fwdTypoDescender == -100);
        CHECK(metrics.fwdTypoLineGap == 0);
        // The average is the half-width advance and the maximum the full-width one.
        CHECK(metrics.fwdAveCharWidth == 500);
        CHECK(metrics.fwdMaxCharInc == 1000);
        CHECK(metrics.fwdCapHeight == 700);
        CHECK(metrics.fwdXHeight == 500);
        CHECK(metrics.fwdSubscriptXSize == 500);
        CHECK(metrics.fwdSubscriptYSize == 500);
        CHECK(metrics.fwdSubscriptXOffset == 0);
        CHECK(metrics.fwdSubscriptYOffset == 100);
        CHECK(metrics.fwdSuperscriptXSize == 500);
        CHECK(metrics.fwdSuperscriptYSize == 500);
        CHECK(metrics.fwdSuperscriptXOffset == 0);
        CHECK(metrics.fwdSuperscriptYOffset == 400);
        CHECK(metrics.fwdUnderscoreSize == 50);
        // Positions are measured upwards from the baseline: the underline lies 50 units below it
        // and the strikeout 300 above.
        CHECK(metrics.fwdUnderscorePosition == -50);
        CHECK(metrics.fwdStrikeoutSize == 50);
        CHECK(metrics.fwdStrikeoutPosition == 300);
        // The ch fields are single-byte codes in the font's character set and the wc fields are
        // Unicode, so the two ranges end at different numbers.
        CHECK(metrics.chFirstChar == 0x20);
        CHECK(metrics.chLastChar == 0xDF);
        CHECK(metrics.chDefaultChar == 0xA5);
        CHECK(metrics.chBreakChar == 0x20);
        CHECK(metrics.wcFirstChar == 0x20);
        CHECK(metrics.wcLastChar == 0xFFE5);
        CHECK(metrics.wcDefaultChar == 0x30FB);
        CHECK(metrics.wcBreakChar == 0x20);
        // The baseline runs along x and the caret stands straight up, which fits the italic angle
        // of 0.
        CHECK((metrics.ptlBaseline.x == 1 && metrics.ptlBaseline.y == 0));
        CHECK((metrics.ptlAspect.x == 1 && metrics.ptlAspect.y == 1));
        CHECK((metrics.ptlCaret.x == 0 && metrics.ptlCaret.y == 1));
        CHECK(metrics.rclFontBox.left == 0);
        // Top minus bottom is 900 + 100 = 1000, the em itself, so these fonts have no excess
        // height to take from the descender.
        CHECK(metrics.rclFontBox.top == 900);
        CHECK(metrics.rclFontBox.right == 500);
        CHECK(metrics.rclFontBox.bottom == -100);
        // The field is four characters without a closing zero, so the length is given; reading on
        // to a zero would run into the next field.
        CHECK(std::string_view(reinterpret_cast<const char*>(metrics.achVendId), 4) == "KELM");
        // Agrees with the empty list that DrvQueryFontTree returns for kerning pairs.
        CHECK(metrics.cKerningPairs == 0);
        CHECK(metrics.ulPanoseCulture == FM_PANOSE_CULTURE_LATIN);
        CHECK(metrics.panose.bFamilyType == PAN_FAMILY_TEXT_DISPLAY);
        // 17 picks out fonts 1 and 2, which have serifs; fonts 3 and 4 carry 33 and must be sans
        // serif.
        CHECK(metrics.panose.bSerifStyle ==
              (font.pitchAndFamily == 17 ? PAN_SERIF_COVE : PAN_SERIF_NORMAL_SANS));
        CHECK(metrics.panose.bWeight == PAN_WEIGHT_MEDIUM);
        CHECK(metrics.panose.bProportion == PAN_PROP_MONOSPACED);
        CHECK(metrics.panose.bXHeight == PAN_XHEIGHT_CONSTANT_SMALL);
    }
}

// Follows two levels of offsets, from the metrics to the FONTSIM and from there to a FONTDIFF for
// each simulated style.
TEST_CASE("Every device font simulates bold, italic and bold italic inside its metrics block") {
    struct Simulation {
        // A member pointer, so one loop can read the three offsets of FONTSIM in turn.
        PTRDIFF FONTSIM::*offset;
        USHORT weight;
        FSHORT selection;
    };
    const Simulation simulations[] = {{&FONTSIM::dpBold, FW_BOLD, FM_SEL_BOLD},
                                      {&FONTSIM::dpItalic, FW_NORMAL, FM_SEL_ITALIC},
                                      {&FONTSIM::dpBoldItalic, FW_BOLD, FM_SEL_BOLD | FM_SEL_ITALIC}};
    for (const ShippedFont& font : kShippedFonts) {
        CAPTURE(font.id);
        const std::span<const std::uint8_t> bytes = ResourceBytes(font.id, kDeviceFontResourceType);
        const auto* block = bytes.data() + kMetricsOffset;
        const auto& metrics = *reinterpret_cast<const IFIMETRICS*>(block);
        // The FONTSIM is read in place through a cast, so it has to be aligned for its type.
        REQUIRE(metrics.dpFontSim % alignof(FONTSIM) == 0);
        const auto& simulation = *reinterpret_cast<const FONTSIM*>(block + metrics.dpFontSim);
        for (const Simulation& expected : simulations) {
            // The offsets in FONTSIM count from the FONTSIM itself, not from the metrics, so the
            // two are added. With a FONTSIM at 208 and an offset of 12, the FONTDIFF would start
            // at 220.
            const PTRDIFF at = metrics.dpFontSim + simulation.*expected.offset;
            // All 20 bytes must end inside the block, which is checked before they are read: in a
            // block of 300 bytes a FONTDIFF could start at 280 at the latest.
            REQUIRE(at + sizeof(FONTDIFF) <= metrics.cjThis);
            const auto& difference = *reinterpret_cast<const FONTDIFF*>(block + at);
            CHECK(difference.usWinWeight == expected.weight);
            CHECK(difference.fsSelection == expected.selection);
            // The advances are those of the plain font, so simulating a style does not change the
            // width of a line.
            CHECK(difference.fwdAveCharWidth == 500);
            CHECK(difference.fwdMaxCharInc == 1000);
        }
    }
}

TEST_CASE("The resident family names are the Shift-JIS bytes of every font's first family name") {
    struct Family {
        std::string_view bytes;
        int font;
    };
    // The vertical fonts are compared with the same constant as the horizontal ones, since their
    // first family name has no at sign.
    for (const Family family : {Family{kResidentMinchoFamily, 1}, Family{kResidentMinchoFamily, 2},
                                Family{kResidentGothicFamily, 3}, Family{kResidentGothicFamily, 4}}) {
        CAPTURE(family.font);
        const std::span<const std::uint8_t> bytes = ResourceBytes(family.font, kDeviceFontResourceType);
        const auto& metrics = *reinterpret_cast<const IFIMETRICS*>(bytes.data() + kMetricsOffset);
        const std::wstring_view name = NameAt(metrics, metrics.dpwszFamilyName);
        // Room enough for both families: two kanji take 4 bytes, and five half-width katakana take
        // 5.
        char converted[16] = {};
        // The code page is given as 932, so the result does not depend on the system's own. As the
        // length is passed, no closing zero is written or counted, and the returned length is that
        // of the name alone.
        const int length = WideCharToMultiByte(932, 0, name.data(), static_cast<int>(name.size()), converted,
                                               sizeof converted, nullptr, nullptr);
        CHECK(std::string_view(converted, static_cast<std::size_t>(length)) == family.bytes);
    }
}
