// Replaying a page: which pixels each record paints, from records written by hand.
#include <doctest/doctest.h>

#include <vector>

#include "decoder/page_replay.h"
#include "decoder/stream_decoder.h"
#include "decoder_checks.h"
#include "record_bytes.h"

namespace test::decoder {

namespace {

using namespace bytes;

constexpr Rgb kRed{0xFF, 0, 0};
constexpr Rgb kGreen{0, 0xFF, 0};
constexpr Rgb kBlue{0, 0, 0xFF};
constexpr Rgb kYellow{0xFF, 0xFF, 0};
constexpr std::uint32_t kPageWidth = 4;
constexpr std::uint32_t kPageHeight = 4;
// Codes for the image's format byte, not bit counts: 2 means 8 bits a pixel.
constexpr std::uint8_t kOneBit = 0, kFourBits = 1, kEightBits = 2, kTrueColour = 4;
constexpr std::uint8_t kBandImage = 0x04;

struct Probe {
    std::uint32_t x, y;
    Rgb colour;
};

// Frames the records as a 4 x 4 page, decodes them and replays the page. CheckOk runs before the
// replay, so a record laid out wrongly shows up as a decoding fault and not just as a wrong pixel.
// The page begin is record 0, so the caller's first record has index 1.
Raster Replay(const ByteVector& records) {
    const DecodedJob job =
        DecodeDisplayList(Join({PageBeginRecord(kPageWidth, kPageHeight), records, PageEndRecord()}));
    CheckOk(job);
    return ReplayPage(job.pages.at(0));
}

ByteVector Row(std::initializer_list<std::uint8_t> bytes) { return ByteVector(bytes); }

// A one-row image of `pixelWidth` pixels placed at (left, top) in `width` × `height`.
ByteVector RowImage(std::uint8_t depth, std::uint32_t pixelWidth, ByteVector row, std::int32_t width,
                    std::int32_t height = 1, const ByteVector* palette = nullptr, std::int32_t sourceX = 0) {
    // Left and top keep their default 0, so the image starts in the page's top left corner. The
    // caller pads the row to a multiple of 4 bytes.
    return Image({.depthCode = depth,
                  .width = width,
                  .height = height,
                  .sourceX = sourceX,
                  .pixelWidth = pixelWidth,
                  .rows = 1,
                  .palette = palette},
                 row);
}

// 2 bytes a row. 0xAA is 10101010, so the even pixels are set and take the foreground, the odd
// ones the background.
const ByteVector kStripes(32, 0xAA);  // 16 × 16, pixel 0 of each byte set

// Of the raster operations below, 0x88 ANDs source and page, 0x66 XORs source and page, and 0x5A
// XORs pattern and page. Green XOR red is yellow for both 0x66 and 0x5A, which shows that a fill
// supplies its brush as source and as pattern. With 0x88, red AND white stays red, and red AND
// black is black.
TEST_CASE("each drawing rule paints the pixels it should") {
    ByteVector twoColours{0xFF, 0, 0, 0, 0, 0xFF};  // blue, then red
    // 256 entries of 3 bytes, so entry 3 starts at byte 9. A pixel of value 3 has to come out as
    // red 30, green 20, blue 10.
    ByteVector eightBitPalette(768, 0);
    // Entry 3: blue 10, green 20, red 30.
    eightBitPalette[9] = 10;
    eightBitPalette[10] = 20;
    eightBitPalette[11] = 30;
    // 8 rows of 4 bytes, black without a palette. Placed at top 2, the band can paint rows 2 and 3
    // of the page; its other six rows fall below the bottom edge.
    const ByteVector bandRows(8 * 4, 0x00);
    struct Case {
        const char* name;
        ByteVector records;
        std::vector<Probe> probes;
    };
    // The shrunk image puts four pixels into two. Page pixel 0 has its centre at 0.5 x 2 = 1.0, on
    // the border of image pixels 0 and 1, and the lower one, red, wins; page pixel 1 lands on 3.0
    // and takes image pixel 2, blue. The 1-bit pattern is filled from x = 1 and gives blue there:
    // counted from the fill's own edge it would be red. In 0x5F the high half is the left pixel,
    // and 5 becomes 5 x 17 = 0x55.
    const Case cases[] = {
        {"a page starts white", {}, {{0, 0, kWhite}, {3, 3, kWhite}}},
        {"a fill takes the foreground; right and bottom are exclusive",
         Join({Colours({0xFF, 0, 0}), Fill(1, 1, 3, 3)}),
         {{1, 1, kRed}, {2, 2, kRed}, {3, 3, kWhite}, {0, 0, kWhite}}},
        {"0xFF paints black", Join({Colours({0xFF, 0, 0}), Rop(0xFF), Fill(0, 0, 2, 1)}), {{0, 0, kBlack}}},
        {"0x00 paints white",
         Join({Colours({0, 0, 0}), Fill(0, 0, 4, 4), Rop(0x00), Fill(1, 1, 2, 2)}),
         {{1, 1, kWhite}, {0, 0, kBlack}}},
        {"in a fill both pattern and source are the brush",
         Join({Colours({0xFF, 0, 0}), Fill(0, 0, 2, 1), Colours({0, 0xFF, 0}), Rop(0x66), Fill(0, 0, 1, 1),
               Rop(0x5A), Fill(1, 0, 2, 1)}),
         {{0, 0, kYellow}, {1, 0, kYellow}}},
        {"a 1-bit pattern: 1 foreground, 0 background, anchored at (0, 0)",
         Join({Colours({0xFF, 0, 0}, {0, 0, 0xFF}), OneBitBrush(16, kStripes), Fill(1, 0, 4, 1)}),
         {{0, 0, kWhite}, {1, 0, kBlue}, {2, 0, kRed}, {3, 0, kBlue}}},
        {"a transparent fill leaves the pattern's background pixels",
         Join({Colours({0, 0xFF, 0}), Fill(0, 0, 4, 1), Colours({0xFF, 0, 0}, {0, 0, 0xFF}),
               OneBitBrush(16, kStripes), FillKind(1), Fill(0, 0, 4, 1)}),
         {{0, 0, kRed}, {1, 0, kGreen}}},
        {"a clip rectangle bounds the drawing",
         Join({Clip(1, 1, 3, 3), Colours({0, 0, 0}), Fill(0, 0, 4, 4)}),
         {{0, 0, kWhite}, {1, 1, kBlack}, {2, 2, kBlack}, {3, 3, kWhite}}},
        {"a new clip replaces the last one, and clip off ends it",
         Join({Clip(0, 0, 1, 1), Clip(2, 0, 3, 1), Colours({0, 0, 0}), Fill(0, 0, 4, 4), ClipOff(),
               Colours({0xFF, 0, 0}), Fill(0, 1, 1, 2)}),
         {{0, 0, kWhite}, {2, 0, kBlack}, {2, 1, kWhite}, {0, 1, kRed}}},
        {"a 1-bit image without palette: 0 black, 1 white",
         Join({Colours({0xFF, 0, 0}), Fill(0, 0, 4, 4), RowImage(kOneBit, 2, Row({0x40, 0, 0, 0}), 2)}),
         {{0, 0, kBlack}, {1, 0, kWhite}}},
        {"a 4-bit image without palette is a grey ramp",
         RowImage(kFourBits, 2, Row({0x5F, 0, 0, 0}), 2),
         {{0, 0, {0x55, 0x55, 0x55}}, {1, 0, kWhite}}},
        {"an 8-bit image without palette is a grey ramp",
         RowImage(kEightBits, 2, Row({0x80, 0x01, 0, 0}), 2),
         {{0, 0, {0x80, 0x80, 0x80}}, {1, 0, {1, 1, 1}}}},
        {"a palette's entries are blue, green, red",
         Join({RowImage(kOneBit, 2, Row({0x40, 0, 0, 0}), 2, 1, &twoColours),
               Image({.depthCode = kEightBits,
                      .top = 1,
                      .width = 1,
                      .height = 1,
                      .pixelWidth = 1,
                      .rows = 1,
                      .palette = &eightBitPalette},
                     Row({3, 0, 0, 0}))}),
         {{0, 0, kBlue}, {1, 0, kRed}, {0, 1, {30, 20, 10}}}},
        {"24-bit pixels are blue, green, red",
         RowImage(kTrueColour, 2, Row({1, 2, 3, 4, 5, 6, 0, 0}), 2),
         {{0, 0, {3, 2, 1}}, {1, 0, {6, 5, 4}}}},
        {"an image is scaled to its destination by the nearest pixel",
         RowImage(kTrueColour, 2, Row({0, 0, 0xFF, 0xFF, 0, 0, 0, 0}), 4, 2),
         {{0, 0, kRed}, {1, 1, kRed}, {2, 0, kBlue}, {3, 1, kBlue}}},
        {"a shrunk image takes the pixel under each page pixel's centre, the lower one on a tie",
         RowImage(kTrueColour, 4, Row({0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF}), 2),
         {{0, 0, kRed}, {1, 0, kBlue}}},
        {"the used part of an image starts at the source offset",
         RowImage(kEightBits, 4, Row({0x10, 0x20, 0x30, 0x40}), 2, 1, nullptr, 2),
         {{0, 0, {0x30, 0x30, 0x30}}, {1, 0, {0x40, 0x40, 0x40}}, {2, 0, kWhite}}},
        {"an image goes through the raster operation",
         Join({Colours({0xFF, 0, 0}), Fill(0, 0, 4, 4), Rop(0x88),
               RowImage(kTrueColour, 2, Row({0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0}), 2)}),
         {{0, 0, kRed}, {1, 0, kBlack}}},
        {"the last band overhangs the page",
         Image({.depthCode = kOneBit,
                .top = 2,
                .width = 4,
                .height = 8,
                .pixelWidth = 4,
                .rows = 8,
                .flags = kBandImage},
               bandRows),
         {{0, 1, kWhite}, {0, 2, kBlack}, {3, 3, kBlack}}},
        {"an image is clipped",
         Join({Clip(1, 0, 2, 1), RowImage(kOneBit, 2, Row({0x00, 0, 0, 0}), 2)}),
         {{0, 0, kWhite}, {1, 0, kBlack}}},
    };
    for (const Case& test : cases) {
        CAPTURE(test.name);
        const Raster raster = Replay(test.records);
        // Stops before the probes if the size is wrong, since they address the raster by x and y.
        REQUIRE(raster.width == kPageWidth);
        REQUIRE(raster.height == kPageHeight);
        // A record that was passed over could go unseen where a probe expects the page's own
        // white.
        CHECK(raster.notReplayed.empty());
        for (const Probe& probe : test.probes) {
            CAPTURE(probe.x);
            CAPTURE(probe.y);
            CHECK(raster.At(probe.x, probe.y) == probe.colour);
        }
    }
}

TEST_CASE("text that names a font is listed as not replayed without a face renderer") {
    const ByteVector glyphCell =
        Builder().U8s({0x51, 0, 0, 0}).U32(36).Box(0, 0, 2, 2).U32s({0, 0}).U16s({'A', 0}).bytes;
    const Raster raster = Replay(Join({glyphCell, Colours({0, 0, 0}), Fill(0, 0, 4, 4)}));
    // Index 1, because the page begin is record 0. The fill behind the text must still paint: one
    // record that is not replayed does not end the page.
    CHECK(raster.notReplayed == std::vector<std::size_t>{1});
    CHECK(raster.At(0, 0) == kBlack);
}

TEST_CASE("a page without a page begin record, or without pixels, replays to nothing") {
    // Decoded without the Replay helper, which would add a page begin of its own and check for
    // faults, while the first list is meant to lack that record. The second list states a width of
    // 0xFFFFFFFF and a height of 0; its raster has to report width 0 and not the stated one.
    for (const ByteVector& list : {Join({Fill(0, 0, 1, 1), PageEndRecord()}),
                                   Join({PageBeginRecord(0xFFFFFFFF, 0), PageEndRecord()})}) {
        const Raster raster = ReplayPage(DecodeDisplayList(list).pages.at(0));
        CHECK(raster.width == 0);
        CHECK(raster.pixels.empty());
    }
}

}  // namespace
}  // namespace test::decoder
