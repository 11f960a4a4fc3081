#include "text/glyph_bitmaps.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string_view>

#include "device/device_record.h"
#include "display_list/record_fields.h"
#include "text/glyph_cache.h"
#include "text/glyph_compression.h"
#include "text/text_geometry.h"

namespace kelm::rendering {
namespace {

// The factor by which the transform's diagonal is probed for a mirrored font.
constexpr std::int32_t kMirrorProbe = 5000;
constexpr std::string_view kEudcFontName = "EUDC";
constexpr std::size_t kPixelsPerByte = 8;          // glyph rows hold one bit a pixel, in whole bytes
constexpr std::size_t kLargestRunGlyphs = 0xFFFF;  // a glyph run counts its glyphs in 16 bits

bool HoldsGlyphIndexes(const STROBJ& string) { return (string.flAccel & SO_GLYPHINDEX_TEXTOUT) != 0; }

std::uint8_t GlyphFlags(const STROBJ& string) {
    return HoldsGlyphIndexes(string) ? GlyphFlag::GlyphIndexes : GlyphFlag::Characters;
}

std::string_view NameOf(const std::array<char, kFontNameBufferSize>& name) {
    return {name.data(), strnlen(name.data(), name.size())};
}

// Glyphs are cached unless the font is an EUDC font (its glyphs are the user's and change under
// the same codes) or the transform mirrors it (the diagonal's signs differ).
bool CachingAllowed(const XFORML& transform, const FontDescriptor& descriptor) {
    if (NameOf(descriptor.familyName) == kEudcFontName || NameOf(descriptor.faceName) == kEudcFontName)
        return false;
    const std::int32_t across = ScaleByFloat(FloatOf(transform.eM11), kMirrorProbe);
    const std::int32_t down = ScaleByFloat(FloatOf(transform.eM22), kMirrorProbe);
    return !((across > 0 && down < 0) || (across < 0 && down > 0));
}

// The engine's bitmap of a glyph; null when it has none.
const GLYPHBITS* BitsOfGlyph(FONTOBJ& font, const GLYPHPOS& glyph) {
    HGLYPH handle = glyph.hg;
    GLYPHDATA* data = nullptr;
    if (FONTOBJ_cGetGlyphs(&font, FO_GLYPHBITS, 1, &handle, reinterpret_cast<PVOID*>(&data)) == 0 ||
        data == nullptr)
        return nullptr;
    const GLYPHBITS* bits = data->gdf.pgb;
    if (bits == nullptr || bits->sizlBitmap.cx < 0 || bits->sizlBitmap.cy < 0)
        return nullptr;
    return bits;
}

// Whether the glyph's bitmap lies within the device's 32-bit coordinates; one beyond them is off
// every page, and its rectangle could not be written.
bool FitsCoordinates(const PlacedGlyph& placed, const GLYPHBITS& bits) {
    const std::int64_t left = std::int64_t{placed.position.x} + bits.ptlOrigin.x;
    const std::int64_t top = std::int64_t{placed.position.y} + bits.ptlOrigin.y;
    return left >= std::numeric_limits<LONG>::min() && top >= std::numeric_limits<LONG>::min() &&
           left + bits.sizlBitmap.cx <= std::numeric_limits<LONG>::max() &&
           top + bits.sizlBitmap.cy <= std::numeric_limits<LONG>::max();
}

// Whether a step between glyphs fits a glyph run's 16-bit offsets.
bool FitsOffset(std::int64_t step) {
    return step >= std::numeric_limits<std::int16_t>::min() &&
           step <= std::numeric_limits<std::int16_t>::max();
}

bool HasPixels(const GLYPHBITS& bits) { return bits.sizlBitmap.cx != 0 && bits.sizlBitmap.cy != 0; }

// Where the glyph's bitmap begins on the page.
POINTL BitmapCorner(const PlacedGlyph& placed, const GLYPHBITS& bits) {
    return {static_cast<LONG>(std::int64_t{placed.position.x} + bits.ptlOrigin.x),
            static_cast<LONG>(std::int64_t{placed.position.y} + bits.ptlOrigin.y)};
}

// The bitmap's place on the page and, as its reference point, the character's cell top.
GlyphPlacement PlacementOf(const PlacedGlyph& placed, const GLYPHBITS& bits, std::int32_t ascent,
                           int escapement) {
    const POINTL corner = BitmapCorner(placed, bits);
    const POINTL top = CellTop(placed.position, ascent, escapement);
    return {.cell = {corner.x, corner.y, static_cast<LONG>(std::int64_t{corner.x} + bits.sizlBitmap.cx),
                     static_cast<LONG>(std::int64_t{corner.y} + bits.sizlBitmap.cy)},
            .x = top.x,
            .y = top.y,
            .character = static_cast<std::uint16_t>(placed.character)};
}

GlyphBitmapData BitmapWithoutData(const GLYPHBITS& bits, POINTL corner) {
    GlyphBitmapData bitmap;
    bitmap.left = corner.x;
    bitmap.top = corner.y;
    bitmap.width = static_cast<std::uint32_t>(bits.sizlBitmap.cx);
    bitmap.height = static_cast<std::uint32_t>(bits.sizlBitmap.cy);
    return bitmap;
}

// The glyph's data in the record's reused buffer: compressed when that form is used, else the raw
// rows. None when the buffer could not be had.
std::optional<GlyphBitmapData> PrepareBitmapData(DeviceRecord& device, const GLYPHBITS& bits, POINTL corner) {
    const auto rowBytes = static_cast<std::uint32_t>(
        (static_cast<std::size_t>(bits.sizlBitmap.cx) + kPixelsPerByte - 1) / kPixelsPerByte);
    const auto rows = static_cast<std::uint32_t>(bits.sizlBitmap.cy);
    const std::size_t size = std::size_t{rowBytes} * rows;
    std::vector<std::uint8_t>& buffer = device.glyphs.bitmap;
    try {
        buffer.assign(RoundUp4(size), 0);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> raw(bits.aj, size);
    GlyphBitmapData bitmap = BitmapWithoutData(bits, corner);
    if (const std::size_t compressed = CompressGlyphBits(raw, buffer, rows, rowBytes); compressed != 0) {
        bitmap.data = std::span<const std::uint8_t>(buffer).first(compressed);
        bitmap.kind = GlyphDataKind::Compressed;
    } else {
        std::copy(raw.begin(), raw.end(), buffer.begin());
        bitmap.data = std::span<const std::uint8_t>(buffer).first(size);
        bitmap.kind = GlyphDataKind::RawRows;
    }
    return bitmap;
}

// PrepareBitmapData that empties the glyph cache to make room when memory runs out, and tries once
// more.
std::optional<GlyphBitmapData> PrepareBitmapDataMakingRoom(DeviceRecord& device, const GLYPHBITS& bits,
                                                           POINTL corner) {
    if (std::optional<GlyphBitmapData> bitmap = PrepareBitmapData(device, bits, corner))
        return bitmap;
    ReleaseGlyphCache(device);
    std::optional<GlyphBitmapData> bitmap = PrepareBitmapData(device, bits, corner);
    if (!bitmap)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return bitmap;
}

GlyphCacheEntry KeyOf(const DeviceRecord& device, const FONTOBJ& font, const STROBJ& string,
                      const PlacedGlyph& placed) {
    return CurrentGlyphKey(device, font.iUniq, static_cast<std::uint16_t>(placed.character),
                           HoldsGlyphIndexes(string));
}

}  // namespace

bool WriteGlyphBitmaps(DeviceRecord& device, FONTOBJ& font, STROBJ& string, const TextSizes& sizes,
                       const XFORML& transform, const FontDescriptor& descriptor) {
    const bool caching = CachingAllowed(transform, descriptor);
    if (!caching || descriptor.escapement != 0 || (string.flAccel & SO_VERTICAL) != 0)
        return WriteGlyphBitmapsEach(device, font, string, sizes.ascent, caching, descriptor);
    return WriteGlyphRun(device, font, string, sizes.ascent, descriptor);
}

bool WriteGlyphBitmapsEach(DeviceRecord& device, FONTOBJ& font, STROBJ& string, std::int32_t ascent,
                           bool caching, const FontDescriptor& descriptor) {
    std::uint8_t flags = GlyphFlags(string);
    GlyphWalk walk(string);
    while (const std::optional<PlacedGlyph> placed = walk.Next()) {
        const GLYPHBITS* bits = BitsOfGlyph(font, *placed->glyph);
        // A glyph outside the coordinates draws nothing; one without pixels is only worth caching.
        if (bits == nullptr || !FitsCoordinates(*placed, *bits) || (!caching && !HasPixels(*bits)))
            continue;
        const GlyphPlacement placement = PlacementOf(*placed, *bits, ascent, descriptor.escapement);
        const POINTL corner = BitmapCorner(*placed, *bits);
        const GlyphCacheEntry key = KeyOf(device, font, string, *placed);
        if (caching && FindCachedGlyph(device, GlyphBucket(key), key)) {
            flags |= GlyphFlag::FoundInCache;
            if (WriteGlyphBitmapRecord(device.output, true, placement, flags,
                                       BitmapWithoutData(*bits, corner)) == nullptr)
                return false;
            continue;
        }
        const std::optional<GlyphBitmapData> bitmap = PrepareBitmapDataMakingRoom(device, *bits, corner);
        if (!bitmap || WriteGlyphBitmapRecord(device.output, caching, placement, flags, *bitmap) == nullptr)
            return false;
        // Making room may have emptied the cache, and so moved the generation on.
        const GlyphCacheEntry sentKey = KeyOf(device, font, string, *placed);
        if (caching && !AddCachedGlyph(device, GlyphBucket(sentKey), sentKey))
            ReleaseGlyphCache(device);
    }
    return true;
}

bool DownloadGlyphs(DeviceRecord& device, FONTOBJ& font, STROBJ& string) {
    const std::uint8_t flags = GlyphFlags(string);
    GlyphWalk walk(string);
    while (const std::optional<PlacedGlyph> placed = walk.Next()) {
        const GLYPHBITS* bits = BitsOfGlyph(font, *placed->glyph);
        const GlyphCacheEntry key = KeyOf(device, font, string, *placed);
        if (bits == nullptr || FindCachedGlyph(device, GlyphBucket(key), key))
            continue;
        const std::optional<GlyphBitmapData> bitmap = PrepareBitmapData(device, *bits, {});
        if (!bitmap)
            return false;
        // A bitmap without rows has nothing to send, and a download record must carry data. A
        // glyph whose record could not be written is not cached: a run would cite it unsent.
        if (!bitmap->data.empty() &&
            WriteGlyphDownloadRecord(device.output, flags, key.character, *bitmap) == nullptr)
            return false;
        if (!AddCachedGlyph(device, GlyphBucket(key), key))
            return false;
    }
    return true;
}

bool WriteGlyphRun(DeviceRecord& device, FONTOBJ& font, STROBJ& string, std::int32_t ascent,
                   const FontDescriptor& descriptor) {
    // A glyph that could not be downloaded leaves the printer's cache unsure: it is emptied, and
    // the string still goes out whole, glyph by glyph with its data.
    if (!DownloadGlyphs(device, font, string)) {
        ReleaseGlyphCache(device);
        return WriteGlyphBitmapsEach(device, font, string, ascent, false, descriptor);
    }
    std::vector<GlyphRunEntry>& entries = device.glyphs.runEntries;
    entries.clear();
    try {
        entries.reserve(string.cGlyphs);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    // A run whose first glyph has no bits starts at the background's corner.
    const RECTL& background = string.rclBkGround;
    POINTL start{background.left, background.top};
    POINTL previous = start;
    bool offsetsFit = true;
    GlyphWalk walk(string);
    while (const std::optional<PlacedGlyph> placed = walk.Next()) {
        GlyphRunEntry entry{.character = static_cast<std::uint16_t>(placed->character)};
        if (const GLYPHBITS* bits = BitsOfGlyph(font, *placed->glyph)) {
            const POINTL corner = BitmapCorner(*placed, *bits);
            if (entries.empty()) {
                start = corner;
            } else {
                const std::int64_t dx = std::int64_t{corner.x} - previous.x;
                const std::int64_t dy = std::int64_t{corner.y} - previous.y;
                offsetsFit = offsetsFit && FitsOffset(dx) && FitsOffset(dy);
                entry.dx = static_cast<std::int16_t>(dx);
                entry.dy = static_cast<std::int16_t>(dy);
            }
            previous = corner;
        }
        entries.push_back(entry);
    }
    // A run could not count them all, or place glyphs this far apart: the glyphs, downloaded by
    // now, are cited one by one.
    if (entries.size() > kLargestRunGlyphs || !offsetsFit)
        return WriteGlyphBitmapsEach(device, font, string, ascent, true, descriptor);
    return WriteGlyphRunRecord(device.output, background, GlyphFlags(string), start.x, start.y, entries) !=
           nullptr;
}

}  // namespace kelm::rendering
