// The run-length form of glyph bitmaps: its tokens for given rows, and that the decoder gets the
// rows back from it for every glyph of real fonts and for random bitmaps.
#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "decoder/glyph_decompression.h"
#include "display_list/record_fields.h"
#include "font_objects.h"
#include "service_functions.h"
#include "text/glyph_compression.h"

using namespace kelm::rendering;

namespace {

using ByteList = std::vector<std::uint8_t>;

// The tag "maxp" of the font's maximum-profile table, as GetFontData takes it, and where the
// table keeps its big-endian glyph count.
constexpr DWORD kMaximumProfileTable = 0x7078616D;
constexpr std::size_t kGlyphCountOffset = 4;

// The compressed form of one row, or empty when the raw row is to be sent.
ByteList CompressRow(const ByteList& row) {
    ByteList out(RoundUp4(row.size()), 0xEE);
    const std::size_t length = CompressGlyphBits(row, out, 1, static_cast<std::uint32_t>(row.size()));
    out.resize(length);
    return out;
}

ByteList Repeated(std::size_t count, std::uint8_t value) { return ByteList(count, value); }

ByteList Joined(std::initializer_list<ByteList> parts) {
    ByteList joined;
    for (const ByteList& part : parts) {
        joined.insert(joined.end(), part.begin(), part.end());
    }
    return joined;
}

// Compresses the rows and, when the compressed form is used, checks that it fits the room and
// that the decoder gives the rows back. Whether the compressed form was used.
bool RoundTrips(const ByteList& rows, std::uint32_t rowCount, std::uint32_t rowBytes) {
    ByteList out(RoundUp4(rows.size()), 0);
    const std::size_t length = CompressGlyphBits(rows, out, rowCount, rowBytes);
    if (length == 0) {
        return false;
    }
    REQUIRE(length <= out.size());
    const auto restored =
        test::decoder::DecompressGlyphBits(std::span(out).first(length), rowCount, rowBytes);
    REQUIRE(restored.has_value());
    REQUIRE(*restored == rows);
    return true;
}

// The number of glyphs of the font, from its maximum-profile table.
std::uint32_t GlyphCount(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    std::uint8_t table[kGlyphCountOffset + 2] = {};
    const DWORD read = GetFontData(dc, kMaximumProfileTable, 0, table, sizeof table);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return read == sizeof table ? (table[kGlyphCountOffset] << 8 | table[kGlyphCountOffset + 1]) : 0;
}

}  // namespace

TEST_CASE("Glyph rows compress to the tokens of their zeros, literals and repeats") {
    struct Case {
        const char* what;
        ByteList row;
        ByteList compressed;  // empty: the raw row is sent
    };
    const Case cases[] = {
        {"a literal of three, trailing zeros dropped",
         {0x01, 0x02, 0x03, 0x00, 0x00},
         {0x02, 0x01, 0x02, 0x03}},
        {"a literal of two, a repeat of four, a literal of one",
         {0x01, 0x02, 0x03, 0x03, 0x03, 0x03, 0x04},
         {0x01, 0x01, 0x02, 0x82, 0x03, 0x00, 0x04}},
        {"a literal stops before three equal bytes and a zero",
         {0x01, 0x02, 0x02, 0x02, 0x00, 0x01},
         {0x00, 0x01, 0x81, 0x02, 0x08, 0x01}},
        {"two zeros before a literal", {0x00, 0x00, 0x01}, {0x10, 0x01}},
        {"a repeat of ten takes a length extension",
         Joined({{0x09}, Repeated(10, 0x01), {0x02}}),
         {0x00, 0x09, 0x87, 0x01, 0x01, 0x00, 0x02}},
        {"an all-zero bitmap is sent raw", Repeated(12, 0x00), {}},
        {"a literal of eight does not fit its own size", {1, 2, 3, 4, 5, 6, 7, 8}, {}},
        {"fifteen zeros take one extension byte", Joined({Repeated(15, 0), {0x05}}), {0x78, 0x00, 0x05}},
        {"270 zeros continue the extension past 255",
         Joined({Repeated(270, 0), {0x05}}),
         {0x78, 0xFF, 0x00, 0x05}},
        {"a repeat of 264 bytes", Repeated(264, 0x3C), {0x87, 0xFF, 0x00, 0x3C}},
    };
    for (const Case& each : cases) {
        CAPTURE(each.what);
        CHECK(CompressRow(each.row) == each.compressed);
    }
}

