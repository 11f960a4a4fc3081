// Image records and the transfers that need no engine copy.
#include <doctest/doctest.h>

#include <algorithm>

#include "display_list/display_list_records.h"
#include "draw/block_transfer.h"
#include "draw/image_source.h"
#include "draw_fixture.h"
#include "last_error.h"

using namespace kelm::rendering;
using namespace kelm::test;

namespace {

constexpr std::size_t kHeader = 56;

std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& bytes, std::size_t offset,
                                std::size_t count) {
    return {bytes.begin() + offset, bytes.begin() + offset + count};
}

// A 10 x 3 one-bit image whose rows are 0xAB 0xFF then garbage: only 10 bits of a row are pixels.
struct OneBitImage {
    std::vector<std::uint8_t> bits;
    SURFOBJ surface;
    OneBitImage() : surface(BitmapSurface(BMF_1BPP, 10, 3, bits)) {
        for (std::size_t row = 0; row < 3; ++row) {
            bits[row * 4] = static_cast<std::uint8_t>(0x10 + row);
            std::fill_n(bits.begin() + row * 4 + 1, 3, 0xFF);
        }
    }
};

}  // namespace

TEST_CASE("an image record holds its placement, palette and rows, with zero padding") {
    DrawFixture fixture;
    OneBitImage image;
    const std::uint8_t palette[6] = {0, 0, 0, 0xFF, 0xFF, 0xFF};
    const ImagePlacement placement{100, 200, 20, 6, 1, 2};
    REQUIRE(WriteImageRecord(fixture.device.output, placement, ImageFormat::Depth1, RowsOf(image.surface),
                             palette) != nullptr);
    const std::vector<std::uint8_t> bytes = fixture.Records();
    REQUIRE(bytes.size() == 76);
    CHECK(Slice(bytes, 0, kHeader) == std::vector<std::uint8_t>(Bytes()
                                                                    .u8({0x20, 0, 0x00, 0})
                                                                    .u32(76)
                                                                    .u32(100)
                                                                    .u32(200)
                                                                    .u32(120)
                                                                    .u32(206)
                                                                    .u32(1)
                                                                    .u32(2)
                                                                    .u32(10)
                                                                    .u32(3)
                                                                    .u32(100)
                                                                    .u32(200)
                                                                    .u32(20)
                                                                    .u32(6)));
    CHECK(Slice(bytes, kHeader, 6) == std::vector<std::uint8_t>(palette, palette + 6));
    CHECK(Slice(bytes, 62, 14) ==
          std::vector<std::uint8_t>({0x10, 0xC0, 0, 0, 0x11, 0xC0, 0, 0, 0x12, 0xC0, 0, 0, 0, 0}));

    // The split form is the same bytes, its 2-byte tail in place of the padding.
    DrawFixture split;
    REQUIRE(WriteSplitImageRecord(split.device.output, placement, ImageFormat::Depth1, RowsOf(image.surface),
                                  palette) != nullptr);
    CHECK(split.Records() == bytes);
}

TEST_CASE("a bottom-up source is copied top row first, and a row reads no more than it holds") {
    DrawFixture fixture;
    std::vector<std::uint8_t> bits;
    SURFOBJ surface = BitmapSurface(BMF_24BPP, 2, 2, bits);
    // Memory holds the bottom row first; pvScan0 points at the top row.
    const std::uint8_t memory[16] = {1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 7, 8, 9, 10, 11, 12, 0xEE, 0xEE};
    std::copy(std::begin(memory), std::end(memory), bits.begin());
    surface.pvScan0 = bits.data() + 8;
    surface.lDelta = -8;
    surface.fjBitmap = 0;
    REQUIRE(WriteImageRecord(fixture.device.output, {0, 0, 2, 2, 0, 0}, ImageFormat::Depth24, RowsOf(surface),
                             {}) != nullptr);
    std::vector<std::uint8_t> bytes = fixture.Records();
    CHECK(bytes[2] == 0x24);
    CHECK(Slice(bytes, kHeader, 16) ==
          std::vector<std::uint8_t>({7, 8, 9, 10, 11, 12, 0, 0, 1, 2, 3, 4, 5, 6, 0, 0}));

    // Rows of a source narrower than the image's rows: the rest stays 0.
    fixture.Clear();
    PixelRows narrow = RowsOf(surface);
    narrow.readable = 4;
    REQUIRE(WriteImageRecord(fixture.device.output, {0, 0, 2, 2, 0, 0}, ImageFormat::Depth24, narrow, {}) !=
            nullptr);
    bytes = fixture.Records();
    CHECK(Slice(bytes, kHeader, 16) ==
          std::vector<std::uint8_t>({7, 8, 9, 10, 0, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 0}));
}

