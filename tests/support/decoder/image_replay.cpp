// Image records to pixels: every depth, with or without a palette, scaled to the destination by
// the nearest pixel, the used part starting at the source offset.
#include <array>

#include "decoder/display_list_records.h"
#include "decoder/replay_state.h"

namespace test::decoder {
namespace {

constexpr unsigned kTrueColour = 24;

// An image record laid open for reading by pixel. `data` is a view into the record, so the
// record's bytes must outlive it.
struct ImagePixels {
    unsigned bits = 0;
    std::uint32_t width = 0;
    std::uint32_t rows = 0;
    std::size_t stride = 0;
    Bytes data;
    std::array<Rgb, 256> palette{};

    // Colour bytes are stored blue, green, red. Smaller depths pack pixels from the high bits
    // down: at 4 bits, column 3 starts at bit 12, so it is the low half of byte 1 with a shift of
    // 0.
    Rgb At(std::uint32_t column, std::uint32_t row) const {
        const Bytes line = data.subspan(row * stride, stride);
        if (bits == kTrueColour) {
            const std::size_t at = static_cast<std::size_t>(column) * 3;
            return {line[at + 2], line[at + 1], line[at]};
        }
        const std::size_t bit = static_cast<std::size_t>(column) * bits;
        const unsigned shift = 8 - bits - bit % 8;
        return palette[(line[bit / 8] >> shift) & ((1u << bits) - 1)];
    }
};

// A palette of 3 bytes an entry, blue green red; without one, a grey ramp from black to white.
void ReadPalette(ImagePixels& image, std::optional<Bytes> palette) {
    // The palette array has 256 entries, so the depth must be 8 at most here; the caller leaves
    // out 24-bit images.
    const unsigned entries = 1u << image.bits;
    for (unsigned index = 0; index < entries; ++index) {
        if (palette) {
            const std::size_t at = index * 3;
            image.palette[index] = {(*palette)[at + 2], (*palette)[at + 1], (*palette)[at]};
        } else {
            // The division spreads the ramp over the full range: at 4 bits, index 5 becomes 5 *
            // 255 / 15 = 85 and index 15 becomes 255.
            const auto grey = static_cast<std::uint8_t>(index * 255 / (entries - 1));
            image.palette[index] = {grey, grey, grey};
        }
    }
}

std::optional<ImagePixels> ReadImage(Bytes record) {
    if (record.size() < kImageHeader)
        return std::nullopt;
    ImagePixels image;
    const std::uint8_t format = record[2];
    image.bits = ImageBitsPerPixel(format & kImageDepthMask);
    if (image.bits == 0)
        return std::nullopt;
    image.width = U32(record, 32);
    image.rows = U32(record, 36);
    // Rows are padded to whole 4-byte units: 33 pixels of 1 bit take 8 bytes, 32 take 4.
    const std::uint64_t stride = (static_cast<std::uint64_t>(image.width) * image.bits + 31) / 32 * 4;
    const bool withPalette = (format & kImageNoPalette) == 0 && image.bits != kTrueColour;
    const std::uint64_t palette = withPalette ? (1u << image.bits) * 3 : 0;
    if (kImageHeader + palette + stride * image.rows > record.size())
        return std::nullopt;
    image.stride = static_cast<std::size_t>(stride);
    image.data = record.subspan(kImageHeader + palette, image.stride * image.rows);
    if (image.bits != kTrueColour)
        ReadPalette(image, withPalette ? std::optional(record.subspan(kImageHeader, palette)) : std::nullopt);
    return image;
}

}  // namespace

bool ReplayImage(const ReplayState& state, Bytes record, Raster& raster) {
    const auto image = ReadImage(record);
    if (!image)
        return false;
    const std::int64_t left = S32(record, 40), top = S32(record, 44);
    const std::int64_t width = S32(record, 48), height = S32(record, 52);
    const std::int64_t sourceX = S32(record, 24), sourceY = S32(record, 28);
    // The source offset must fall on a pixel of the image, which also keeps the used width and
    // rows below at 1 or more.
    if (width < 0 || height < 0 || sourceX < 0 || sourceY < 0 || sourceX >= image->width ||
        sourceY >= image->rows) {
        return false;
    }
    // An empty destination is valid and paints nothing; leaving here also avoids dividing by zero
    // below.
    if (width == 0 || height == 0)
        return true;
    const std::int64_t usedWidth = image->width - sourceX, usedRows = image->rows - sourceY;
    const Box reach = state.Reach({left, top, left + width, top + height}, raster);
    for (std::int64_t y = reach.top; y < reach.bottom; ++y) {
        // Samples at the centre of the destination pixel, and the -1 settles a tie on the earlier
        // row. Two rows stretched to four give 0, 0, 1, 1; four shrunk to two give 0 and 2. The
        // result stays below `usedRows`. Columns work alike.
        const auto row =
            static_cast<std::uint32_t>(sourceY + ((2 * (y - top) + 1) * usedRows - 1) / (2 * height));
        for (std::int64_t x = reach.left; x < reach.right; ++x) {
            const auto column =
                static_cast<std::uint32_t>(sourceX + ((2 * (x - left) + 1) * usedWidth - 1) / (2 * width));
            // The source is the image's own pixel, not the brush, hence `fill` is false; the brush
            // still matters to raster operations that read the pattern.
            state.Paint(raster, x, y, state.BrushAt(x, y), image->At(column, row), false);
        }
    }
    return true;
}

}  // namespace test::decoder
