// The bytes of a bitmap file, checked: a 14-byte file header ("BM", the file size, the offset of
// the pixels), a 40-byte information header, a colour table for up to 8 bits per pixel (or, for 16
// and 32 bits with colour masks, the three masks), and uncompressed rows of pixels, each padded to
// 4 bytes. Other headers (12, 64, 108 or 124 bytes), run-length compressed pixels, sizes that the
// file cannot hold and pictures too large to show are refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace kelm::ui {

inline constexpr std::size_t kBmpFileHeaderSize = 14;
inline constexpr std::size_t kBmpInfoHeaderSize = 40;
// Neither side of a picture may be longer; a file of this size is far beyond any stamp image.
inline constexpr std::int32_t kBmpMaxSide = 32767;
// Nor may it hold more pixels: a 1-bit file of this size still becomes a display bitmap of 128 MB,
// which is as much as a program that prints should be asked to find.
inline constexpr std::int64_t kBmpMaxPixels = std::int64_t{1} << 25;

// What the information header says, with the places of the colour table and the pixels in the
// file. `height` is positive for rows stored bottom-up, negative for top-down.
struct BmpLayout {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t colourCount = 0;  // entries of the colour table (0 above 8 bits)
    std::size_t colourTableOffset = 0;
    std::size_t colourTableSize = 0;  // bytes of the colour table or of the three colour masks
    std::size_t pixelOffset = 0;
    std::size_t rowStride = 0;  // bytes of one row, padded to 4
    std::size_t imageSize = 0;  // rowStride times the number of rows
};

// The layout of a bitmap file, or nothing when any size or offset falls outside `file`.
std::optional<BmpLayout> ParseBmpFile(std::span<const std::uint8_t> file);

}  // namespace kelm::ui
