// PNG pictures of pages: checksums, and a picture read back by a small inflater of our own.
#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "decoder/png_writer.h"
#include "decoder/zlib_stream.h"
#include "test_folder.h"

namespace test::decoder {
namespace {

using ByteVector = std::vector<std::uint8_t>;

// The span points into the caller's text without copying it, so the text must outlive it; string
// literals do. Their closing zero is not part of the view.
std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Performs no bounds check: the caller makes sure that four bytes from `at` exist. The first byte
// is cast before its shift because a promoted int could not hold a value of 0x80 or more moved up
// by 24 bits.
std::uint32_t BigEndian(const ByteVector& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
           bytes[at + 3];
}

// Reads deflate data of fixed-code blocks, the only kind the writer makes.
class FixedInflater {
public:
    // Keeps only a view, so the compressed bytes must stay alive until Run returns.
    explicit FixedInflater(std::span<const std::uint8_t> data) : data_(data) {}

    // Returns nothing for another block type, a bad symbol or data that ends early. Position and
    // failure carry over between calls, so one object serves one stream.
    std::optional<ByteVector> Run() {
        ByteVector out;
        bool last = false;
        while (!last) {
            last = Bits(1) == 1;
            if (Bits(2) != 1)
                return std::nullopt;
            for (;;) {
                const unsigned symbol = Symbol();
                // failed_ has to be tested along with the symbol: past the end Bits yields zeros,
                // and seven zero bits are the code of 256, so cut-off data would otherwise look
                // like a proper end of block. Symbols 286 and 287 have codes but no meaning.
                if (failed_ || symbol > 285)
                    return std::nullopt;
                if (symbol < 256) {
                    out.push_back(static_cast<std::uint8_t>(symbol));
                    continue;
                }
                if (symbol == 256)
                    break;
                if (!CopyMatch(symbol, out))
                    return std::nullopt;
            }
        }
        return out;
    }

private:
    // Takes bits from the lowest of each byte upwards and puts the first one lowest in the result:
    // from the byte 0b00000101, Bits(3) gives 5. Reading past the end sets failed_ for good and
    // returns 0, dropping bits already gathered.
    unsigned Bits(unsigned count) {
        unsigned value = 0;
        for (unsigned bit = 0; bit < count; ++bit, ++position_) {
            if (position_ / 8 >= data_.size()) {
                failed_ = true;
                return 0;
            }
            value |= ((data_[position_ / 8] >> (position_ % 8)) & 1u) << bit;
        }
        return value;
    }
    // Huffman codes arrive highest bit first, unlike the plain numbers Bits reads, so each new bit
    // is shifted in from below. `code` holds the bits read so far, which lets Symbol lengthen a
    // code step by step.
    unsigned Code(unsigned code, unsigned more) {
        for (unsigned bit = 0; bit < more; ++bit)
            code = code << 1 | Bits(1);
        return code;
    }
    // Fixed codes: 7 bits for 256 to 279, 8 bits for 0 to 143 and 280 to 287, 9 bits for 144 to 255.
    unsigned Symbol() {
        // The shortest codes are tried first, and the value ranges tell whether another bit
        // belongs to the code. For example, 0011000 is 0x18, too large for seven bits; with a
        // further 0 it becomes 0x30, the literal 0. What is left after eight bits starts at 0xC8,
        // so nine bits start at 0x190, the literal 144.
        unsigned code = Code(0, 7);
        if (code <= 0x17)
            return 256 + code;
        code = Code(code, 1);
        if (code >= 0x30 && code <= 0xBF)
            return code - 0x30;
        if (code >= 0xC0 && code <= 0xC7)
            return 280 + code - 0xC0;
        return 144 + Code(code, 1) - 0x190;
    }
    bool CopyMatch(unsigned symbol, ByteVector& out) {
        static constexpr unsigned kLengthBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                   15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                   67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr unsigned kDistanceBase[] = {
            1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
            193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        const unsigned lengthCode = symbol - 257;
        // Length codes from 8 on come in groups of four with one more extra bit per group. Symbol
        // 265 is code 8: one extra bit on base 11, so 11 or 12. Symbol 285 stands apart, 258
        // without extra bits.
        const unsigned lengthExtra = lengthCode < 8 || lengthCode == 28 ? 0 : (lengthCode - 4) / 4;
        const unsigned length = kLengthBase[lengthCode] + Bits(lengthExtra);
        // The distance code is five bits, highest first, while its extra bits are a plain number.
        // Codes 30 and 31 can be read but lie beyond the table, so they are refused before the
        // lookup.
        const unsigned distanceCode = Code(0, 5);
        if (distanceCode >= 30)
            return false;
        const unsigned distanceExtra = distanceCode < 4 ? 0 : (distanceCode - 2) / 2;
        const unsigned distance = kDistanceBase[distanceCode] + Bits(distanceExtra);
        // A distance may not reach back before the first output byte.
        if (failed_ || distance > out.size())
            return false;
        // Copies byte by byte because a match may overlap its own output: distance 1 and length 3
        // repeat the last byte three times. As `out` grows, the source index moves along with it.
        for (unsigned index = 0; index < length; ++index)
            out.push_back(out[out.size() - distance]);
        return true;
    }

    std::span<const std::uint8_t> data_;
    std::size_t position_ = 0;
    bool failed_ = false;
};

// Undoes the row filters none, sub and up of 3-byte pixels.
std::optional<ByteVector> Unfilter(const ByteVector& filtered, std::uint32_t width, std::uint32_t height) {
    const std::size_t rowBytes = width * 3;
    // Each row has a filter byte in front: 53 pixels make 159 + 1 bytes, and nine rows make 1440.
    if (filtered.size() != (rowBytes + 1) * height)
        return std::nullopt;
    ByteVector pixels;
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t filter = filtered[y * (rowBytes + 1)];
        for (std::size_t at = 0; at < rowBytes; ++at) {
            // The predictor stays 0 for the first pixel of a row under sub and for the first row
            // under up, where no neighbour exists. Otherwise it comes from `pixels`, bytes already
            // restored, not from the filtered input.
            std::uint8_t predictor = 0;
            if (filter == 1 && at >= 3)
                predictor = pixels[y * rowBytes + at - 3];
            else if (filter == 2 && y > 0)
                predictor = pixels[(y - 1) * rowBytes + at];
            else if (filter > 2)
                return std::nullopt;
            // The sum wraps at 256, as PNG filters require: 200 + 100 gives 44.
            pixels.push_back(static_cast<std::uint8_t>(filtered[y * (rowBytes + 1) + 1 + at] + predictor));
        }
    }
    return pixels;
}

// Ten white columns on the left give long repeats, the rest changes from pixel to pixel, and the
// third component jumps at column 30. The casts wrap: at x = 52, y = 8 the first component is 372
// - 256 = 116.
Raster SampleRaster() {
    Raster raster;
    raster.width = 53;
    raster.height = 9;
    raster.pixels.assign(53 * 9 * 3, 0xFF);
    for (std::uint32_t y = 0; y < raster.height; ++y) {
        for (std::uint32_t x = 10; x < raster.width; ++x) {
            raster.Set(x, y,
                       {static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(x * y),
                        static_cast<std::uint8_t>(x < 30 ? 0 : 200)});
        }
    }
    return raster;
}

TEST_CASE("the checksums give the known answers") {
    CHECK(Crc32(AsBytes("IEND")) == 0xAE426082);
    CHECK(Crc32(AsBytes("123456789")) == 0xCBF43926);
    // A checksum can be continued: the CRC of the first part, passed as second argument, leads to
    // the same value as the whole text in one go.
    CHECK(Crc32(AsBytes("6789"), Crc32(AsBytes("12345"))) == 0xCBF43926);
    CHECK(Adler32(AsBytes("Wikipedia")) == 0x11E60398);
    CHECK(Adler32(ByteVector(100000, 0xFF)) == Adler32(ByteVector(100000, 0xFF)));
}

TEST_CASE("a picture reads back as the raster it was made of") {
    const Raster raster = SampleRaster();
    const ByteVector png = EncodePng(raster);
    const ByteVector signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    REQUIRE(ByteVector(png.begin(), png.begin() + 8) == signature);
    std::vector<std::pair<std::string, ByteVector>> chunks;
    // A chunk takes 12 bytes besides its data: length, type and CRC, four each. The length counts
    // the data alone.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = BigEndian(png, at);
        REQUIRE(at + 12 + length <= png.size());
        // The CRC covers type and data but not the length field, hence the start at `at` + 4.
        const std::span<const std::uint8_t> typeAndData(png.data() + at + 4, 4 + length);
        CHECK(Crc32(typeAndData) == BigEndian(png, at + 8 + length));
        chunks.emplace_back(std::string(typeAndData.begin(), typeAndData.begin() + 4),
                            ByteVector(typeAndData.begin() + 4, typeAndData.end()));
        at += 12 + length;
    }
    REQUIRE(chunks.size() == 3);
    CHECK(chunks[0].first == "IHDR");
    CHECK(chunks[1].first == "IDAT");
    CHECK(chunks[2].first == "IEND");
    const ByteVector& header = chunks[0].second;
    CHECK(BigEndian(header, 0) == raster.width);
    CHECK(BigEndian(header, 4) == raster.height);
    // Bit depth 8, colour type 2 for RGB, then compression, filter and interlace methods, all 0.
    CHECK(ByteVector(header.begin() + 8, header.end()) == ByteVector{8, 2, 0, 0, 0});

