// Checks of the font and glyph records.
#include <cstdint>

#include "decoder/display_list_records.h"
#include "decoder/glyph_decompression.h"
#include "decoder/record_checks.h"

namespace test::decoder {
namespace {

constexpr std::uint16_t kFullCircle = 360;

// A glyph flags byte carries exactly one of these two bits, which CheckGlyphFlags enforces for
// every glyph record that has them.
constexpr std::uint8_t kGlyphIndexes = 0x04;
constexpr std::uint8_t kGlyphCharacters = 0x08;
// Permitted in 0x53 records only; the checks of the other opcodes leave it out of the bits they
// pass as `named`.
constexpr std::uint8_t kGlyphFromCache = 0x40;

// Shared by both font select records: their numeric fields sit at the same offsets, and only
// `face`, the place where the name starts, differs.
void CheckFontFields(RecordCheck& check, std::size_t face) {
    const std::uint16_t flags = U16(check.bytes, 4);
    check.OnlyBits(4, flags,
                   kFontItalic | kFontBold | kFontBoldToo | kFontVertical | kFontGlyphCodes | kFontOutlines |
                       kFontNotGlyphCodes,
                   "flags");
    // Both bits or neither: 0x0022 passes, while 0x0002 or 0x0020 alone is reported.
    if (((flags & kFontBold) != 0) != ((flags & kFontBoldToo) != 0))
        check.Fail(4, "bold flags 0x0002 and 0x0020 are not set together");
    if ((flags & kFontGlyphCodes) != 0 && (flags & kFontOutlines) != 0)
        check.Fail(4, "flags name two font types");
    // The two tests are equal when both bits are set or both are clear, so exactly one of them has
    // to be set. An outline font therefore needs 0x2000 too.
    if (((flags & kFontNotGlyphCodes) != 0) == ((flags & kFontGlyphCodes) != 0))
        check.Fail(4, "flag 0x2000 is not set exactly for fonts of another type than glyph codes");
    if (U16(check.bytes, 8) >= kFullCircle)
        check.Fail(8, "escapement " + std::to_string(U16(check.bytes, 8)) + " is not 0 to 359");
    check.Zero(16, 20, "bytes 16 to 19");
    // A record that ends at `face` or earlier has no name byte to scan, so the name checks are
    // skipped.
    if (!check.AtLeast(face + 1))
        return;
    // The scan stops at the first zero or at the record's end, so a name without a terminator does
    // not read past the bytes.
    std::size_t end = face;
    while (end < check.bytes.size() && check.Byte(end) != 0)
        ++end;
    const std::size_t nameBytes = end - face;
    // The name is padded to an even count, then one more byte is added before rounding. With the
    // face at 24, a name of 5 bytes gives 24 + 6 + 1 = 31, so 32; one of 7 bytes gives 24 + 8 + 1
    // = 33, so 36.
    check.Length(RoundUp4(face + (nameBytes + 1) / 2 * 2 + 1));
    // Starts at the terminator itself, so whatever follows the first zero has to be zero as well.
    check.Zero(end, check.bytes.size(), "face name's padding");
}

// `named` holds the bits that the record's opcode may carry; any other bit in byte 2 is reported.
void CheckGlyphFlags(RecordCheck& check, std::uint8_t named) {
    const std::uint8_t flags = check.Byte(2);
    check.OnlyBits(2, flags, named, "flags");
    // Equal results mean both or neither, so 0x0C fails just as 0x00 does.
    if (((flags & kGlyphIndexes) != 0) == ((flags & kGlyphCharacters) != 0))
        check.Fail(2, "not exactly one of glyph indexes 0x04 and characters 0x08");
    check.Zero(1, 2, "byte 1");
    check.Zero(3, 4, "byte 3");
}

// Compressed rows fit the bitmap and are smaller than its raw rows rounded up to 4 bytes, for else
// the raw rows are sent.
void CheckCompressedData(RecordCheck& check, std::size_t header, std::uint32_t count, std::uint32_t width,
                         std::uint32_t height) {
    // Bitmaps whose header claims more than this are not decompressed, so a corrupt size cannot
    // cost unbounded memory or time.
    constexpr std::uint64_t kLargestGlyph = 64u << 20;
    // Widened first, because adding 7 to a width near 2^32 would wrap in 32 bits. The product
    // below stays under 2^62.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) + 7) / 8;
    const std::uint64_t rawBytes = rowBytes * height;
    // A bitmap 9 dots wide and 3 high has 2 * 3 = 6 raw bytes, rounded up to 8: a count of 8 is
    // accepted and 9 is reported.
    if (count > RoundUp4(rawBytes)) {
        check.Fail(header, "compressed data of " + std::to_string(count) +
                               " bytes is longer than raw rows of " + std::to_string(rawBytes) +
                               " bytes rounded up to 4");
        return;
    }
    // The data can only be sliced when it lies inside the record. A count that runs past the end
    // is left to the length check that CheckGlyphData makes afterwards.
    if (header + static_cast<std::uint64_t>(count) > check.bytes.size() || rawBytes > kLargestGlyph)
        return;
    if (!DecompressGlyphBits(check.bytes.subspan(header, count), height,
                             static_cast<std::uint32_t>(rowBytes)))
        check.Fail(header, "compressed data does not fit a bitmap of " + std::to_string(width) + " x " +
                               std::to_string(height));
}

// The data that ends a glyph record: `count` bytes behind the `header`, the record rounded up to
// a multiple of 4; raw rows are exactly those of the bitmap's size.
void CheckGlyphData(RecordCheck& check, std::size_t header, std::uint32_t count, std::size_t kindAt,
                    std::uint32_t width, std::uint32_t height) {
    constexpr std::uint8_t kRawRows = 0;
    constexpr std::uint8_t kCompressed = 2;
    const std::uint8_t kind = check.Byte(kindAt);
    check.OneOf(kindAt, kind, {kRawRows, kCompressed}, "data kind");
    const std::uint64_t rawBytes = (static_cast<std::uint64_t>(width) + 7) / 8 * height;
    // Raw rows are compared with the unrounded size; the padding is not part of `count`.
    if (kind == kRawRows && count != rawBytes)
        check.Fail(kindAt,
                   "raw rows of " + std::to_string(count) + " bytes, not " + std::to_string(rawBytes));
    if (kind == kCompressed)
        CheckCompressedData(check, header, count, width, height);
    // With a header of 64 and a count of 6 the record is 64 + 8 = 72 bytes long, and its last two
    // bytes have to be zero.
    check.Length(header + RoundUp4(count));
    check.Zero(header + static_cast<std::uint64_t>(count), check.bytes.size(), "padding");
}

}  // namespace

void CheckFontSelect(RecordCheck& check) {
    check.Zero(1, 2, "byte 1");
    CheckFontFields(check, kFontFace);
}

void CheckDeviceFontSelect(RecordCheck& check) {
    check.Zero(3, 4, "byte 3");
    // The gap between the place where the plain record's name starts and the place where this
    // one's does; all other fields are shared.
    check.Zero(kFontFace, kDeviceFontFace, "bytes 24 to 31");
    CheckFontFields(check, kDeviceFontFace);
}

void CheckGlyphCell(RecordCheck& check) {
    constexpr std::uint8_t kCell = 0;
    constexpr std::uint8_t kOutline = 1;
    const std::uint8_t kind = check.Byte(2);
    check.Zero(1, 2, "byte 1");
    check.Zero(3, 4, "byte 3");
    check.OneOf(2, kind, {kCell, kOutline}, "kind");
    if (!check.AtLeast(kGlyphCellLength))
        return;
    check.Zero(34, 36, "bytes 34 and 35");
    // A cell record ends with its fixed part, whereas an outline record goes on with subpaths,
    // whose length varies.
    if (kind == kCell)
        check.Length(kGlyphCellLength);
    if (kind != kOutline || !check.AtLeast(kOutlineSubpathsAt))
        return;
    const PathShape shape = ReadSubpaths(check, kOutlineSubpathsAt);
    // The hint is compared only when the subpaths could be read and there is at least one, so the
    // hint of an empty outline is not checked.
    if (shape.valid && shape.subpaths != 0 && U32(check.bytes, kOutlineHintAt) != PathSizeHint(shape)) {
        check.Fail(kOutlineHintAt, "size hint " + std::to_string(U32(check.bytes, kOutlineHintAt)) +
                                       ", not " + std::to_string(PathSizeHint(shape)));
    }
}

void CheckGlyphString(RecordCheck& check) {
    check.Zero(1, 2, "byte 1");
    check.Zero(3, 4, "byte 3");
    check.OneOf(2, check.Byte(2), {0, kAdvanceEach}, "advance flag");
    if (!check.AtLeast(kGlyphStringHeader))
        return;
    check.Zero(34, 36, "bytes 34 and 35");
    const std::uint64_t characters = U16(check.bytes, 32);
    // Without the flag a single advance serves the whole string, even an empty one.
    const std::uint64_t advances = check.Byte(2) == kAdvanceEach ? characters : 1;
    if (check.Byte(2) != kAdvanceEach && characters == 1)
        check.Fail(2, "one character with one advance lacks flag 0x80");
    // Three characters with an advance each take 2 * (3 + 3) = 12 bytes behind the header; with a
    // shared advance they take 2 * (1 + 3) = 8.
    const std::uint64_t end = kGlyphStringHeader + 2 * (advances + characters);
    check.Length(RoundUp4(end));
    check.Zero(end, check.bytes.size(), "padding");
    // With the flag set and no characters the subtraction wraps; the condition below asks for
    // characters before it reads at this offset.
    const std::size_t lastAdvance = kGlyphStringHeader + 2 * (static_cast<std::size_t>(advances) - 1);
    if (check.Byte(2) == kAdvanceEach && characters != 0 && end <= check.bytes.size() &&
        U16(check.bytes, lastAdvance) != 0)
        check.Fail(lastAdvance, "the last character's advance is not 0");
}

void CheckGlyphBitmap(RecordCheck& check) {
    const bool cached = check.Byte(0) == Opcode::CachedGlyphBitmap;
    CheckGlyphFlags(check, cached ? kGlyphIndexes | kGlyphCharacters | kGlyphFromCache
                                  : kGlyphIndexes | kGlyphCharacters);
    if (!check.AtLeast(kGlyphBitmapHeader))
        return;
    check.Zero(56, 60, "bytes 56 to 59");
    check.Zero(63, 64, "byte 63");
    // Held in 64 bits so that adding an unsigned 32-bit size cannot wrap: left -3 and width 10
    // give a right edge of 7.
    const std::int64_t left = S32(check.bytes, 36), top = S32(check.bytes, 40);
    if (S32(check.bytes, 8) != left || S32(check.bytes, 12) != top ||
        S32(check.bytes, 16) != left + U32(check.bytes, 44) ||
        S32(check.bytes, 20) != top + U32(check.bytes, 48))
        check.Fail(8, "the rectangle is not the bitmap's position and size");
    // A data offset of 0 means that the record only refers to a bitmap sent earlier, which just
    // the cached opcode may do; otherwise the data follows the header directly.
    const std::uint32_t dataAt = U32(check.bytes, 32), count = U32(check.bytes, 52);
    if (dataAt == 0 && !cached) {
        check.Fail(32, "a bitmap that is not cached carries no data");
    } else if (dataAt == 0) {
        if (count != 0)
            check.Fail(52, "a bitmap downloaded earlier carries a data byte count");
        check.Length(kGlyphBitmapHeader);
    } else if (dataAt != kGlyphBitmapHeader) {
        check.Fail(32, "data offset " + std::to_string(dataAt) + " is neither 0 nor 64");
    } else {
        if (count == 0)
            check.Fail(52, "data follows, but its byte count is 0");
        CheckGlyphData(check, kGlyphBitmapHeader, count, 62, U32(check.bytes, 44), U32(check.bytes, 48));
    }
}

void CheckGlyphDownload(RecordCheck& check) {
    CheckGlyphFlags(check, kGlyphIndexes | kGlyphCharacters);
    if (!check.AtLeast(kGlyphDownloadHeader))
        return;
    check.Zero(20, 24, "bytes 20 to 23");
    check.Zero(27, 28, "byte 27");
    const std::uint32_t count = U32(check.bytes, 8);
    if (count == 0)
        check.Fail(8, "data byte count is 0");
    CheckGlyphData(check, kGlyphDownloadHeader, count, 26, U32(check.bytes, 12), U32(check.bytes, 16));
}

void CheckGlyphRun(RecordCheck& check) {
    CheckGlyphFlags(check, kGlyphIndexes | kGlyphCharacters);
    if (!check.AtLeast(kGlyphRunHeader))
        return;
    check.Zero(34, 36, "bytes 34 and 35");
    // An empty run ends at its header, and the check of the first entry below is then skipped.
    const std::uint64_t end = kGlyphRunHeader + kGlyphRunEntry * U16(check.bytes, 32);
    check.Length(RoundUp4(end));
    check.Zero(end, check.bytes.size(), "padding");
    // The run's point is the first glyph's corner.
    if (end > kGlyphRunHeader && end <= check.bytes.size() && U32(check.bytes, kGlyphRunHeader) != 0)
        check.Fail(kGlyphRunHeader, "the first glyph is offset from the run's point");
}

}  // namespace test::decoder
