// A comparison of two pictures that lets edges lie one pixel apart: where the pictures differ,
// each one's colour must be found in the other picture near the place.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace test::decoder {

// Pixels of 3 bytes, red, green, blue, rows top first without padding.
struct PixelView {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::span<const std::uint8_t> rgb;
};

// Empty when the pictures have one size and every pixel where they differ has, within `reach`
// pixels across or down (its 3 × 3 neighbourhood for 1), a pixel of the other picture in its own
// colour and a pixel of its own picture in the other's colour; else the sizes, or how many pixels
// fail and the worst of them: its place, both colours and how far the nearest match lies.
std::string DifferenceBeyond(PixelView expected, PixelView actual, unsigned reach = 1);

}  // namespace test::decoder