TEST_CASE("a band of raster mode carries the band flag; its split form does not") {
    DrawFixture fixture;
    fixture.device.rasterMode = 1;
    OneBitImage image;
    REQUIRE(TransferBitmap(fixture.device, nullptr, &image.surface, nullptr, RECTL{0, 504, 10, 507}));
    std::vector<std::uint8_t> bytes = fixture.Records();
    CHECK(bytes[2] == 0x20);
    CHECK(bytes[3] == 0x04);
    CHECK(U32At(bytes, 4) == 56 + 12);
    CHECK(U32At(bytes, 12) == 504);

    fixture.Clear();
    REQUIRE(WriteSplitImageRecord(fixture.device.output, {0, 0, 10, 3, 0, 0}, ImageFormat::Depth1,
                                  RowsOf(image.surface), {}) != nullptr);
    CHECK(fixture.Records()[3] == 0);
}

TEST_CASE("a translation table becomes a palette within its own entries, unless it is the grey ramp") {
    std::vector<ULONG> twoColours = {0x0000FF, 0x00FF00};
    std::vector<ULONG> oneEntry = {0x123456};
    std::vector<ULONG> grey256 = GreyRamp(256);
    std::vector<ULONG> grey2 = GreyRamp(2);
    std::vector<ULONG> nearlyGrey = GreyRamp(16);
    nearlyGrey[5] ^= 1;
    XLATEOBJ two = TableTranslation(twoColours);
    XLATEOBJ one = TableTranslation(oneEntry);
    XLATEOBJ ramp = TableTranslation(grey256);
    XLATEOBJ blackWhite = TableTranslation(grey2);
    XLATEOBJ almost = TableTranslation(nearlyGrey);

    CHECK(IsGreyTable(&ramp, ImageFormat::Depth8));
    CHECK(IsGreyTable(&blackWhite, ImageFormat::Depth1));
    CHECK_FALSE(IsGreyTable(&ramp, ImageFormat::Depth4));
    CHECK_FALSE(IsGreyTable(&almost, ImageFormat::Depth4));
    CHECK_FALSE(IsGreyTable(&two, ImageFormat::Depth1));
    CHECK_FALSE(IsGreyTable(nullptr, ImageFormat::Depth8));

    const ImagePalette palette(&two, ImageFormat::Depth1);
    CHECK(std::vector<std::uint8_t>(palette.bytes().begin(), palette.bytes().end()) ==
          std::vector<std::uint8_t>({0xFF, 0, 0, 0, 0xFF, 0}));
    const ImagePalette padded(&one, ImageFormat::Depth4);
    REQUIRE(padded.bytes().size() == 48);
    CHECK(padded.bytes()[0] == 0x56);
    CHECK(padded.bytes()[2] == 0x12);
    CHECK(
        std::all_of(padded.bytes().begin() + 3, padded.bytes().end(), [](std::uint8_t b) { return b == 0; }));
    CHECK(ImagePalette(&two, ImageFormat::Depth24).bytes().empty());
    CHECK(PaletteOfImage(&ramp, ImageFormat::Depth8, true).bytes().empty());

    CHECK(BitmapStride(10, BMF_1BPP) == 4);
    CHECK(BitmapStride(33, BMF_1BPP) == 8);
    CHECK(BitmapStride(5, BMF_24BPP) == 16);
    CHECK(BitmapStride(3, BMF_16BPP) == 8);
    CHECK(BitmapStride(9, BMF_4BPP) == 8);
    CHECK(BitmapStride(9, 0x99) == 4);
}

