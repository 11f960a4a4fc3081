// What the image writers need to know of a source bitmap: its depth code, the format of a
// converted copy, its translation table as a palette, and temporary bitmaps of the engine.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "display_list/display_list_records.h"

namespace kelm::rendering {

struct DeviceRecord;

struct SourceFormat {
    std::uint16_t depthCode = ImageFormat::Depth24;
    ULONG copyFormat = BMF_24BPP;  // of a temporary copy
    bool alwaysCopied = true;      // a depth the image record cannot carry
};

// 1, 4, 8 and 24 bits go as they are; every other format becomes a 24-bit copy.
SourceFormat FormatOfSource(ULONG bitmapFormat);

// Bits of a pixel of an engine bitmap format (1 for a format value without one).
std::uint32_t BitsOfBitmapFormat(ULONG bitmapFormat);
// Bytes of a row of an engine bitmap: whole bytes, rounded up to a multiple of 4.
LONG BitmapStride(LONG width, ULONG bitmapFormat);

// Whether the translation table is the grey ramp of the depth (entry i = g x 0x010101,
// g = i x 255 / (count - 1)): such an image needs no palette.
bool IsGreyTable(const XLATEOBJ* xlate, std::uint16_t depthCode);

// The palette of an indexed image: the translation table's entries blue, green, red, zero
// beyond the table's own entry count. Empty for 24 bits or without a table.
class ImagePalette {
public:
    ImagePalette() = default;
    ImagePalette(const XLATEOBJ* xlate, std::uint16_t depthCode);
    std::span<const std::uint8_t> bytes() const { return {bytes_.data(), size_}; }

private:
    std::array<std::uint8_t, 768> bytes_{};
    std::size_t size_ = 0;
};

// The palette an image gets: none without an XLATEOBJ, for 24 bits or for a grey table.
ImagePalette PaletteOfImage(const XLATEOBJ* xlate, std::uint16_t depthCode, bool grey);

// The format word's host colour-management bit of a translation.
std::uint16_t HostColourBit(const XLATEOBJ* xlate);

// The rows of a surface's whole bitmap.
PixelRows RowsOf(const SURFOBJ& surface);
// The rows of the part of a surface that begins at (x, y) and is width x rows pixels; the caller
// has checked that it lies inside the bitmap.
PixelRows RowsOf(const SURFOBJ& surface, LONG x, LONG y, std::uint32_t width, std::uint32_t rows);
// Whether a part of width x height pixels at `point` lies inside the surface's bitmap.
bool LiesInside(const SURFOBJ& surface, const POINTL& point, LONG width, LONG height);

// A target rectangle as the image record places it: the smaller edges and the absolute sizes.
struct TargetArea {
    LONG x = 0;
    LONG y = 0;
    LONG width = 0;
    LONG height = 0;
};
TargetArea NormalisedArea(const RECTL& target);
inline bool IsEmpty(const TargetArea& area) { return area.width == 0 || area.height == 0; }

// Writes the image in one reservation or, when none that large can be had, in the split form.
// False when the split form failed too, or a flush on the way failed.
bool PlaceImage(DeviceRecord& device, const ImagePlacement& placement, std::uint16_t formatWord,
                const PixelRows& pixels, std::span<const std::uint8_t> palette);

// A top-down engine bitmap, associated with the device and locked, for one transfer. Its bits are
// not cleared. Unlocked and deleted when it goes.
class TempBitmap {
public:
    TempBitmap() = default;
    ~TempBitmap();
    TempBitmap(const TempBitmap&) = delete;
    TempBitmap& operator=(const TempBitmap&) = delete;

    SURFOBJ* surface() const { return surface_; }
    explicit operator bool() const { return surface_ != nullptr; }

private:
    friend bool CreateTempBitmap(DeviceRecord& device, LONG width, LONG height, ULONG format,
                                 TempBitmap& bitmap);
    HBITMAP bitmap_ = nullptr;
    SURFOBJ* surface_ = nullptr;
};

// Makes the bitmap; false, with nothing left behind, when any step fails.
bool CreateTempBitmap(DeviceRecord& device, LONG width, LONG height, ULONG format, TempBitmap& bitmap);

}  // namespace kelm::rendering
