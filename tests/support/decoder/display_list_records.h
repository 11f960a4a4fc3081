// The record format of a page's display list: each opcode, its length rule and its checks.
//
// Every record starts with its opcode, is a multiple of 4 long and follows the one before without
// a gap; bytes the format does not name, and padding, are 0. The page begin record comes first
// and the page end record last. Only image records may continue in the next 0xF5 piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "decoder/stream_decoder.h"

namespace test::decoder {

// Image record: header, palette (3 bytes an entry, blue green red), then rows top first, each
// padded to a multiple of 4 bytes.
inline constexpr std::size_t kImageHeader = 56;
inline constexpr std::uint8_t kImageDepthMask = 0x0F;
inline constexpr std::uint8_t kImageNoPalette = 0x20;
inline constexpr std::uint8_t kImageBlockSource = 0x80;
inline constexpr std::uint8_t kImageBand = 0x04;
inline constexpr std::uint8_t kImageHostMatched = 0x08;

// Brush record: flags, size byte, 1, u16 pattern byte count, pattern rows top first.
inline constexpr std::uint8_t kBrushColourPattern = 0x01;
inline constexpr std::uint8_t kBrushHostMatched = 0x40;
inline constexpr std::uint8_t kBrushHasPattern = 0x80;
inline constexpr std::size_t kBrushPatternAt = 6;

// Colour record: foreground, then background and pen colour when flagged, red green blue.
inline constexpr std::uint8_t kColourBackground = 0x08;
inline constexpr std::uint8_t kColourPen = 0x10;
inline constexpr std::size_t kColourFirst = 4;

// Path record: operation byte at 2 (the operation in bits 0 to 2; operation 5 clips), bounding
// box at 8, subpaths from 28, a point 8 bytes.
inline constexpr std::uint8_t kPathOperationMask = 0x07;
inline constexpr std::uint8_t kPathClip = 5;
inline constexpr std::uint8_t kPathClosed = 0x08;
inline constexpr std::size_t kPathBoundsAt = 8;
inline constexpr std::size_t kPathBodyAt = 28;
inline constexpr std::size_t kPointBytes = 8;

// Glyph records: a glyph cell is 36 bytes, and a cell that carries an outline has its size hint
// at 36 and its subpaths from 40; a glyph string's header is 36 bytes (flag 0x80 at 2: one advance
// for every glyph), a glyph bitmap's 64, a glyph download's 28, and a glyph run's 36 with 6 bytes
// an entry.
inline constexpr std::size_t kGlyphCellLength = 36;
inline constexpr std::size_t kOutlineHintAt = 36;
inline constexpr std::size_t kOutlineSubpathsAt = 40;
inline constexpr std::size_t kGlyphStringHeader = 36;
inline constexpr std::uint8_t kAdvanceEach = 0x80;
inline constexpr std::size_t kGlyphBitmapHeader = 64;
inline constexpr std::size_t kGlyphDownloadHeader = 28;
inline constexpr std::size_t kGlyphRunHeader = 36;
inline constexpr std::size_t kGlyphRunEntry = 6;

// Rectangle record: kind at 2 (fill or clip), the rectangle at 8.
inline constexpr std::uint8_t kRectangleFill = 1;
inline constexpr std::uint8_t kRectangleClip = 5;
inline constexpr std::size_t kRectangleAt = 8;

// Font select and device-font select records: u16 flags at 4, the face name from 24 (a device
// font's from 32), zero-ended.
inline constexpr std::size_t kFontFace = 24;
inline constexpr std::size_t kDeviceFontFace = 32;
inline constexpr std::uint16_t kFontItalic = 0x0001;
inline constexpr std::uint16_t kFontBold = 0x0002;
inline constexpr std::uint16_t kFontGlyphCodes = 0x0008;
inline constexpr std::uint16_t kFontBoldToo = 0x0020;
inline constexpr std::uint16_t kFontVertical = 0x0080;
inline constexpr std::uint16_t kFontOutlines = 0x0200;
inline constexpr std::uint16_t kFontNotGlyphCodes = 0x2000;

// Splits `page.displayList` into `page.records`, fills `page.begin` and checks every record;
// violations go to `errors` with their offsets in the stream. Stops at the first record whose
// length cannot be trusted, since the records behind it cannot be found.
void DecodeDisplayListRecords(DecodedPage& page, std::vector<DecodeError>& errors);

// The record's name for messages; "unknown" for an opcode the format does not have.
const char* OpcodeName(std::uint8_t opcode);

// Bits per pixel of an image record's depth code (bits 0 to 3 of its format byte), 0 for a code
// the format does not have.
unsigned ImageBitsPerPixel(std::uint8_t depthCode);

// The side in pixels of a brush's square pattern: the size byte when it is set, else found from
// the byte count; none when the count fits no such pattern.
std::optional<unsigned> BrushPatternSide(std::uint8_t flags, std::uint8_t size, std::uint16_t count);

}  // namespace test::decoder
