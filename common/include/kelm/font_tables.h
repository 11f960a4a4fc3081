// The three font tables of a printer: the device fonts its model description declares, the
// option fonts of its font cartridges, and the table that names the device font which replaces
// each TrueType face.
//
// The rows are the exact records that printer data stores (little-endian, wide texts of 16-bit
// characters ended by a zero inside their field). A context keeps the tables as values beside its
// settings buffer, and every copy of the settings (the saved copy, the snapshots) copies them too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelm {

inline constexpr std::size_t kFontNameChars = 32;  // with the terminator

// 68 bytes: u32 font id from the model description, then the font name.
struct DeviceFontRow {
    std::uint32_t fontId = 0;
    std::array<wchar_t, kFontNameChars> name{};
    friend bool operator==(const DeviceFontRow&, const DeviceFontRow&) = default;
};

// 128 bytes: the TrueType face name, then the name of the device font that replaces it.
struct FontSubstitutionRow {
    std::array<wchar_t, kFontNameChars> faceName{};
    std::array<wchar_t, kFontNameChars> deviceFont{};
    friend bool operator==(const FontSubstitutionRow&, const FontSubstitutionRow&) = default;
};

// The layouts hold where wide characters have 16 bits, as on Windows.
static_assert(sizeof(wchar_t) != 2 || sizeof(DeviceFontRow) == 68);
static_assert(sizeof(wchar_t) != 2 || sizeof(FontSubstitutionRow) == 128);

// The settings items 10004-10009 (row counts and rows) as values.
struct FontTables {
    std::vector<FontSubstitutionRow> substitution;  // kdmFontTableNum, kdmFontTable
    std::vector<DeviceFontRow> deviceFonts;         // kdmDeviceFontNum, kdmDeviceFont
    std::vector<DeviceFontRow> optionFonts;         // kdmOptionFontNum, kdmOptionFont
    friend bool operator==(const FontTables&, const FontTables&) = default;
};

}  // namespace kelm
