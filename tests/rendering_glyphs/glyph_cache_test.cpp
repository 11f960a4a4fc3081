// The glyph cache's keys: what is found again, what never matches, and emptying.
#include <doctest/doctest.h>

#include "device/device_record.h"
#include "text/glyph_cache.h"

using namespace kelm::rendering;

namespace {

// The key carries the generation the device has at the time of the call, so a key taken before the
// cache is emptied stays a key of the old generation.
GlyphCacheEntry Key(const DeviceRecord& device, std::uint32_t fontId, std::uint16_t character,
                    bool glyphIndex = false) {
    return CurrentGlyphKey(device, fontId, character, glyphIndex);
}

bool Add(DeviceRecord& device, const GlyphCacheEntry& key) {
    return AddCachedGlyph(device, GlyphBucket(key), key);
}
bool Find(const DeviceRecord& device, const GlyphCacheEntry& key) {
    return FindCachedGlyph(device, GlyphBucket(key), key);
}

}  // namespace

TEST_CASE("Glyphs that share a bucket are each found again, and only they") {
    DeviceRecord device;
    device.glyphs.generation = 3;
    // (font + generation + code) modulo 1024 is the same for all of these.
    const GlyphCacheEntry first = Key(device, 40, 0x61);
    // The sums are 140 for first, 1164 for this key and 2188 for third, and each leaves 140 modulo
    // 1024.
    const GlyphCacheEntry second = Key(device, 40, 0x61 + 1024);
    const GlyphCacheEntry third = Key(device, 40 + 2048, 0x61);
    // Exchanging font and code keeps the sum, so only a comparison of the separate fields can tell
    // this key from first.
    const GlyphCacheEntry swapped = Key(device, 0x61, 40);
    REQUIRE(GlyphBucket(first) == (40 + 3 + 0x61));
    REQUIRE(GlyphBucket(second) == GlyphBucket(first));
    REQUIRE(GlyphBucket(third) == GlyphBucket(first));
    REQUIRE(GlyphBucket(swapped) == GlyphBucket(first));
    for (const GlyphCacheEntry& key : {first, second, third}) {
        CHECK(Add(device, key));
    }
    CHECK(device.glyphs.buckets[GlyphBucket(first)].size() == 3);
    for (const GlyphCacheEntry& key : {first, second, third}) {
        CHECK(Find(device, key));
    }
    // This key was never added, and a bucket with three other glyphs in it must not be enough for
    // a hit.
    CHECK_FALSE(Find(device, swapped));
}

TEST_CASE("A glyph index never matches a character of the same code") {
    DeviceRecord device;
    const GlyphCacheEntry character = Key(device, 9, 0x41);
    const GlyphCacheEntry index = Key(device, 9, 0x41, true);
    // The flag takes no part in the bucket, so both keys meet in one bucket and the lookup itself
    // has to compare it.
    REQUIRE(GlyphBucket(character) == GlyphBucket(index));
    CHECK(Add(device, character));
    CHECK(Find(device, character));
    CHECK_FALSE(Find(device, index));
    CHECK(Add(device, index));
    CHECK(Find(device, index));
}

TEST_CASE("Emptying the cache forgets every glyph and moves the generation on") {
    DeviceRecord device;
    // The largest signed 16-bit value, so that the next step wraps to -32768, which a key holds as
    // 0x8000.
    device.glyphs.generation = 32767;
    const GlyphCacheEntry old = Key(device, 5, 0x30);
    CHECK(Add(device, old));
    const std::size_t room = device.glyphs.buckets[GlyphBucket(old)].capacity();
    FreeGlyphCache(device);
    CHECK(device.glyphs.generation == -32768);
    CHECK_FALSE(Find(device, old));
    CHECK(device.glyphs.buckets[GlyphBucket(old)].empty());
    CHECK(device.glyphs.buckets[GlyphBucket(old)].capacity() == room);  // kept for the next page
    // The same glyph on the next page has another key and bucket.
    const GlyphCacheEntry next = Key(device, 5, 0x30);
    CHECK(next.generation == 0x8000);
    // By the bucket sum the old key lies at (5 + 32767 + 48) modulo 1024 = 52 and the next one at
    // 53.
    CHECK(GlyphBucket(next) != GlyphBucket(old));
    CHECK_FALSE(Find(device, next));

    // Releasing moves the generation on as well, but unlike emptying it also gives up the bucket's
    // storage.
    ReleaseGlyphCache(device);
    CHECK(device.glyphs.generation == -32767);
    CHECK(device.glyphs.buckets[GlyphBucket(old)].capacity() == 0);
}

TEST_CASE("A bucket beyond the cache holds nothing and takes nothing") {
    DeviceRecord device;
    const GlyphCacheEntry key = Key(device, 1, 2);
    // This is the first index past the last bucket; the key is an ordinary one, so only the index
    // can make the add fail.
    CHECK_FALSE(AddCachedGlyph(device, kGlyphCacheBuckets, key));
    CHECK_FALSE(FindCachedGlyph(device, kGlyphCacheBuckets, key));
}
