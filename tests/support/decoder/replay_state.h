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

// The pixels that a fill or a stroke covers, within its bounds; a clip path is one too.
struct Coverage {
    Box bounds;
    std::vector<std::uint8_t> covered;  // 1 a pixel, rows of the bounds' width, top first

    explicit Coverage(const Box& box = {});
    bool At(std::int64_t x, std::int64_t y) const;
    void Mark(std::int64_t x, std::int64_t y);
    // Marks the pixels [left, right) of row y that lie within the bounds.
    void MarkSpan(std::int64_t y, std::int64_t left, std::int64_t right);
    // The smallest box around the covered pixels; empty when none is.
    Box Extent() const;
};

// The pen of the line-attribute records. Widths are device pixels; the miter limit is 8.8 fixed
// point; the dash mask is read from bit 31, one bit for each `dashUnit` pixels, starting at bit
// `dashOffset`.
struct LineStyle {
    enum class Join : std::uint8_t { Round = 0, Bevel = 1, Miter = 2 };
    enum class Cap : std::uint8_t { Round = 0, Flat = 1, Square = 2 };
    static constexpr std::uint32_t kSolid = 0xFFFFFFFF;
    static constexpr std::uint32_t kDefaultMiterLimit = 0x0A00;

    unsigned width = 1;
    Join join = Join::Round;
    Cap cap = Cap::Round;
    std::uint32_t miterLimit = kDefaultMiterLimit;
    std::uint32_t dashMask = kSolid;
    unsigned dashUnit = 1;
    unsigned dashOffset = 0;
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
    std::optional<Rgb> pen;  // the outline colour of a stroke and fill
    LineStyle line;
    std::optional<Box> clip;  // a rectangle, or the bounds of a clip path
    std::optional<Coverage> clipPath;

    BrushPixel BrushAt(std::int64_t x, std::int64_t y) const;
    // Where drawing into `target` reaches: inside the clip and the raster.
    Box Reach(const Box& target, const Raster& raster) const;
    // Combines source and brush with the pixel at (x, y), unless a clip path leaves it out; `fill`: the
    // operation's source is the brush, so the brush's transparency counts whenever the operation reads the
    // source.
    void Paint(Raster& raster, std::int64_t x, std::int64_t y, const BrushPixel& brush, Rgb source,
               bool fill) const;
};

// Evaluates a raster operation on one pixel, channel by channel.
Rgb ApplyRop(std::uint8_t rop, Rgb pattern, Rgb source, Rgb destination);

// Paints an image record; false when its bytes cannot hold what its header says.
bool ReplayImage(const ReplayState& state, Bytes record, Raster& raster);

}  // namespace test::decoder