TEST_CASE("A compressed form of 65536 bytes or more is not used") {
    ByteList rows;
    for (int i = 0; i < 40000; ++i) {
        rows.push_back(0x01);
        rows.push_back(0x00);
    }
    // Every pair is one token of two bytes: 80000 bytes fit the room but not the 16-bit length.
    CHECK(CompressRow(rows).empty());
    rows.resize(60000);
    CHECK(CompressRow(rows).size() == 60000);
}

TEST_CASE("Glyph compression round-trips on real glyphs and on random bitmaps") {
    SUBCASE("every glyph of three faces at three sizes") {
        for (const wchar_t* face : {L"Liberation Sans", L"Liberation Serif", L"Liberation Mono"}) {
            for (const LONG emHeight : {13, 42, 150}) {
                kelm::test::engine::EngineFont font(face, emHeight, 600);
                REQUIRE(font.ready());
                const std::uint32_t glyphs = GlyphCount(font.font());
                REQUIRE(glyphs > 200);
                std::uint32_t compressed = 0;
                for (HGLYPH glyph = 0; glyph < glyphs; ++glyph) {
                    CAPTURE(glyph);
                    void* data = nullptr;
                    if (kelm::test::engine::services::FONTOBJ_cGetGlyphs(font.get(), FO_GLYPHBITS, 1, &glyph,
                                                                         &data) != 1)
                        continue;
                    const GLYPHBITS& bits = *static_cast<GLYPHDATA*>(data)->gdf.pgb;
                    const auto rowBytes = static_cast<std::uint32_t>((bits.sizlBitmap.cx + 7) / 8);
                    const auto rows = static_cast<std::uint32_t>(bits.sizlBitmap.cy);
                    const ByteList raw(bits.aj, bits.aj + std::size_t{rowBytes} * rows);
                    compressed += RoundTrips(raw, rows, rowBytes) ? 1 : 0;
                }
                // Most glyphs are smaller compressed; the blank ones go raw.
                CHECK(compressed > glyphs / 2);
            }
        }
    }
    SUBCASE("seeded random bitmaps of many shapes and densities") {
        std::mt19937 random(20261229);
        for (int trial = 0; trial < 3000; ++trial) {
            const auto rowBytes =
                std::uniform_int_distribution<std::uint32_t>(1, trial % 50 == 0 ? 400 : 24)(random);
            const auto rowCount =
                std::uniform_int_distribution<std::uint32_t>(1, trial % 50 == 0 ? 400 : 80)(random);
            // Ink density, and how likely a byte repeats the one before it.
            const double ink = std::uniform_real_distribution<double>(0.0, 1.0)(random);
            const double repeat = std::uniform_real_distribution<double>(0.0, 1.0)(random);
            std::bernoulli_distribution inked(ink);
            std::bernoulli_distribution repeats(repeat);
            std::uniform_int_distribution<int> byte(1, trial % 3 == 0 ? 3 : 255);
            ByteList rows(std::size_t{rowBytes} * rowCount);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (i > 0 && repeats(random)) {
                    rows[i] = rows[i - 1];
                } else {
                    rows[i] = inked(random) ? static_cast<std::uint8_t>(byte(random)) : 0;
                }
            }
            CAPTURE(trial);
            const bool used = RoundTrips(rows, rowCount, rowBytes);
            if (std::all_of(rows.begin(), rows.end(), [](std::uint8_t value) { return value == 0; })) {
                CHECK_FALSE(used);
            }
        }
    }
}
