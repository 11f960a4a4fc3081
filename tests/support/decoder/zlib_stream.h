// The checksums and the compressed stream of a PNG file: CRC-32, Adler-32 and a zlib stream of
// one deflate block with the fixed codes, matches found through a hash of three bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace test::decoder {

// CRC-32 as PNG chunks carry it; `crc` continues an earlier run (0 to start).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);
std::uint32_t Adler32(std::span<const std::uint8_t> bytes);
// A complete zlib stream: header, deflate data, Adler-32 of `bytes`.
std::vector<std::uint8_t> ZlibCompress(std::span<const std::uint8_t> bytes);

}  // namespace test::decoder
