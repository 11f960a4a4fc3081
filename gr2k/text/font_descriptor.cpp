/*
 * Turns the engine's metrics, string flags and transform into a font descriptor and sees to it
 * that the display list has a select record for it. Both builders begin with CommonFields, convert
 * the family and face names to printer text, choose the glyph type and end in SelectFont.
 * SelectFont shares the device's graphics cache with later calls and skips the record when the
 * font has not changed. A builder fills the caller's descriptor even when the record cannot be
 * written, and then returns false.
 */
#include "text/font_descriptor.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "device/device_record.h"
#include "fonts/resident_families.h"
#include "text/device_text.h"
#include "text/text_geometry.h"

namespace kelm::rendering {
namespace {

constexpr std::size_t kNameCharacters = 128;  // of a font name, converted for the printer
// One byte less than the buffer, so that a name of full length still ends in a zero.
constexpr std::size_t kNameTextBytes = kFontNameBufferSize - 1;
constexpr std::int32_t kAngleScale = 5000;
constexpr std::int32_t kFullCircle = 360;
constexpr std::int32_t kLargestShort = std::numeric_limits<std::int16_t>::max();
constexpr std::string_view kEudcName{"EUDC"};
// The full-width letters D, F and G that begin the names of the printer's own EUDC faces.
constexpr std::string_view kFullWidthDfg{"\x82\x63\x82\x65\x82\x66"};
constexpr std::wstring_view kGaiji{L"\u5916\u5B57"};  // "external characters"
constexpr wchar_t kPrivateUseFirst = 0xE000;
constexpr wchar_t kPrivateUseLast = 0xF8FF;

using NameBuffer = std::array<char, kFontNameBufferSize>;

// A name of the metrics, read no further than the metrics' own size and 128 characters.
std::wstring_view MetricsName(const IFIMETRICS& metrics, PTRDIFF offset) {
    // A name must start behind the fixed structure, inside cjThis and on a whole wchar_t;
    // otherwise it counts as empty, as with an offset of 0. The first test also rules out negative
    // offsets before the cast to an unsigned type.
    if (offset < static_cast<PTRDIFF>(sizeof(IFIMETRICS)) ||
        static_cast<std::size_t>(offset) >= metrics.cjThis || offset % sizeof(wchar_t) != 0) {
        return {};
    }
    const auto* text =
        reinterpret_cast<const wchar_t*>(reinterpret_cast<const std::uint8_t*>(&metrics) + offset);
    // With 10 bytes left behind the offset, room is 5 characters. The search ends there, so a name
    // without a terminating zero is still read within the metrics.
    const std::size_t room = std::min<std::size_t>(
        (metrics.cjThis - static_cast<std::size_t>(offset)) / sizeof(wchar_t), kNameCharacters);
    return {text, static_cast<std::size_t>(std::find(text, text + room, L'\0') - text)};
}

// The name as 8-bit text, zero-ended in a zero-filled buffer, within `textBytes`.
NameBuffer ConvertName(std::wstring_view name, std::size_t textBytes = kNameTextBytes) {
    NameBuffer buffer{};
    UnicodeToDeviceText(std::span<char>(buffer.data(), std::min(textBytes, kNameTextBytes)), name);
    return buffer;
}

std::string_view TextOf(const NameBuffer& buffer) { return {buffer.data()}; }

std::uint16_t SaturatedU16(std::int32_t value) {
    // Out-of-range sizes stick to the nearest end instead of wrapping: 70000 gives 65535 and -5
    // gives 0.
    return static_cast<std::uint16_t>(
        std::clamp<std::int32_t>(value, 0, std::numeric_limits<std::uint16_t>::max()));
}

// The font type after the tests of one of its names.
std::uint8_t TypeAfterName(std::uint8_t type, std::string_view converted, std::wstring_view wide,
                           bool eudcFonts) {
    // BuildFontDescriptor feeds the result for the family name into the call for the face name.
    // With EUDC fonts off, a face called EUDC therefore takes back outlines that embedding rights,
    // mirroring or the family name had chosen.
    if (converted == kEudcName) {
        if (eudcFonts) {
            type = FontType::Outlines;
        } else if (type == FontType::Outlines) {
            type = FontType::GlyphCodes;
        }
    }
    // The prefix is in Shift-JIS, so this match depends on the engine's ANSI code page; the gaiji
    // test below reads the wide name and does not.
    if (type != FontType::Outlines && converted.starts_with(kFullWidthDfg)) {
        type = FontType::Outlines;
    }
    if (eudcFonts && wide.find(kGaiji) != std::wstring_view::npos) {
        type = FontType::Outlines;
    }
    return type;
}

// A vector brought into the signed 16-bit range in the same direction.
std::pair<std::int16_t, std::int16_t> ShortVector(std::int32_t x, std::int32_t y) {
    // The 64-bit arithmetic holds the absolute value of the smallest 32-bit number and the
    // products below. Both parts shrink by the same factor: (40000, 20000) becomes (32767, 16383),
    // which keeps the angle but for rounding.
    const std::int64_t largest = std::max(std::abs(std::int64_t{x}), std::abs(std::int64_t{y}));
    if (largest > kLargestShort) {
        x = static_cast<std::int32_t>(x * std::int64_t{kLargestShort} / largest);
        y = static_cast<std::int32_t>(y * std::int64_t{kLargestShort} / largest);
    }
    return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

// The fields that engine fonts and bitmap text share; the names are left empty.
FontDescriptor CommonFields(const STROBJ& string, const FONTOBJ& font, const IFIMETRICS& metrics,
                            const XFORML& transform, const TextSizes& sizes) {
    FontDescriptor out;
    out.simulatedItalic = (font.flFontType & FO_SIM_ITALIC) != 0;
    out.simulatedBold = (font.flFontType & FO_SIM_BOLD) != 0;
    out.vertical = (string.flAccel & SO_VERTICAL) != 0;
    out.charSet = metrics.jWinCharSet;
    out.pitchAndFamily = metrics.jWinPitchAndFamily;
    out.weight = metrics.usWinWeight;
    out.escapement = EscapementOf(transform);
    out.emHeight = SaturatedU16(sizes.emHeight);
    out.emWidth = SaturatedU16(sizes.emWidth);
    out.internalLeading =
        static_cast<std::int16_t>(std::clamp<std::int32_t>(sizes.internalLeading, 0, kLargestShort));
    out.defaultCharacter = metrics.wcDefaultChar;
    return out;
}

// Whether two descriptors give the same font-select record.
bool SameSelect(const FontDescriptor& a, const FontDescriptor& b) {
    // The family name is not compared, so descriptors that differ only there count as equal. The
    // face names are compared as whole buffers, which works because ConvertName fills the rest
    // with zeros.
    return a.simulatedItalic == b.simulatedItalic && a.simulatedBold == b.simulatedBold && a.type == b.type &&
           a.vertical == b.vertical && a.charSet == b.charSet && a.pitchAndFamily == b.pitchAndFamily &&
           a.weight == b.weight && a.escapement == b.escapement && a.emHeight == b.emHeight &&
           a.emWidth == b.emWidth && a.internalLeading == b.internalLeading &&
           a.defaultCharacter == b.defaultCharacter && a.faceName == b.faceName;
}

// Writes the select record unless the page's font is already this one. A record that is not to
// be remembered (EUDC text) leaves no font selected, so that the next call selects again.
bool SelectFont(DeviceRecord& device, const FONTOBJ& font, const FontDescriptor& descriptor,
                std::uint8_t opcode, bool remember) {
    GraphicsStateCache& cache = device.graphics;
    // The engine's font id must match as well, so a different font is selected anew even when its
    // descriptor is equal.
    if (remember && cache.fontSelected && cache.fontOpcode == opcode && cache.fontId == font.iUniq &&
        SameSelect(cache.font, descriptor)) {
        return true;
    }
    // Cleared before the write, so that after a failed one the next call writes a record instead
    // of relying on a font the list does not hold.
    cache.fontSelected = false;
    const std::uint8_t* record = opcode == Opcode::DeviceFontSelect
                                     ? WriteDeviceFontSelectRecord(device.output, descriptor)
                                     : WriteFontSelectRecord(device.output, descriptor);
    if (record == nullptr) {
        return false;
    }
    if (remember) {
        cache.fontSelected = true;
        cache.fontOpcode = opcode;
        cache.fontId = font.iUniq;
        cache.font = descriptor;
    }
    return true;
}

bool HasPrivateUseCharacter(const STROBJ& string) {
    if (string.pwszOrg == nullptr) {
        return false;
    }
    // The glyph count serves as the length of the original text.
    const std::wstring_view text(string.pwszOrg, string.cGlyphs);
    return std::any_of(text.begin(), text.end(),
                       [](wchar_t c) { return c >= kPrivateUseFirst && c <= kPrivateUseLast; });
}

// "_" and the id in lower-case hexadecimal, after as much of the name as leaves room for them.
NameBuffer WithFontId(std::wstring_view name, ULONG id) {
    // The digits come out lowest first and are then turned round: id 0x1A2F gives "_1a2f", with
    // length 5. The do loop gives id 0 one digit, "_0". Eight digits at most make 9 characters,
    // which fit the 12.
    char suffix[12] = {'_'};
    std::size_t length = 1;
    char digits[8];
    std::size_t count = 0;
    do {
        digits[count++] = "0123456789abcdef"[id & 0xF];
        id >>= 4;
    } while (id != 0);
    while (count > 0) {
        suffix[length++] = digits[--count];
    }
    // A long name is cut, never the id. The suffix is copied without a terminator, because the
    // zero-filled buffer still has at least one zero behind it.
    NameBuffer buffer = ConvertName(name, kNameTextBytes - length);
    std::memcpy(buffer.data() + std::strlen(buffer.data()), suffix, length);
    return buffer;
}

}  // namespace

std::uint16_t EscapementOf(const XFORML& transform) {
    // The scaled elements can exceed 16 bits, so they are brought into range together before the
    // angle is taken.
    const auto [x, y] = ShortVector(ScaleByFloat(FloatOf(transform.eM11), kAngleScale),
                                    ScaleByFloat(FloatOf(transform.eM12), kAngleScale));
    const int angle = AngleOfVector(x, y);
    // Reverses the sense of rotation and keeps the result from being negative: 90 becomes 270, -90
    // becomes 90, and 0 stays 0 rather than becoming 360.
    return static_cast<std::uint16_t>(angle <= 0 ? -angle : kFullCircle - angle);
}

bool BuildFontDescriptor(DeviceRecord& device, STROBJ& string, FONTOBJ& font, const IFIMETRICS& metrics,
                         const XFORML& transform, const TextSizes& sizes, FontDescriptor& out) {
    out = CommonFields(string, font, metrics, transform, sizes);
    const bool eudcFonts = device.eudcFontSelection != 0;
    const bool embeddable = (metrics.fsType & (FM_READONLY_EMBED | FM_EDITABLE_EMBED)) != 0;
    const std::int32_t across = ScaleByFloat(FloatOf(transform.eM11), kAngleScale);
    const std::int32_t down = ScaleByFloat(FloatOf(transform.eM22), kAngleScale);
    // Only opposite signs count. A half turn makes both elements negative and a quarter turn makes
    // both zero, so neither is taken for mirroring.
    const bool mirrored = (across > 0 && down < 0) || (across < 0 && down > 0);
    std::uint8_t type = embeddable || mirrored ? FontType::Outlines : FontType::GlyphCodes;

    const std::wstring_view family = MetricsName(metrics, metrics.dpwszFamilyName);
    const std::wstring_view face = MetricsName(metrics, metrics.dpwszFaceName);
    out.familyName = ConvertName(family);
    type = TypeAfterName(type, TextOf(out.familyName), family, eudcFonts);
    out.faceName = ConvertName(face);
    type = TypeAfterName(type, TextOf(out.faceName), face, eudcFonts);
    // Comes after the name tests because it must win over them: glyph indices require outlines
    // even where an EUDC name had just switched back to glyph codes.
    if ((string.flAccel & SO_GLYPHINDEX_TEXTOUT) != 0) {
        type = FontType::Outlines;
    }
    bool eudcText = false;
    if (eudcFonts) {
        if (HasPrivateUseCharacter(string)) {
            type = FontType::Outlines;
            eudcText = true;
        }
        // Uses the plain names, so it has to run before the font id is appended to them below.
        eudcText = eudcText || TextOf(out.familyName) == kEudcName || TextOf(out.faceName) == kEudcName;
    }
    out.type = type;
    const bool selectEveryCall = eudcText && type == FontType::Outlines;
    // The id keeps fonts of the same name apart in the record. Since such text is not remembered,
    // each call writes its own record, and ordinary text that follows is selected again too.
    if (selectEveryCall) {
        out.familyName = WithFontId(family, font.iUniq);
        out.faceName = WithFontId(face, font.iUniq);
    }
    return SelectFont(device, font, out, Opcode::FontSelect, !selectEveryCall);
}

// Takes neither embedding rights, mirroring nor EUDC settings into account; the names alone decide
// the type. The font is remembered in the same cache as engine fonts, where the opcode tells the
// two kinds of record apart.
bool BuildBitmapFontDescriptor(DeviceRecord& device, STROBJ& string, FONTOBJ& font, const IFIMETRICS& metrics,
                               const XFORML& transform, const TextSizes& sizes, FontDescriptor& out) {
    out = CommonFields(string, font, metrics, transform, sizes);
    out.familyName = ConvertName(MetricsName(metrics, metrics.dpwszFamilyName));
    out.faceName = ConvertName(MetricsName(metrics, metrics.dpwszFaceName));
    const auto resident = [](std::string_view name) {
        return name == kResidentMinchoFamily || name == kResidentGothicFamily;
    };
    // One exact match, of family or face, is enough for glyph codes. The type then picks the
    // opcode, so glyph bitmaps go with the device-font record and resident families with the
    // ordinary one.
    out.type = resident(TextOf(out.familyName)) || resident(TextOf(out.faceName)) ? FontType::GlyphCodes
                                                                                  : FontType::GlyphBitmaps;
    return SelectFont(device, font, out,
                      out.type == FontType::GlyphBitmaps ? Opcode::DeviceFontSelect : Opcode::FontSelect,
                      true);
}

}  // namespace kelm::rendering
