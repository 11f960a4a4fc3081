#include "text/glyph_cache.h"

#include <algorithm>
#include <new>

#include "device/device_record.h"

namespace kelm::rendering {

GlyphCacheEntry CurrentGlyphKey(const DeviceRecord& device, std::uint32_t fontId, std::uint16_t character,
                                bool glyphIndex) {
    return {.fontId = fontId,
            .generation = static_cast<std::uint16_t>(device.glyphs.generation),
            .character = character,
            .glyphIndex = glyphIndex};
}

std::uint32_t GlyphBucket(const GlyphCacheEntry& key) {
    return (key.fontId + key.generation + key.character) % kGlyphCacheBuckets;
}

bool FindCachedGlyph(const DeviceRecord& device, std::uint32_t bucket, const GlyphCacheEntry& key) {
    if (bucket >= kGlyphCacheBuckets)
        return false;
    const std::vector<GlyphCacheEntry>& keys = device.glyphs.buckets[bucket];
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool AddCachedGlyph(DeviceRecord& device, std::uint32_t bucket, const GlyphCacheEntry& key) {
    if (bucket >= kGlyphCacheBuckets)
        return false;
    try {
        device.glyphs.buckets[bucket].push_back(key);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void FreeGlyphCache(DeviceRecord& device) {
    for (std::vector<GlyphCacheEntry>& keys : device.glyphs.buckets)
        keys.clear();
    ++device.glyphs.generation;
}

void ReleaseGlyphCache(DeviceRecord& device) {
    FreeGlyphCache(device);
    for (std::vector<GlyphCacheEntry>& keys : device.glyphs.buckets)
        std::vector<GlyphCacheEntry>().swap(keys);
    std::vector<std::uint8_t>().swap(device.glyphs.bitmap);
    std::vector<GlyphRunEntry>().swap(device.glyphs.runEntries);
}

}  // namespace kelm::rendering