    const ByteVector& zlib = chunks[1].second;
    // Two header bytes and four of Adler-32 surround the deflate data; the subtraction of 6 below
    // relies on this check.
    REQUIRE(zlib.size() > 6);
    CHECK((zlib[0] * 256 + zlib[1]) % 31 == 0);
    const auto filtered = FixedInflater(std::span(zlib).subspan(2, zlib.size() - 6)).Run();
    REQUIRE(filtered);
    // The Adler-32 is taken over the uncompressed data, which here still includes the filter byte
    // of each row.
    CHECK(Adler32(*filtered) == BigEndian(zlib, zlib.size() - 4));
    CHECK(Unfilter(*filtered, raster.width, raster.height) == raster.pixels);
}

TEST_CASE("a picture file holds the encoded bytes; an empty raster writes none") {
    kelm::test::TestFolder folder(L"decoder_png");
    REQUIRE(folder.created());
    const Raster raster = SampleRaster();
    const std::wstring path = folder.File(L"page.png");
    REQUIRE(WritePng(path, raster));
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    // Stream buffer iterators take the bytes as they are, without skipping white space, and binary
    // mode leaves the signature's line ends alone.
    const ByteVector written{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    CHECK(written == EncodePng(raster));
    CHECK_FALSE(WritePng(folder.File(L"empty.png"), Raster{}));
}

}  // namespace
}  // namespace test::decoder
