// The drawing state of a page under replay and the painting of one pixel through it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "decoder/little_endian.h"
#include "decoder/page_replay.h"

namespace test::decoder {

// A rectangle of pixels, right and bottom exclusive.
struct Box {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;

    bool Empty() const { return left >= right || top >= bottom; }
    Box Intersect(const Box& other) const;
    // Four s32 values left, top, right, bottom at `at`, put in order.
    static Box Read(Bytes bytes, std::size_t at);
};

struct ReplayBrush {
    enum class Kind { Solid, OneBit, Colour } kind = Kind::Solid;
    unsigned side = 0;
    std::vector<std::uint8_t> pattern;
};

struct BrushPixel {
    Rgb colour;
    bool background = false;  // a 0 bit of a 1-bit pattern
};

struct ReplayState {
    static constexpr std::uint8_t kSourceCopy = 0xCC;

    Rgb foreground = kBlack;
    Rgb background = kWhite;
    ReplayBrush brush;
    std::uint8_t rop = kSourceCopy;
    bool transparent = false;
    std::optional<Box> clip;

    BrushPixel BrushAt(std::int64_t x, std::int64_t y) const;
    // Where drawing into `target` reaches: inside the clip and the raster.
    Box Reach(const Box& target, const Raster& raster) const;
    // Combines source and brush with the pixel at (x, y); `fill`: the operation's source is the
    // brush, so the brush's transparency counts whenever the operation reads the source.
    void Paint(Raster& raster, std::int64_t x, std::int64_t y, const BrushPixel& brush, Rgb source,
               bool fill) const;
};

// Evaluates a raster operation on one pixel, channel by channel.
Rgb ApplyRop(std::uint8_t rop, Rgb pattern, Rgb source, Rgb destination);

// Paints an image record; false when its bytes cannot hold what its header says.
bool ReplayImage(const ReplayState& state, Bytes record, Raster& raster);

}  // namespace test::decoder
