/*
 * Lets DrvTextOut run on a font and a string built in memory, by replacing the three engine
 * services that give a font's metrics and transform. TextFixture publishes its font through one
 * file-wide pointer, and the replacements answer for that font alone, so one fixture can be alive
 * at a time. The pointer is set before the services are replaced and cleared after they are
 * restored. TestString supplies its own glyph positions, and the readers at the end decode numbers
 * from record bytes.
 */
#include "text_fixture.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "path_objects.h"
#include "service_functions.h"

namespace kelm::test {
namespace {

constexpr FWORD kUnitsPerEm = 2048;
constexpr FWORD kAscender = 1854;
constexpr FWORD kDescender = 434;

TestFont* currentFont = nullptr;

IFIMETRICS* APIENTRY MetricsOfFont(FONTOBJ* font) {
    return currentFont != nullptr && font == &currentFont->object ? &currentFont->metrics() : nullptr;
}

// The font's own address serves as the transform handle. It is only compared in ReadTransform and
// never read as an XFORMOBJ.
XFORMOBJ* APIENTRY TransformOfFont(FONTOBJ* font) {
    return currentFont != nullptr && font == &currentFont->object ? reinterpret_cast<XFORMOBJ*>(currentFont)
                                                                  : nullptr;
}

ULONG APIENTRY ReadTransform(XFORMOBJ* transform, XFORML* matrix) {
    if (transform != reinterpret_cast<XFORMOBJ*>(currentFont) || matrix == nullptr) {
        return DDI_ERROR;
    }
    *matrix = currentFont->transform;
    // GX_GENERAL is returned even for a plain scale, so the caller has to look at the matrix
    // itself.
    return GX_GENERAL;
}

}  // namespace

TestFont::TestFont(const std::wstring& family, const std::wstring& face, ULONG unique) {
    const std::size_t names = (family.size() + face.size() + 2) * sizeof(wchar_t);
    // The storage is counted in 8-byte units, and the extra one covers the remainder that the
    // division cuts off: 100 bytes become 12 + 1 units. The 2 in `names` is for the terminators.
    bytes_.resize((sizeof(IFIMETRICS) + names) / sizeof(std::uint64_t) + 1);
    IFIMETRICS& ifi = metrics();
    ifi.cjThis = static_cast<ULONG>(sizeof(IFIMETRICS) + names);
    auto* text = reinterpret_cast<wchar_t*>(reinterpret_cast<std::uint8_t*>(&ifi) + sizeof(IFIMETRICS));
    ifi.dpwszFamilyName = sizeof(IFIMETRICS);
    text = std::copy(family.begin(), family.end(), text);
    *text++ = L'\0';
    // Name offsets are in bytes from the start of the metrics. The face name starts behind the
    // family name and its terminator, so a family of four letters puts it 10 bytes after the
    // structure.
    ifi.dpwszFaceName = static_cast<PTRDIFF>(sizeof(IFIMETRICS) + (family.size() + 1) * sizeof(wchar_t));
    text = std::copy(face.begin(), face.end(), text);
    *text = L'\0';
    ifi.jWinCharSet = ANSI_CHARSET;
    ifi.jWinPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    ifi.usWinWeight = FW_NORMAL;
    ifi.fwdUnitsPerEm = kUnitsPerEm;
    ifi.fwdWinAscender = kAscender;
    ifi.fwdWinDescender = kDescender;
    ifi.wcDefaultChar = L'?';
    object.iUniq = unique;
    object.flFontType = TRUETYPE_FONTTYPE;
    SetEm(100);
}

void TestFont::SetEm(float pixels, float degrees) {
    // The matrix takes design units to pixels: an em of 100 gives 100 / 2048, about 0.049 pixels a
    // unit.
    const float scale = pixels / kUnitsPerEm;
    const double radians = degrees * std::numbers::pi / 180;
    const auto c = static_cast<float>(std::cos(radians) * scale);
    const auto s = static_cast<float>(std::sin(radians) * scale);
    // y grows downwards on the page: a baseline turned counter-clockwise rises to the right.
    transform =
        XFORML{engine::ToFloatl(c), engine::ToFloatl(-s), engine::ToFloatl(s), engine::ToFloatl(c), 0, 0};
}

void TestFont::Mirror() {
    float down = 0;
    // The matrix holds FLOATL values, so the bits are copied into a float before the sign is
    // turned. A second call restores the transform.
    std::memcpy(&down, &transform.eM22, sizeof down);
    transform.eM22 = engine::ToFloatl(-down);
}

TestString::TestString(const std::wstring& characters, std::vector<POINTL> positions) : text(characters) {
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Handles count from 1, so no glyph has handle 0.
        glyphs.push_back(GLYPHPOS{static_cast<HGLYPH>(i + 1), nullptr, positions[i]});
    }
    object.cGlyphs = static_cast<ULONG>(glyphs.size());
    object.flAccel = SO_HORIZONTAL;
    object.pgp = glyphs.data();
    object.pwszOrg = text.data();
    // An empty string has no first or last position, and its background box stays as it was
    // initialised.
    if (!positions.empty()) {
        // Positions (100, 200) and (160, 200) give the box 100, 110, 210, 220, close to the ascent
        // and descent at an em of 100.
        object.rclBkGround = {positions.front().x, positions.front().y - 90, positions.back().x + 50,
                              positions.back().y + 20};
    }
}

TextFixture::TextFixture() {
    currentFont = &font;
    const HMODULE self = GetModuleHandleW(nullptr);
    overrides.push_back(
        std::make_unique<engine::ServiceOverride>(self, engine::services::FONTOBJ_pifi, MetricsOfFont));
    overrides.push_back(std::make_unique<engine::ServiceOverride>(self, engine::services::FONTOBJ_pxoGetXform,
                                                                  TransformOfFont));
    overrides.push_back(
        std::make_unique<engine::ServiceOverride>(self, engine::services::XFORMOBJ_iGetXform, ReadTransform));
}

TextFixture::~TextFixture() {
    // Removes the overrides last first, while currentFont is still set.
    while (!overrides.empty()) {
        overrides.pop_back();
    }
    currentFont = nullptr;
}

BOOL TextFixture::Draw(TestString& string, RECTL* opaque, BRUSHOBJ* opaqueBrush, RECTL* extra, MIX mix) {
    // The driver takes the extra rectangles before the opaque one, the reverse of the order of
    // Draw's own parameters.
    return DrvTextOut(&surface, &string.object, &font.object, nullptr, extra, opaque, &foreground,
                      opaqueBrush, nullptr, mix);
}

std::int32_t S32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::int32_t>(U32At(bytes, offset));
}

std::int16_t S16At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    // The low byte comes first, and the cast restores the sign: FE FF reads as -2. The caller must
    // make sure that both bytes exist.
    return static_cast<std::int16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

}  // namespace kelm::test
