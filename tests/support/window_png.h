// Pictures of windows as PNG files, for a look at what a page draws.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelm::test {

// Writes what the window shows on the screen, frame included, as an RGB PNG file; false when the
// window cannot be read or the file cannot be written.
bool SaveWindowPng(HWND window, const std::wstring& path);

// The PNG file of an RGB picture, rows from the top, three bytes a pixel, compressed with stored
// blocks only.
std::vector<std::uint8_t> EncodePng(std::uint32_t width, std::uint32_t height,
                                    std::span<const std::uint8_t> rgb);

}  // namespace kelm::test
