// Pictures of replayed pages: 8-bit RGB PNG files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "decoder/page_replay.h"

namespace test::decoder {

// The bytes of a PNG file of the raster: 8 bits a channel, no interlace, each row filtered by
// whichever of none, sub and up leaves the smallest differences. Nothing for an empty raster or
// one whose pixels do not match its size.
std::vector<std::uint8_t> EncodePng(const Raster& raster);

// Writes the raster's PNG file; false when the file cannot be written or there is no picture.
bool WritePng(const std::filesystem::path& path, const Raster& raster);

}  // namespace test::decoder
