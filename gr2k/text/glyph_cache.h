// The glyph cache of a device: which glyph bitmaps the current page has downloaded, so that a
// glyph sent once is later cited by its character code alone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "display_list/display_list_records.h"

namespace kelm::rendering {

struct DeviceRecord;

inline constexpr std::size_t kGlyphCacheBuckets = 1024;

// A downloaded glyph: the FONTOBJ's unique id, the cache generation it was sent in, and its code,
// which is a glyph index or a character as the string said. Keys that differ only in that never
// match: the printer keeps the two apart.
struct GlyphCacheEntry {
    std::uint32_t fontId = 0;
    std::uint16_t generation = 0;
    std::uint16_t character = 0;
    bool glyphIndex = false;

    bool operator==(const GlyphCacheEntry&) const = default;
};

struct GlyphCache {
    // Each bucket's keys in the order they were added; emptying keeps the vectors' room, so a
    // warm cache allocates nothing.
    std::array<std::vector<GlyphCacheEntry>, kGlyphCacheBuckets> buckets;
    // Counts the emptyings, so that no key of an earlier page matches; DrvResetPDEV carries it
    // over to the new record.
    std::int16_t generation = 0;

    // Room the glyph writers reuse from call to call: one glyph's bitmap data and a run's entries.
    std::vector<std::uint8_t> bitmap;
    std::vector<GlyphRunEntry> runEntries;
};

// The key of a code of a font in the cache's current generation.
GlyphCacheEntry CurrentGlyphKey(const DeviceRecord& device, std::uint32_t fontId, std::uint16_t character,
                                bool glyphIndex);

// The key's bucket: (font id + generation + code) modulo the bucket count.
std::uint32_t GlyphBucket(const GlyphCacheEntry& key);

// Whether the bucket holds the key; false for a bucket beyond the cache.
bool FindCachedGlyph(const DeviceRecord& device, std::uint32_t bucket, const GlyphCacheEntry& key);

// Adds the key at the end of the bucket; false for a bucket beyond the cache or when memory ran
// out.
bool AddCachedGlyph(DeviceRecord& device, std::uint32_t bucket, const GlyphCacheEntry& key);

// Forgets every glyph and counts a generation. The page end, the document end and DrvResetPDEV
// call it, so that a job never cites a glyph it did not send on the same page.
void FreeGlyphCache(DeviceRecord& device);

// FreeGlyphCache that also gives the cache's memory back, when an allocation has failed.
void ReleaseGlyphCache(DeviceRecord& device);

}  // namespace kelm::rendering
