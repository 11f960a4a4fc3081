// Replays a decoded page's display list to pixels, as the device is asked to print it.
//
// A page starts white and unclipped, with a solid black brush on white, raster operation 0xCC
// and opaque fills. Raster operations are evaluated bitwise on pattern, source and destination;
// in a fill the source is the brush; 0xFF paints black and 0x00 white. Patterns anchor at (0, 0).
// An image without a palette is a grey ramp from black. Images are scaled to their destination
// by the nearest pixel: each page pixel takes the source pixel under its centre, the lower one
// when the centre lies on the edge between two. GDI's own shrink keeps other pixels; the device's
// rule is this one. Paths fill and stroke as path_replay.h tells; a clip path clips every later
// drawing to the pixels its fill by the winding rule covers, until a clip rectangle or clip off
// replaces it. Glyph bitmaps and fonts are replayed as glyph_replay.h says; text that names a
// font is drawn by the replay's FaceRenderer, and listed as not replayed without one.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "decoder/stream_decoder.h"

namespace test::decoder {

class FaceRenderer;

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};

struct Raster {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;      // rows top first, 3 bytes a pixel: red, green, blue
    std::vector<std::size_t> notReplayed;  // indexes into the page's records
    std::vector<DecodeError> errors;       // what the records cannot mean, e.g. a glyph never sent

    Rgb At(std::uint32_t x, std::uint32_t y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }
    void Set(std::uint32_t x, std::uint32_t y, Rgb colour) {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
        pixels[at] = colour.red;
        pixels[at + 1] = colour.green;
        pixels[at + 2] = colour.blue;
    }
};

// The largest page the replay paints; a larger one, one without pixels, or a page without a page
// begin record gives an empty raster.
inline constexpr std::uint64_t kMaxReplayPixels = 150'000'000;

struct ReplayOptions {
    const FaceRenderer* faces = nullptr;  // draws text that names a font; none leaves it undrawn
};

// The page at the size of its page begin record, with every record replayed that can be.
Raster ReplayPage(const DecodedPage& page, const ReplayOptions& options = {});

}  // namespace test::decoder
