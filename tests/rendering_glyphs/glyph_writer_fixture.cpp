/*
 * Runs the glyph writer on a prepared device and turns what it leaves behind into values a test
 * can compare. The constructor completes the font, transform and descriptor that Write hands to
 * WriteGlyphBitmaps. Parsed then cuts the recorded bytes into records, while BitsOf asks the font
 * engine for the same glyph directly. RowsOf brings a record's glyph data into the form BitsOf
 * returns, so that the two can be compared byte by byte.
 */
#include "glyph_writer_fixture.h"

#include <doctest/doctest.h>

#include "decoder/glyph_decompression.h"
#include "service_functions.h"
#include "text/glyph_bitmaps.h"

namespace kelm::test {

std::vector<int> OpcodesOf(const std::vector<ListRecord>& records) {
    std::vector<int> opcodes;
    for (const ListRecord& record : records) {
        opcodes.push_back(record.opcode);
    }
    return opcodes;
}

GlyphWriterFixture::GlyphWriterFixture() {
    REQUIRE(font.ready());
    // The other members start at zero, so setting these two to one gives the identity transform.
    transform.eM11 = engine::ToFloatl(1.0f);
    transform.eM22 = engine::ToFloatl(1.0f);
    descriptor.type = rendering::FontType::GlyphBitmaps;
    std::strcpy(descriptor.familyName.data(), "Liberation Sans");
    std::strcpy(descriptor.faceName.data(), "Liberation Sans");
}

bool GlyphWriterFixture::Write(engine::EngineString& string) {
    return rendering::WriteGlyphBitmaps(device, *font.get(), *string.get(), sizes, transform, descriptor);
}

std::vector<ListRecord> GlyphWriterFixture::Parsed() const {
    const std::vector<std::uint8_t> bytes = Records();
    const std::vector<std::size_t> offsets = Offsets();
    std::vector<ListRecord> records;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        // A record ends where the next begins, and the last ends with the bytes: offsets 0 and 12
        // in 40 bytes give records of 12 and 28 bytes. The opcode stays in as byte 0, so field
        // offsets count from it.
        const std::size_t end = i + 1 < offsets.size() ? offsets[i + 1] : bytes.size();
        records.push_back({bytes[offsets[i]], {bytes.begin() + offsets[i], bytes.begin() + end}});
    }
    return records;
}

EngineBits GlyphWriterFixture::BitsOf(const GLYPHPOS& glyph) {
    HGLYPH handle = glyph.hg;
    void* data = nullptr;
    REQUIRE(engine::services::FONTOBJ_cGetGlyphs(font.get(), FO_GLYPHBITS, 1, &handle, &data) == 1);
    const GLYPHBITS& bits = *static_cast<GLYPHDATA*>(data)->gdf.pgb;
    EngineBits result{.origin = bits.ptlOrigin,
                      .width = static_cast<std::uint32_t>(bits.sizlBitmap.cx),
                      .height = static_cast<std::uint32_t>(bits.sizlBitmap.cy),
                      .rows = {}};
    // The rows are copied out of the engine's glyph data. Each is rounded up to whole bytes before
    // multiplying: 13 pixels by 10 rows is 2 * 10 = 20 bytes.
    result.rows.assign(bits.aj, bits.aj + (result.width + 7) / 8 * result.height);
    return result;
}

// The caller must keep dataOffset and count within the record. The height and row width for
// expanding come from bits, which must therefore belong to the same glyph.
std::vector<std::uint8_t> GlyphWriterFixture::RowsOf(const ListRecord& record, std::size_t dataOffset,
                                                     std::uint32_t count, std::uint32_t kind,
                                                     const EngineBits& bits) {
    const std::span<const std::uint8_t> data(record.bytes.data() + dataOffset, count);
    if (kind == rendering::GlyphDataKind::RawRows) {
        return {data.begin(), data.end()};
    }
    REQUIRE(kind == rendering::GlyphDataKind::Compressed);
    const auto rows = ::test::decoder::DecompressGlyphBits(data, bits.height, (bits.width + 7) / 8);
    REQUIRE(rows.has_value());
    return *rows;
}

std::size_t GlyphWriterFixture::CachedGlyphs() const {
    std::size_t count = 0;
    for (const auto& bucket : device.glyphs.buckets) {
        count += bucket.size();
    }
    return count;
}

}  // namespace kelm::test
