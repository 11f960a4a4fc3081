// Reading the glyph bitmaps' run-length form back to raw rows.
#include <doctest/doctest.h>

#include <cstdint>
#include <vector>

#include "decoder/glyph_decompression.h"

namespace test::decoder {
namespace {

using ByteVector = std::vector<std::uint8_t>;

// Fills with zeros up to the size of the bitmap, so that a case needs to list only the bytes that
// its tokens produce.
ByteVector Padded(ByteVector bytes, std::size_t size) {
    bytes.resize(size, 0);
    return bytes;
}

// A token's low three bits give a length, the next four a count of zeros that come first, and the
// top bit marks a repeat. A literal is one byte longer than its length bits say and a repeat two:
// 0x02 copies three bytes, 0x82 repeats one byte four times, and 0x10 writes two zeros and then
// one literal byte.
TEST_CASE("compressed glyph rows expand to the bytes they stand for") {
    struct Case {
        const char* name;
        ByteVector compressed;
        std::uint32_t rows, rowBytes;
        ByteVector raw;
    };
    const ByteVector tenOnes(10, 0x01);
    ByteVector nineTenOnesTwo{0x09};
    nineTenOnesTwo.insert(nineTenOnesTwo.end(), tenOnes.begin(), tenOnes.end());
    nineTenOnesTwo.push_back(0x02);
    // A zero count of 15 goes on in further bytes, which are added up until one is below 0xFF:
    // 0x78, 0xFF, 0x03 stands for 15 + 255 + 3 = 273 zeros.
    ByteVector longZeros(15 + 255 + 3, 0);
    longZeros.push_back(0x07);
    ByteVector longLiteral(8 + 255 + 1);
    // No byte is zero, so a literal that stops short can't pass for the zero fill.
    for (std::size_t index = 0; index < longLiteral.size(); ++index)
        longLiteral[index] = static_cast<std::uint8_t>(index % 250 + 1);
    // Length bits of 7 are extended in the same way: 8 + 255 + 1 = 264 bytes.
    ByteVector longLiteralCompressed{0x07, 0xFF, 0x01};
    longLiteralCompressed.insert(longLiteralCompressed.end(), longLiteral.begin(), longLiteral.end());
    const Case cases[] = {
        {"a literal of three; the rest of the bitmap is zero",
         {0x02, 0x01, 0x02, 0x03},
         1,
         5,
         {0x01, 0x02, 0x03, 0x00, 0x00}},
        {"literal, repeat of four, literal",
         {0x01, 0x01, 0x02, 0x82, 0x03, 0x00, 0x04},
         1,
         7,
         {0x01, 0x02, 0x03, 0x03, 0x03, 0x03, 0x04}},
        {"repeat of three, then a zero and a literal",
         {0x00, 0x01, 0x81, 0x02, 0x08, 0x01},
         2,
         3,
         {0x01, 0x02, 0x02, 0x02, 0x00, 0x01}},
        {"zeros before a literal", {0x10, 0x01}, 1, 3, {0x00, 0x00, 0x01}},
        {"a repeat whose length is extended",
         {0x00, 0x09, 0x87, 0x01, 0x01, 0x00, 0x02},
         3,
         4,
         nineTenOnesTwo},
        {"a zero count extended over two bytes",
         {0x78, 0xFF, 0x03, 0x07},
         1,
         static_cast<std::uint32_t>(longZeros.size()),
         longZeros},
        {"a literal extended over two bytes", longLiteralCompressed, 1,
         static_cast<std::uint32_t>(longLiteral.size()), longLiteral},
        {"no tokens: all zero", {}, 2, 2, ByteVector(4, 0)},
        {"a token filling the bitmap to its last byte", {0x81, 0xAA}, 1, 3, {0xAA, 0xAA, 0xAA}},
    };
    for (const Case& test : cases) {
        CAPTURE(test.name);
        const auto raw = DecompressGlyphBits(test.compressed, test.rows, test.rowBytes);
        REQUIRE(raw.has_value());
        CHECK(*raw == Padded(test.raw, std::size_t{test.rows} * test.rowBytes));
    }
}

// Output that would overrun the bitmap and input that ends inside a token both give an empty
// result, not partial rows. 0x20 asks for four zeros and one literal, five bytes where four fit;
// after 0x78, 0xFF another count byte must follow.
TEST_CASE("malformed compressed glyph rows give nothing") {
    struct Case {
        const char* name;
        ByteVector compressed;
        std::uint32_t rows, rowBytes;
    };
    const Case cases[] = {
        {"a literal beyond the bitmap", {0x02, 0x01, 0x02, 0x03}, 1, 2},
        {"zeros beyond the bitmap", {0x20, 0x01}, 1, 4},
        {"a repeat one byte too long", {0x81, 0xAA}, 1, 2},
        {"a zero count extension cut off", {0x78, 0xFF}, 1, 600},
        {"a length extension cut off", {0x07}, 1, 600},
        {"literal data cut off", {0x03, 0x01, 0x02}, 1, 8},
        {"a repeat without its byte", {0x80}, 1, 8},
        {"a token for an empty bitmap", {0x00, 0x01}, 0, 1},
    };
    for (const Case& test : cases) {
        CAPTURE(test.name);
        CHECK_FALSE(DecompressGlyphBits(test.compressed, test.rows, test.rowBytes).has_value());
    }
}

}  // namespace
}  // namespace test::decoder
