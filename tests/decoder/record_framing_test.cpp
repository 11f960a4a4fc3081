// The display-list level: every record kind's layout and length rule, and the page's order.
#include <doctest/doctest.h>

#include "decoder/stream_decoder.h"
#include "decoder_checks.h"
#include "record_bytes.h"

namespace test::decoder {
namespace {

using namespace bytes;

// Length of the page begin record that stands before the record under test, added to that record's
// own offsets to place a fault in the whole list.
constexpr std::size_t kPageBeginLength = 16;

// The length is a parameter and not counted from the bytes, so a test can state a wrong one. The
// fixed part is 24 bytes; "Arial" with its closing zero brings it to 30, padded to 32.
ByteVector FontSelect(std::string_view face, std::uint16_t flags, std::uint32_t length) {
    return Builder()
        .U8s({0x50, 0, 0, 0x22})
        .U16s({flags, 400, 0, 20, 40, length})
        .U32(0)
        .U16s({2, 0x20})
        .Text(face)
        .U8(0)
        .Pad()
        .bytes;
}

ByteVector DeviceFontSelect(std::string_view face) {
    // The fixed part is 32 bytes. For "Abcd" that gives 32 + 4 + 1 = 37, rounded up to 40.
    const auto length = static_cast<std::uint32_t>((32 + (face.size() + 1) / 2 * 2 + 1 + 3) / 4 * 4);
    return Builder()
        .U8s({0x56, 0, 0x31, 0})
        .U16s({0x2000, 700, 90, 20, 40, length})
        .U32(0)
        .U16s({0, 0x3F})
        .U32s({0, 0})
        .Text(face)
        .U8(0)
        .Pad()
        .bytes;
}

// A path of straight lines: one subpath of `segments` lines, with its size hint.
ByteVector LinePath(std::uint32_t segments, std::uint32_t hint, std::uint32_t segmentKind = 0) {
    // 28 bytes for header, bounds and hint, 12 for the subpath's segment count and start point,
    // and 12 for each segment: three lines make 76. The matching hint is 3 for the start and 3 for
    // each line, so 12 for three lines. Points are in sixteenths of the unit the bounds use.
    Builder path;
    path.U8s({0x12, 0, 1, 0}).U32(28 + 12 + 12 * segments).Box(0, 0, 10, 10).U32(hint);
    path.U32s({segments, 0, 0});
    for (std::uint32_t segment = 0; segment < segments; ++segment)
        path.U32s({segmentKind, 16 * segment, 16});
    return path.bytes;
}

// Two subpaths, a curve and a line: 0x11, flags for more than one subpath and a closed figure.
ByteVector CurvePath() {
    // The 92 bytes are 28 of fixed fields, 40 for the curve's subpath and 24 for the line's. The
    // hint of 17 is 3 for each of the two starts, 7 for the curve, 3 for the line and 1 more. The
    // end point (64, 64) is 4 units each way and so lies on the corner of the bounds.
    return Builder()
        .U8s({0x11, 0, 0x10 | 0x08 | 2, 0})
        .U32(92)
        .Box(0, 0, 4, 4)
        .U32(3 + 7 + 3 + 3 + 1)
        .U32s({1, 0, 0, 1, 16, 0, 32, 16, 48, 48})
        .U32s({1, 0, 0, 0, 64, 64})
        .bytes;
}

ByteVector OneBitImage10x3(const ByteVector& rows) {
    static const ByteVector palette{0, 0, 0, 0xFF, 0xFF, 0xFF};
    // The record has 76 bytes: fixed fields up to 56, the palette at 56, the rows at 62 and two
    // padding bytes at 74. The fault and split tests below index into this layout, so a change
    // here moves their offsets.
    return Image({.depthCode = 0,
                  .left = 5,
                  .top = 6,
                  .width = 10,
                  .height = 3,
                  .pixelWidth = 10,
                  .rows = 3,
                  .palette = &palette},
                 rows);
}
// Ten 1-bit pixels take 2 bytes, padded to 4 a row, for 3 rows.
const ByteVector kTenPixelRows(12, 0);

// The order of the records is the order of the lengths table in the next test. A record added here
// needs its length at the same position there, and the expected count of 28 has to follow.
ByteVector EveryRecordKind() {
    // Two rows of ten pixels at 2 bytes a row, not padded to 4: FF C0 sets all ten, 80 40 the
    // first and the last.
    const ByteVector glyphRows{0xFF, 0xC0, 0x80, 0x40};
    // 32 x 32 pixels of 3 bytes. With the 6 bytes before them and 2 of padding the record is 3080
    // long.
    const ByteVector colourPattern(3072, 7);
    return Join({
        PageBeginRecord(4961, 7016),
        Colours({1, 2, 3}),
        Colours({1, 2, 3}, {4, 5, 6}),
        Builder().U8s({0x30, 16, 0x19, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}).Pad().bytes,
        Rop(0x88),
        FillKind(1),
        Builder().U8s({0x33, 1}).U16(3).U32(0xFFFFFFFF).bytes,
        {0x34, 5, 0, 0},
        {0x35, 1, 0, 0},
        Builder().U8s({0x36, 2, 0, 0}).U32(0x0A00).bytes,
        Clip(0, 0, 100, 100),
        ClipOff(),
        SolidBrush(),
        OneBitBrush(32, ByteVector(128, 0x55)),
        Builder().U8s({0x40, 0x81, 32, 1}).U16(3072).Raw(colourPattern).Pad().bytes,
        FontSelect("Arial", 0x2000 | 0x0200, 32),
        DeviceFontSelect("Abcd"),
        LinePath(3, 12),
        CurvePath(),
        Builder().U8s({0x51, 0, 0, 0}).U32(36).Box(0, 0, 8, 16).U32s({0, 12}).U16s({'A', 0}).bytes,
        Builder()
            .U8s({0x51, 0, 1, 0})
            .U32(64)
            .Box(0, 0, 8, 16)
            .U32s({0, 12})
            .U16s({'B', 0})
            .U32s({6, 1, 0, 0, 0, 32, 32})
            .bytes,
        Builder()
            .U8s({0x52, 0, 0x80, 0})
            .U32(44)
            .Box(0, 0, 20, 16)
            .U32s({0, 0})
            .U16s({2, 0, 10, 0, 'H', 'i'})
            .bytes,
        Builder()
            .U8s({0x53, 0, 0x08, 0})
            .U32(68)
            .Box(1, 2, 11, 4)
            .U32s({1, 0, 64, 1, 2, 10, 2, 4, 0})
            .U16('x')
            .U8s({0, 0})
            .Raw(glyphRows)
            .bytes,
        Builder()
            .U8s({0x53, 0, 0x44, 0})
            .U32(64)
            .Box(1, 2, 11, 4)
            .U32s({1, 0, 0, 1, 2, 10, 2, 0, 0})
            .U16(7)
            .U8s({0, 0})
            .bytes,
        Builder().U8s({0x54, 0, 0x04, 0}).U32s({32, 4, 10, 2, 0}).U16(7).U8s({0, 0}).Raw(glyphRows).bytes,
        Builder()
            .U8s({0x55, 0, 0x08, 0})
            .U32(48)
            .Box(0, 0, 30, 16)
            .U32s({1, 2})
            .U16s({2, 0, 0, 0, 'o', 12, 0, 'k'})
            .bytes,
        OneBitImage10x3(kTenPixelRows),
        PageEndRecord(),
    });
}

TEST_CASE("records of every kind, laid out as the format says, decode without a fault") {
    const DecodedJob job = DecodeDisplayList(EveryRecordKind());
    CheckOk(job);
    REQUIRE(job.pages.size() == 1);
    const auto& records = job.pages[0].records;
    // Stops the test on a wrong count, because the loop below uses the table's positions as
    // indexes into the records.
    REQUIRE(records.size() == 28);
    const std::size_t lengths[] = {16,   8,  12, 16, 4,  4,  8,  4,  4,  8,  24, 4,  8,  136,
                                   3080, 32, 40, 76, 92, 36, 64, 44, 68, 64, 32, 48, 76, 4};
    for (std::size_t index = 0; index < std::size(lengths); ++index) {
        CAPTURE(index);
        CHECK(records[index].length == lengths[index]);
    }
}

TEST_CASE("a fault in any record is listed at the offset of its byte") {
    ByteVector rowPadding = kTenPixelRows;
    // Row 1 starts at byte 4, so byte 5 is its second, and 0x20 is the third bit from the left
    // there: pixel 8 + 2. The fault is expected at the start of the row, 56 + 6 + 4 = 66 in the
    // record, not at the byte itself.
    rowPadding[5] = 0x20;  // pixel 10 of row 1: past the width
    ByteVector imagePadding = OneBitImage10x3(kTenPixelRows);
    imagePadding[74] = 1;
    ByteVector imageTooLong = OneBitImage10x3(kTenPixelRows);
    // Byte 4 is the low byte of the length field. The vector then grows to the 80 bytes claimed,
    // so the record does end where its length says, and what differs is the 76 worked out from its
    // fields.
    imageTooLong[4] = 80;
    imageTooLong.resize(80);
    ByteVector imageMisplaced = OneBitImage10x3(kTenPixelRows);
    // The low byte of the right edge in the first rectangle, which was 15. The fault is expected
    // at byte 8, where that rectangle starts.
    imageMisplaced[16] = 99;
    ByteVector fillTwoBoxes = Fill(0, 0, 5, 5);
    fillTwoBoxes[24] = 1;
    ByteVector oddImage = OneBitImage10x3(kTenPixelRows);
    oddImage[4] = 58;
    // A case holds a name, the record, the fault's offset and a part of its message. A wrong
    // record length is expected at offset 0. For the point outside its bounds, the second segment
    // starts at 28 + 12 + 12 = 52 and its x stands behind the kind, at 56; bounds of 1 reach to
    // 16, and 48 is beyond. In the glyph string the count stands at 32 and the two advances at 36
    // and 38, so the wrong last one is at 38.
    const FaultCase cases[] = {
        {"unknown opcode", {0x70, 0, 0, 0}, 0, "unknown display-list opcode 0x70"},
        {"fill rectangle of 36 bytes",
         Builder().U8s({0x10, 0, 1, 0}).U32(36).Box(0, 0, 1, 1).U32s({0, 0, 1}).bytes, 0,
         "length 36, not 40"},
        {"rectangle kind 3", Builder().U8s({0x10, 0, 3, 0}).U32(24).Box(0, 0, 1, 1).bytes, 2, "kind 3"},
        {"second rectangle differs", fillTwoBoxes, 24, "second rectangle differs"},
        {"colour without flag 0x01", {0x30, 8, 0, 0, 1, 2, 3, 0}, 2, "flag 0x01 is missing"},
        {"colour of 12 bytes with one colour",
         {0x30, 12, 1, 0, 1, 2, 3, 0, 0, 0, 0, 0},
         0,
         "length 12, not 8"},
        {"colour padding", {0x30, 8, 1, 0, 1, 2, 3, 9}, 7, "padding"},
        {"raster operation 0xF0", Rop(0xF0), 1, "0xF0 is written as 0xCC"},
        {"fill kind 3", FillKind(3), 1, "background mode 3"},
        {"brush byte 3", {0x40, 0, 0, 0, 0, 0, 0, 0}, 3, "byte 3 is 0x00, not 1"},
        {"brush pattern of no square",
         Builder().U8s({0x40, 0x80, 32, 1}).U16(100).Raw(ByteVector(100)).Pad().bytes, 4,
         "fits no square pattern"},
        {"image row padding", OneBitImage10x3(rowPadding), 56 + 6 + 4, "padding of row 1 is not 0"},
        {"image record padding", imagePadding, 74, "padding holds 0x01"},
        {"image length", imageTooLong, 0, "length 80, not 76"},
        {"image destination", imageMisplaced, 8, "destination rectangle differs"},
        {"image length not a multiple of 4", oddImage, 0, "not a positive multiple of 4"},
        {"record past the end", Builder().U8s({0x10, 0, 1, 0}).U32(400).bytes, 0, "runs past the end"},
        {"path size hint", LinePath(3, 11), 24, "size hint 11, not 12"},
        {"straight path with a curve",
         Builder()
             .U8s({0x12, 0, 1, 0})
             .U32(68)
             .Box(0, 0, 4, 4)
             .U32s({10, 1, 0, 0, 1, 16, 0, 32, 16, 48, 48})
             .bytes,
         0, "holds a curve"},
        {"path segment kind", LinePath(1, 3, 2), 40, "segment kind 2"},
        {"path point outside its bounds",
         Builder()
             .U8s({0x12, 0, 1, 0})
             .U32(64)
             .Box(0, 0, 1, 1)
             .U32(9)
             .U32s({2, 0, 0, 0, 16, 16, 0, 48, 16})
             .bytes,
         56, "point (48, 16) lies outside the bounds"},
        {"path bounds out of order",
         Builder().U8s({0x12, 0, 1, 0}).U32(52).Box(4, 0, 0, 4).U32(6).U32s({1, 0, 0, 0, 16, 16}).bytes, 8,
         "bounds are not in order"},
        {"face name padded too far", FontSelect("Arial", 0x2000, 36), 0, "length 36, not 32"},
        {"one bold bit", FontSelect("Arial", 0x2002, 32), 4, "bold flags"},
        {"glyph bitmap with both kinds", Builder().U8s({0x57, 0, 0x0C, 0}).U32(64).Raw(ByteVector(56)).bytes,
         2, "not exactly one"},
        {"glyph bitmap not cached without data",
         Builder()
             .U8s({0x57, 0, 0x08, 0})
             .U32(64)
             .Box(1, 2, 9, 3)
             .U32s({1, 0, 0, 1, 2, 8, 1, 0, 0})
             .U16('a')
             .U16(0)
             .bytes,
         32, "not cached carries no data"},
        {"glyph bitmap rectangle beside its bitmap",
         Builder()
             .U8s({0x53, 0, 0x48, 0})
             .U32(64)
             .Box(1, 2, 9, 4)
             .U32s({1, 0, 0, 1, 2, 8, 1, 0, 0})
             .U16('a')
             .U16(0)
             .bytes,
         8, "not the bitmap's position and size"},
        {"compressed glyph rows beyond the bitmap",
         Builder()
             .U8s({0x54, 0, 0x08, 0})
             .U32s({32, 4, 8, 2, 0})
             .U16('a')
             .U8s({2, 0})
             .U8s({0x02, 1, 2, 3})
             .bytes,
         28, "does not fit a bitmap of 8 x 2"},
        {"compressed glyph rows longer than raw ones",
         Builder()
             .U8s({0x54, 0, 0x08, 0})
             .U32s({36, 8, 8, 1, 0})
             .U16('a')
             .U8s({2, 0})
             .Raw(ByteVector(8, 1))
             .bytes,
         28, "longer than raw rows of 1 bytes"},
        {"glyph string whose last advance is not 0",
         Builder()
             .U8s({0x52, 0, 0x80, 0})
             .U32(44)
             .Box(0, 0, 1, 1)
             .U32s({0, 0})
             .U16s({2, 0, 3, 5, 'a', 'b'})
             .bytes,
         38, "last character's advance"},
        {"glyph run whose first glyph is offset",
         Builder()
             .U8s({0x55, 0, 0x08, 0})
             .U32(44)
             .Box(0, 0, 1, 1)
             .U32s({0, 0})
             .U16s({1, 0, 5, 0, 'a', 0})
             .bytes,
         36, "first glyph is offset"},
        {"glyph string of one character without 0x80",
         Builder().U8s({0x52, 0, 0, 0}).U32(40).Box(0, 0, 1, 1).U32s({0, 0}).U16s({1, 0, 5, 'a'}).bytes, 2,
         "lacks flag 0x80"},
    };
    // Each record stands between a page begin and a page end; its offsets are within the record.
    CheckFaults(
        cases,
        [](const ByteVector& record) {
            // The page begin takes 16 bytes, so the colour padding at 7 in its record is byte 23
            // of this list. Without the framing the list would also break the order rules that the
            // next test checks.
            return DecodeDisplayList(Join({PageBeginRecord(8, 8), record, PageEndRecord()}));
        },
        kPageBeginLength);
}

TEST_CASE("the page begin record comes first and the page end record last") {
    // Offsets count from the start of the list here. A missing page end is expected at the end of
    // the list, 16 + 4 = 20. Records behind the page end are expected at the page end record, 16,
    // and not at the first extra one, 20. An empty list gives the same fault as a wrong first
    // record.
    const FaultCase cases[] = {
        {"no page begin", Join({Rop(0xCC), PageEndRecord()}), 0, "does not start with a page begin"},
        {"two page begins", Join({PageBeginRecord(1, 1), PageBeginRecord(1, 1), PageEndRecord()}), 16,
         "page begin record inside"},
        {"no page end", Join({PageBeginRecord(1, 1), Rop(0xCC)}), 20, "does not end with a page end"},
        {"records behind the page end", Join({PageBeginRecord(1, 1), PageEndRecord(), Rop(0xCC)}), 16,
         "records behind"},
        {"empty display list", {}, 0, "does not start with a page begin"},
    };
    CheckFaults(cases, [](const ByteVector& list) { return DecodeDisplayList(list); });
}

TEST_CASE("only an image record may continue in the next display-list piece") {
    // Cut at 62 and 74 below, so the pieces carry 62, 12 and 2 bytes of the record; the three rows
    // travel together in the middle one.
    const ByteVector image = OneBitImage10x3(kTenPixelRows);
    const ByteVector fill = Fill(0, 0, 2, 2);
    // The split form: header and palette, then each row, then the 2 bytes that end it.
    const ByteVector splitImage =
        Page({Join({PageBeginRecord(20, 20), ByteVector(image.begin(), image.begin() + 62)}),
              ByteVector(image.begin() + 62, image.begin() + 74),
              Join({ByteVector(image.begin() + 74, image.end()), PageEndRecord()})});
    CheckOk(DecodeStream(splitImage));

    // Cut inside the first rectangle, after 20 of the 40 bytes, so the rest of the record opens
    // the second piece.
    const ByteVector splitFill =
        Page({Join({PageBeginRecord(20, 20), ByteVector(fill.begin(), fill.begin() + 20)}),
              Join({ByteVector(fill.begin() + 20, fill.end()), PageEndRecord()})});
    // The fault is expected at 13 + 8 + 8 + 16 = 45, where the fill record begins, and not at the
    // cut 20 bytes later.
    const DecodedJob job = DecodeStream(splitFill);
    // Page start "start" (13 bytes), 0xF0 (8), then the first 0xF5 header (8) and the page begin.
    CHECK(HasError(job, 13 + 8 + 8 + kPageBeginLength, "continues into the next display-list piece"));
}

}  // namespace
}  // namespace test::decoder