TEST_CASE("a 24-bit source larger than the target gives one record of its part at the source point") {
    DrawFixture fixture;
    std::vector<std::uint8_t> bits;
    SURFOBJ source = BitmapSurface(BMF_24BPP, 4, 3, bits);
    for (std::size_t i = 0; i < bits.size(); ++i) {
        bits[i] = static_cast<std::uint8_t>(i);
    }
    const POINTL from{1, 1};
    REQUIRE(TransferBitmap(fixture.device, nullptr, &source, &from, RECTL{50, 60, 52, 62}));
    const std::vector<std::uint8_t> bytes = fixture.Records();
    REQUIRE(bytes.size() == 56 + 16);
    CHECK(bytes[2] == 0x24);
    CHECK(U32At(bytes, 24) == 0);  // source x of the part
    CHECK(U32At(bytes, 32) == 2);
    CHECK(Slice(bytes, kHeader, 16) ==
          std::vector<std::uint8_t>({15, 16, 17, 18, 19, 20, 0, 0, 27, 28, 29, 30, 31, 32, 0, 0}));

    // A part that reaches beyond the source is refused before anything is read.
    fixture.Clear();
    const POINTL outside{3, 2};
    CHECK_FALSE(TransferBitmap(fixture.device, nullptr, &source, &outside, RECTL{0, 0, 2, 2}));
    CHECK(fixture.Records().empty());
}

TEST_CASE("an image that does not fit a reservation fails its call when its split form is lost") {
    DrawFixture fixture;
    fixture.FailNextChunk();
    std::vector<std::uint8_t> bits;
    SURFOBJ band = BitmapSurface(BMF_1BPP, 512, 512, bits);
    CHECK_FALSE(TransferBitmap(fixture.device, nullptr, &band, nullptr, RECTL{0, 0, 512, 512}));
    CHECK((fixture.device.state & DeviceState::OutputError) != 0);
}

TEST_CASE("a source written directly carries its part and palette for the device to scale") {
    DrawFixture fixture;
    std::vector<std::uint8_t> bits;
    SURFOBJ source = BitmapSurface(BMF_8BPP, 6, 4, bits);
    for (std::size_t i = 0; i < bits.size(); ++i) {
        bits[i] = static_cast<std::uint8_t>(i);
    }
    std::vector<ULONG> table = {0x112233, 0x445566};
    XLATEOBJ xlate = TableTranslation(table);
    const RECTL part{4, 3, 1, 1};  // bottom-to-top and right-to-left: the part (1, 1) to (4, 3)
    REQUIRE(WriteSourceImageDirect(fixture.device, &source, part, RECTL{0, 0, 30, 20}, &xlate, false) !=
            nullptr);
    const std::vector<std::uint8_t> bytes = fixture.Records();
    REQUIRE(bytes.size() == 56 + 768 + 2 * 4);
    CHECK(bytes[2] == 0x02);
    CHECK(bytes[3] == 0);
    CHECK(U32At(bytes, 4) == bytes.size());
    CHECK(U32At(bytes, 32) == 3);
    CHECK(U32At(bytes, 36) == 2);
    CHECK(U32At(bytes, 48) == 30);
    CHECK(Slice(bytes, kHeader, 7) == std::vector<std::uint8_t>({0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0}));
    CHECK(Slice(bytes, kHeader + 768, 8) == std::vector<std::uint8_t>({9, 10, 11, 0, 17, 18, 19, 0}));

    // Other depths are not written this way.
    SURFOBJ oneBit = BitmapSurface(BMF_1BPP, 8, 1, bits);
    CHECK(WriteSourceImageDirect(fixture.device, &oneBit, RECTL{0, 0, 8, 1}, RECTL{0, 0, 8, 1}, nullptr,
                                 false) == nullptr);
}
