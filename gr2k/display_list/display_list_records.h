// Writers of the page display list. Each reserves its record in the output context's chunk
// buffer, fills all of it (unnamed bytes and padding are 0) and returns the record, or null when
// no space could be had; the caller then fails its drawing call.
//
// Every record begins with a one-byte opcode and is a multiple of 4 bytes long. Coordinates are
// device pixels (path and outline points 28.4 fixed point); colours in colour records are red,
// green, blue; palette entries and 24-bit pixels are blue, green, red.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "draw/graphics_state.h"

namespace kelm::rendering {

struct DeviceRecord;
struct OutputContext;

namespace Opcode {
enum : std::uint8_t {
    Rectangle = 0x10,
    CurvedPath = 0x11,    // a path holding at least one Bézier segment
    StraightPath = 0x12,  // a path of straight lines only
    Image = 0x20,
    Colours = 0x30,
    Rop = 0x31,
    FillKind = 0x32,
    LineWidth = 0x33,
    DashOffset = 0x34,
    LineCap = 0x35,
    LineJoin = 0x36,
    ClipOff = 0x37,
    Brush = 0x40,
    FontSelect = 0x50,
    GlyphCell = 0x51,  // also the glyph outline
    GlyphString = 0x52,
    CachedGlyphBitmap = 0x53,
    GlyphDownload = 0x54,
    GlyphRun = 0x55,
    DeviceFontSelect = 0x56,
    GlyphBitmap = 0x57,
    PageBegin = 0x60,
    PageEnd = 0x61,
};
}

namespace RectangleKind {
enum : std::uint8_t { Fill = 1, Clip = 5 };
}

// The format word of an image: low byte the format byte, high byte the flags byte.
namespace ImageFormat {
enum : std::uint16_t {
    DepthMask = 0x0F,
    Depth1 = 0,
    Depth4 = 1,
    Depth8 = 2,
    Depth24 = 4,
    NoPalette = 0x20,
    BlockSource = 0x80,          // the source image of a block transfer
    BandImage = 0x0400,          // a band of raster mode
    HostColourManaged = 0x0800,  // the host already matched the colours
};
}

// Bits per pixel of an image depth code; 0 for a code that is none of the four.
std::uint32_t BitsOfDepthCode(std::uint16_t depthCode);
// Palette bytes of an image of the depth code: 6, 48, 768, or 0 for 24 bits.
std::size_t PaletteBytesOfDepthCode(std::uint16_t depthCode);
// Bytes of one image row: whole 32-bit words.
std::size_t ImageRowBytes(std::uint32_t width, std::uint32_t bitsPerPixel);

// Where an image goes and which part of its pixel data is used.
struct ImagePlacement {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;  // size on the page; the device scales pixel data of another size
    std::int32_t height = 0;
    std::int32_t sourceX = 0;
    std::int32_t sourceY = 0;
};

// Pixel rows as a surface holds them: the top row at `top`, each next row `step` bytes on
// (negative for a bottom-up surface), `readable` bytes from the start of each of `rows` rows.
struct PixelRows {
    const std::uint8_t* top = nullptr;
    std::ptrdiff_t step = 0;
    std::size_t readable = 0;
    std::uint32_t width = 0;  // pixels
    std::uint32_t rows = 0;
};

// Records of one byte after the opcode.
std::uint8_t* WriteRopRecord(OutputContext& output, std::uint8_t rop3);  // 0xF0 is written as 0xCC
std::uint8_t* WriteFillKindRecord(OutputContext& output, std::int16_t backgroundMode);
std::uint8_t* WriteDashOffsetRecord(OutputContext& output, std::uint16_t offset);
std::uint8_t* WriteLineCapRecord(OutputContext& output, std::uint8_t cap);
std::uint8_t* WriteClipOffRecord(OutputContext& output);
std::uint8_t* WriteDisplayListPageEnd(OutputContext& output);

// A fill (both rectangles written) or a clip rectangle (the first only).
std::uint8_t* WriteRectangleRecord(OutputContext& output, const RECTL& rectangle, const RECTL& second,
                                   std::uint8_t kind);
std::uint8_t* WriteClipRectangleRecord(DeviceRecord& device, const RECTL& rectangle);

// Colours of a state whose colours are already red in the low byte: the foreground always, the
// background in opaque mode, the pen when present.
std::uint8_t* WriteColourRecord(OutputContext& output, const ColourState& colours);
std::uint8_t* WriteLineWidthRecord(OutputContext& output, std::uint16_t width, std::uint32_t dashMask,
                                   std::uint16_t dashUnit);
std::uint8_t* WriteLineJoinRecord(OutputContext& output, std::uint8_t join, std::uint32_t miterLimit);
// A solid brush or a square pattern of 1 or 24 bits; null for any other kind or depth, or when the
// brush holds fewer pattern bytes than its size needs.
std::uint8_t* WriteBrushRecord(OutputContext& output, const DrawingBrush& brush);
std::uint8_t* WriteDisplayListPageBegin(OutputContext& output, std::uint32_t width, std::uint32_t height,
                                        std::uint16_t xResolution, std::uint16_t yResolution);

// One image record in one reservation, the band-image flag added in raster mode. Rows are copied
// top row first; padding bits and bytes of each row are 0, and no row reads beyond its readable
// bytes.
std::uint8_t* WriteImageRecord(OutputContext& output, const ImagePlacement& placement,
                               std::uint16_t formatWord, const PixelRows& pixels,
                               std::span<const std::uint8_t> palette);
// The same record with its header and each row in reservations of their own, for an image too
// large for one; the band-image flag is never set. Null when any part could not be written.
std::uint8_t* WriteSplitImageRecord(OutputContext& output, const ImagePlacement& placement,
                                    std::uint16_t formatWord, const PixelRows& pixels,
                                    std::span<const std::uint8_t> palette);

std::uint8_t* WriteFontSelectRecord(OutputContext& output, const FontDescriptor& font);
std::uint8_t* WriteDeviceFontSelectRecord(OutputContext& output, const FontDescriptor& font);

// Where a character goes: its cell on the page and its reference point.
struct GlyphPlacement {
    RECTL cell{};
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint16_t character = 0;
};

// The most characters a glyph string record, or entries a glyph run record, can count.
inline constexpr std::size_t kLargestGlyphCount = 0xFFFF;

std::uint8_t* WriteGlyphCellRecord(OutputContext& output, const GlyphPlacement& glyph);
// `outline` is the outline body: its size hint, then its subpaths.
std::uint8_t* WriteGlyphOutlineRecord(OutputContext& output, const GlyphPlacement& glyph,
                                      std::span<const std::uint8_t> outline);
// One advance for every character, or one a character. Writes nothing and returns null for more
// characters than the record's 16-bit count can hold.
std::uint8_t* WriteGlyphStringRecord(OutputContext& output, const RECTL& background, std::int32_t x,
                                     std::int32_t y, std::span<const std::uint16_t> characters,
                                     std::span<const std::int16_t> advances);

// Flags of the glyph bitmap, download and run records.
namespace GlyphFlag {
enum : std::uint8_t { GlyphIndexes = 0x04, Characters = 0x08, FoundInCache = 0x40 };
}
namespace GlyphDataKind {
enum : std::uint8_t { RawRows = 0, Compressed = 2 };
}

// A glyph bitmap and its data: raw rows of (width + 7) / 8 bytes or compressed bytes.
struct GlyphBitmapData {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::span<const std::uint8_t> data;  // empty: a bitmap downloaded earlier
    std::uint8_t kind = GlyphDataKind::RawRows;
};

// Opcode 0x53 when the glyph is kept in the glyph cache, else 0x57. The placement's cell is the
// bitmap's rectangle on the page and its point the character's cell top.
std::uint8_t* WriteGlyphBitmapRecord(OutputContext& output, bool cached, const GlyphPlacement& glyph,
                                     std::uint8_t flags, const GlyphBitmapData& bitmap);
// Null and nothing written when the bitmap has no data.
std::uint8_t* WriteGlyphDownloadRecord(OutputContext& output, std::uint8_t flags, std::uint16_t character,
                                       const GlyphBitmapData& bitmap);

struct GlyphRunEntry {
    std::int16_t dx = 0;  // from the previous glyph bitmap's top-left corner
    std::int16_t dy = 0;
    std::uint16_t character = 0;
};

// Writes nothing and returns null for more entries than the record's 16-bit count can hold.
std::uint8_t* WriteGlyphRunRecord(OutputContext& output, const RECTL& background, std::uint8_t flags,
                                  std::int32_t x, std::int32_t y, std::span<const GlyphRunEntry> entries);

}  // namespace kelm::rendering
