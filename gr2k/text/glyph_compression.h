// The run-length form in which glyph bitmaps travel when it is shorter than their raw rows.
//
// The compressed data is a sequence of tokens over the raw rows (rows of (width + 7) / 8 bytes
// without padding between them). A token byte holds bit 7 for a repeat, the zero count Z in bits
// 3-6 and the length code L in bits 0-2. Z = 15 is followed by extension bytes added to 15 while
// a byte is 255; L = 7 by extension bytes in the same form added to 8. L 0-6 gives n = L + 1. The
// token stands for Z zero bytes, then n literal bytes that follow it, or for a repeat the one data
// byte that follows it n + 1 times. Past the last token the bitmap is zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kelm::rendering {

// Compresses `rowCount` rows of `rowBytes` bytes into `out`, which holds the raw size rounded up
// to a multiple of 4. The compressed length, or 0 when the raw rows are to be sent: the tokens
// would not fit that room or 16 bits, or the bitmap is all zero.
std::size_t CompressGlyphBits(std::span<const std::uint8_t> rows, std::span<std::uint8_t> out,
                              std::uint32_t rowCount, std::uint32_t rowBytes);

}  // namespace kelm::rendering
