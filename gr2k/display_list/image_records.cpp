// Image records: a 56-byte header, the palette and the rows, top row first.
//
//   u8 0x20, u8 0, u8 format (depth code, 0x20 no palette, 0x80 block-transfer source),
//   u8 flags (0x04 band image, 0x08 host colour-managed), u32 length,
//   4 x s32 destination rectangle, s32 source x, s32 source y, u32 pixel width, u32 rows,
//   s32 destination left, top, width, height.
#include <algorithm>
#include <cstring>

#include "device/device_record.h"
#include "display_list/display_list_records.h"
#include "display_list/record_fields.h"
#include "job/output_context.h"

namespace kelm::rendering {
namespace {

constexpr std::size_t kImageHeaderSize = 56;
constexpr std::size_t kSplitTailSize = 2;  // ends a split 1-bit image with a palette on a multiple of 4
constexpr std::uint16_t kFormatByteMask = 0x00FF;
constexpr unsigned kFlagsByteShift = 8;

struct ImageLayout {
    std::uint8_t format = 0;
    std::uint8_t flags = 0;
    std::size_t paletteBytes = 0;
    std::size_t rowBytes = 0;
    std::size_t dataBytes = 0;  // header, palette and rows, before rounding
};

ImageLayout LayOut(std::uint16_t formatWord, const PixelRows& pixels, std::span<const std::uint8_t> palette) {
    ImageLayout layout;
    const std::uint16_t depthCode = formatWord & ImageFormat::DepthMask;
    layout.format = static_cast<std::uint8_t>(formatWord & kFormatByteMask);
    layout.flags = static_cast<std::uint8_t>(formatWord >> kFlagsByteShift);
    layout.paletteBytes = palette.empty() ? 0 : PaletteBytesOfDepthCode(depthCode);
    if (layout.paletteBytes == 0) {
        layout.format |= ImageFormat::NoPalette;
    }
    layout.rowBytes = ImageRowBytes(pixels.width, BitsOfDepthCode(depthCode));
    layout.dataBytes = kImageHeaderSize + layout.paletteBytes + layout.rowBytes * pixels.rows;
    return layout;
}

void PutHeader(RecordFields& record, const ImageLayout& layout, std::size_t length,
               const ImagePlacement& placement, const PixelRows& pixels,
               std::span<const std::uint8_t> palette) {
    record.U8(0, Opcode::Image);
    record.U8(2, layout.format);
    record.U8(3, layout.flags);
    record.U32(4, static_cast<std::uint32_t>(length));
    record.S32(8, placement.left);
    record.S32(12, placement.top);
    record.S32(16, placement.left + placement.width);
    record.S32(20, placement.top + placement.height);
    record.S32(24, placement.sourceX);
    record.S32(28, placement.sourceY);
    record.U32(32, pixels.width);
    record.U32(36, pixels.rows);
    record.S32(40, placement.left);
    record.S32(44, placement.top);
    record.S32(48, placement.width);
    record.S32(52, placement.height);
    record.Bytes(kImageHeaderSize, palette.first(std::min(palette.size(), layout.paletteBytes)));
}

// One row of the image into all `rowBytes` of `out`: the bits of `width` pixels, never more than
// the source row holds, and zero for every bit beyond them.
void CopyRow(std::uint8_t* out, std::size_t rowBytes, const std::uint8_t* source, std::size_t sourceBytes,
             std::uint32_t width, std::uint32_t bitsPerPixel) {
    const std::size_t bits = std::size_t{width} * bitsPerPixel;
    const std::size_t whole = bits / 8;
    const unsigned restBits = bits % 8;
    const std::size_t readable = std::min(sourceBytes, rowBytes);
    std::size_t copied = std::min(whole, readable);
    std::memcpy(out, source, copied);
    if (restBits != 0 && whole < readable) {
        const auto keep = static_cast<std::uint8_t>(0xFF00u >> restBits);
        out[whole] = source[whole] & keep;
        ++copied;
    }
    std::memset(out + copied, 0, rowBytes - copied);
}

const std::uint8_t* RowOf(const PixelRows& pixels, std::uint32_t row) {
    return pixels.top + pixels.step * static_cast<std::ptrdiff_t>(row);
}

// All rows into `out` as CopyRow writes them one by one. Rows that lie in the source as they lie
// in the record (a band, a whole bitmap) are copied in one block, and then each row's bits beyond
// the width are cleared: a band is hundreds of rows, and one call a row costs more than the copy.
void CopyRows(std::uint8_t* out, std::size_t rowBytes, const PixelRows& pixels, std::uint32_t bitsPerPixel) {
    const bool sameLayout =
        pixels.step == static_cast<std::ptrdiff_t>(rowBytes) && pixels.readable >= rowBytes;
    if (!sameLayout || rowBytes == 0) {
        for (std::uint32_t i = 0; i < pixels.rows; ++i, out += rowBytes)
            CopyRow(out, rowBytes, RowOf(pixels, i), pixels.readable, pixels.width, bitsPerPixel);
        return;
    }
    std::memcpy(out, pixels.top, rowBytes * pixels.rows);
    const std::size_t bits = std::size_t{pixels.width} * bitsPerPixel;
    const std::size_t whole = bits / 8;
    const unsigned restBits = bits % 8;
    const auto keep = static_cast<std::uint8_t>(0xFF00u >> restBits);
    const std::size_t kept = whole + (restBits != 0 ? 1 : 0);
    for (std::uint32_t i = 0; i < pixels.rows; ++i, out += rowBytes) {
        if (restBits != 0)
            out[whole] &= keep;
        for (std::size_t at = kept; at < rowBytes; ++at)
            out[at] = 0;
    }
}

}  // namespace

std::uint32_t BitsOfDepthCode(std::uint16_t depthCode) {
    switch (depthCode) {
        case ImageFormat::Depth1:
            return 1;
        case ImageFormat::Depth4:
            return 4;
        case ImageFormat::Depth8:
            return 8;
        case ImageFormat::Depth24:
            return 24;
        default:
            return 0;
    }
}

std::size_t PaletteBytesOfDepthCode(std::uint16_t depthCode) {
    const std::uint32_t bits = BitsOfDepthCode(depthCode);
    return bits == 0 || bits == 24 ? 0 : (std::size_t{1} << bits) * 3;
}

std::size_t ImageRowBytes(std::uint32_t width, std::uint32_t bitsPerPixel) {
    return (std::size_t{width} * bitsPerPixel + 31) / 32 * 4;
}

std::uint8_t* WriteImageRecord(OutputContext& output, const ImagePlacement& placement,
                               std::uint16_t formatWord, const PixelRows& pixels,
                               std::span<const std::uint8_t> palette) {
    if (pixels.top == nullptr && pixels.rows != 0) {
        return nullptr;
    }
    if (output.device != nullptr && output.device->rasterMode != 0) {
        formatWord |= ImageFormat::BandImage;
    }
    const ImageLayout layout = LayOut(formatWord, pixels, palette);
    const std::size_t length = RoundUp4(layout.dataBytes);
    std::uint8_t* space = AllocDisplayListRecord(output, length);
    if (space == nullptr) {
        return nullptr;
    }
    // The rows fill their own bytes; the header, the palette and the end padding are cleared here.
    const std::size_t rowsAt = kImageHeaderSize + layout.paletteBytes;
    std::memset(space, 0, rowsAt);
    std::memset(space + layout.dataBytes, 0, length - layout.dataBytes);
    RecordFields record(space, length);
    PutHeader(record, layout, length, placement, pixels, palette);
    CopyRows(space + rowsAt, layout.rowBytes, pixels, BitsOfDepthCode(formatWord & ImageFormat::DepthMask));
    return record.record();
}

std::uint8_t* WriteSplitImageRecord(OutputContext& output, const ImagePlacement& placement,
                                    std::uint16_t formatWord, const PixelRows& pixels,
                                    std::span<const std::uint8_t> palette) {
    if (pixels.top == nullptr && pixels.rows != 0) {
        return nullptr;
    }
    const ImageLayout layout = LayOut(formatWord, pixels, palette);
    RecordFields header = ReserveRecord(output, kImageHeaderSize + layout.paletteBytes);
    if (!header) {
        return nullptr;
    }
    PutHeader(header, layout, RoundUp4(layout.dataBytes), placement, pixels, palette);
    const std::uint32_t bits = BitsOfDepthCode(formatWord & ImageFormat::DepthMask);
    for (std::uint32_t i = 0; layout.rowBytes != 0 && i < pixels.rows; ++i) {
        std::uint8_t* row = AllocDisplayListRecord(output, layout.rowBytes);
        if (row == nullptr) {
            return nullptr;
        }
        CopyRow(row, layout.rowBytes, RowOf(pixels, i), pixels.readable, pixels.width, bits);
    }
    if (RoundUp4(layout.dataBytes) != layout.dataBytes && !ReserveRecord(output, kSplitTailSize)) {
        return nullptr;
    }
    return header.record();
}

}  // namespace kelm::rendering
