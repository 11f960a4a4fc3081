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

// Writes the pixels of a top-down 32-bit DIB section (CreateTopDownDib) as an RGB PNG file; false
// when the file cannot be written.
bool SaveDibPng(const std::uint32_t* pixels, int width, int height, const std::wstring& path);

// The PNG file of an RGB picture, rows from the top, three bytes a pixel; empty when the pixels do
// not match the size.
std::vector<std::uint8_t> EncodePng(std::uint32_t width, std::uint32_t height,
                                    std::span<const std::uint8_t> rgb);

}  // namespace kelm::test
