// The glyph bitmaps' run-length form: a sequence of tokens over the raw rows (rows of
// (width + 7) / 8 bytes, no padding between them).
//
// Token byte: bit 7 set for a repeat, clear for a literal; bits 3 to 6 a zero count Z; bits 0 to
// 2 a length code L. Z of 15 is followed by extension bytes added to 15, continuing while a byte
// is 255; L of 7 likewise, added to 8. L of 0 to 6 gives n = L + 1. The token stands for Z zero
// bytes, then n literal bytes copied from behind it, or for a repeat one data byte written n + 1
// times. After the last token the rest of the bitmap is zero.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace test::decoder {

// The raw rows of a compressed glyph bitmap of `rowCount` rows of `rowBytes` bytes; none when the
// data is malformed: a token reaching beyond the bitmap, or an extension or data cut off by the
// end of the data.
std::optional<std::vector<std::uint8_t>> DecompressGlyphBits(std::span<const std::uint8_t> compressed,
                                                             std::uint32_t rowCount, std::uint32_t rowBytes);

}  // namespace test::decoder
