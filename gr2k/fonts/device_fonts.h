// The printer's resident fonts as GDI sees them: four device fonts whose metrics and character
// tables are resources of this library, kept in a table per device record.
//
// Device-font resource (type 258, ids 1 to 4), little-endian: u32 its size; u32 the offset of
// the IFIMETRICS block (592); 52 zero bytes; 256 u16 widths of the single-byte codes (not read);
// five u32 offsets of the 8-bit zero-ended strings (symbol sets, font name, selection, two more);
// the IFIMETRICS block in the target's layout with its names and simulations; the strings.
//
// Glyph-set resource (type 260, ids 1 to 3), the engine's FD_GLYPHSET as a 32-bit system lays it
// out: u32 16 + 8 x runs; u32 0; u32 glyphs; u32 runs; per run u16 first character, u16 count,
// u32 0; then the u32 handles of all runs in order. A handle is the printer's character code.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace kelm::rendering {

struct DeviceRecord;

inline constexpr int kDeviceFontResourceType = 258;
inline constexpr int kGlyphSetResourceType = 260;
inline constexpr std::uint32_t kDeviceFontResources = 4;  // ids 1 to 4

// The value at `offset` of a resource's bytes, stored in the targets' own little-endian order;
// the caller has checked that it lies inside them.
template <class Value>
Value ValueAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    Value value{};
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// A glyph set in the engine's own layout: FD_GLYPHSET, its runs, then their handles, with each
// run's phg pointing at its handles. On x86-64 a run holds a 64-bit pointer and is wider than in
// the resource.
class GlyphSet {
public:
    FD_GLYPHSET* get() { return reinterpret_cast<FD_GLYPHSET*>(storage_.data()); }
    const FD_GLYPHSET* get() const { return reinterpret_cast<const FD_GLYPHSET*>(storage_.data()); }

    // The native copy of a resource's bytes; null when they do not hold a whole glyph set.
    static std::shared_ptr<GlyphSet> FromResource(std::span<const std::uint8_t> bytes);

private:
    std::vector<std::max_align_t> storage_;
};

// A row of the symbol-set table: the symbol sets a device font names, its character set, the
// glyph-set resource it prints with (0 none) and the slot whose copy of that set it shares.
struct SymbolSetRow {
    std::string_view symbolSets;
    BYTE charset;
    int glyphSetResource;
    std::size_t sharedSlot;
};

inline constexpr std::size_t kSymbolSetRows = 6;

struct DeviceFont {
    std::uint32_t fontType = 0;          // the row of the symbol-set table
    std::vector<std::uint8_t> resource;  // a checked copy; operator new aligns it for IFIMETRICS

    const IFIMETRICS& metrics() const;
};

struct DeviceFontTable {
    HMODULE module = nullptr;
    std::array<SymbolSetRow, kSymbolSetRows> symbolSets{};
    // The loaded glyph sets by row; a set shared by two rows is held once.
    std::array<std::shared_ptr<GlyphSet>, kSymbolSetRows> glyphSets;
    std::vector<DeviceFont> fonts;
};

// The four device fonts from the module's resources, each with its font type: the first of rows
// 0 to 3 whose symbol sets equal the font's, else 2. Null when a resource is missing or malformed.
std::unique_ptr<DeviceFontTable> LoadDeviceFontResources(DeviceRecord& device, HMODULE module);

// The native copy of glyph-set resource `id`; null when it is missing or malformed.
std::shared_ptr<GlyphSet> LoadGlyphSetResource(DeviceRecord& device, HMODULE module, int id);

// The glyph set of device font `face` (1 to the table's count), loaded into its row's slot on
// first use; null for another face, a font type without a set or a failed load.
const FD_GLYPHSET* GetGlyphSet(DeviceRecord& device, DeviceFontTable& table, ULONG face);

// Releases the table, each glyph set once.
void FreeDeviceFontTable(DeviceRecord& device, std::unique_ptr<DeviceFontTable> table);

// The metrics of device font `face` of the record, or null when the record offers no such font.
const IFIMETRICS* DeviceFontMetrics(const DeviceRecord& device, ULONG face);

// The record behind a font query of the engine; null with ERROR_INVALID_PARAMETER set when it
// is not a device record.
DeviceRecord* QueriedDevice(DHPDEV handle);

// DeviceFontMetrics for a font query: null with ERROR_INVALID_PARAMETER set for another face.
const IFIMETRICS* QueriedFace(const DeviceRecord& device, ULONG face);

// The advance of a character code in font units: half-width codes (single bytes, 0x8640 and
// 0x8500 to 0x85FF) take the average character width, every other code the maximum increment.
std::uint32_t DeviceGlyphWidth(const IFIMETRICS& metrics, HGLYPH glyph);

}  // namespace kelm::rendering
