/*
 * Turns engine surfaces and colour translations into the depth code, palette and row view that an
 * image record takes, and hands them to the record writers. The depth code picked from the bitmap
 * format decides how many table entries count, and so both the grey test and the palette size. Row
 * views and table spans point into the engine's memory and own nothing, so the surface must stay
 * locked while they are used. A source whose depth cannot be carried is meant for a temporary
 * bitmap, whose lifetime is tied to its holder.
 */
#include "draw/image_source.h"

#include <algorithm>
#include <cstdlib>

#include "device/device_record.h"

namespace kelm::rendering {
namespace {

constexpr ULONG kNoHooks = 0;
constexpr std::size_t kPaletteEntryBytes = 3;
constexpr std::uint32_t kGreyStep = 0x010101;
constexpr std::uint32_t kFullIntensity = 255;

std::uint32_t EntriesOfDepthCode(std::uint16_t depthCode) {
    const std::uint32_t bits = BitsOfDepthCode(depthCode);
    // 0 marks a depth without a palette; otherwise 1, 4 and 8 bits give 2, 16 and 256 entries.
    return bits == 0 || bits == 24 ? 0 : 1u << bits;
}

// The translation table, bounded by its own entry count; empty without one.
std::span<const ULONG> TableOf(const XLATEOBJ* xlate) {
    if (xlate == nullptr || xlate->pulXlate == nullptr) {
        return {};
    }
    return {xlate->pulXlate, xlate->cEntries};
}

}  // namespace

SourceFormat FormatOfSource(ULONG bitmapFormat) {
    switch (bitmapFormat) {
        case BMF_1BPP:
            return {ImageFormat::Depth1, BMF_1BPP, false};
        case BMF_4BPP:
            return {ImageFormat::Depth4, BMF_4BPP, false};
        case BMF_8BPP:
            return {ImageFormat::Depth8, BMF_8BPP, false};
        case BMF_24BPP:
            return {ImageFormat::Depth24, BMF_24BPP, false};
        default:
            // The member defaults answer here: a 24-bit copy that must always be made, as for 16
            // and 32 bits.
            return {};
    }
}

std::uint32_t BitsOfBitmapFormat(ULONG bitmapFormat) {
    switch (bitmapFormat) {
        case BMF_4BPP:
            return 4;
        case BMF_8BPP:
            return 8;
        case BMF_16BPP:
            return 16;
        case BMF_24BPP:
            return 24;
        case BMF_32BPP:
            return 32;
        default:
            return 1;
    }
}

LONG BitmapStride(LONG width, ULONG bitmapFormat) {
    // A 24-bit row of 5 pixels takes 15 bytes and is padded to 16; a 1-bit row of 10 pixels takes
    // 2 and is padded to 4.
    const LONG bytes = (width * static_cast<LONG>(BitsOfBitmapFormat(bitmapFormat)) + 7) / 8;
    return (bytes + 3) & ~LONG{3};
}

bool IsGreyTable(const XLATEOBJ* xlate, std::uint16_t depthCode) {
    const std::span<const ULONG> table = TableOf(xlate);
    const std::uint32_t count = EntriesOfDepthCode(depthCode);
    // A shorter or longer table is never grey, and a count of at least 2 keeps the divisor below
    // from being 0.
    if (count == 0 || table.size() != count) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        // Evaluated left to right, so the level is truncated before it is spread over three bytes:
        // entry 1 of 16 is 255 / 15 = 17, or 0x111111.
        if (table[i] != i * kFullIntensity / (count - 1) * kGreyStep) {
            return false;
        }
    }
    return true;
}

ImagePalette::ImagePalette(const XLATEOBJ* xlate, std::uint16_t depthCode) {
    const std::span<const ULONG> table = TableOf(xlate);
    const std::uint32_t count = EntriesOfDepthCode(depthCode);
    if (count == 0 || table.empty()) {
        return;
    }
    // The size follows the depth, not the table: a 4-bit image has 48 bytes even if its table
    // holds 10 entries, the last 18 staying zero.
    size_ = count * kPaletteEntryBytes;
    const std::size_t used = std::min<std::size_t>(count, table.size());
    for (std::size_t i = 0; i < used; ++i) {
        bytes_[i * kPaletteEntryBytes] = static_cast<std::uint8_t>(table[i]);
        bytes_[i * kPaletteEntryBytes + 1] = static_cast<std::uint8_t>(table[i] >> 8);
        bytes_[i * kPaletteEntryBytes + 2] = static_cast<std::uint8_t>(table[i] >> 16);
    }
}

ImagePalette PaletteOfImage(const XLATEOBJ* xlate, std::uint16_t depthCode, bool grey) {
    if (grey) {
        return {};
    }
    return ImagePalette(xlate, depthCode);
}

std::uint16_t HostColourBit(const XLATEOBJ* xlate) {
    return xlate != nullptr && (xlate->flXlate & XO_HOST_ICM) != 0 ? ImageFormat::HostColourManaged : 0;
}

PixelRows RowsOf(const SURFOBJ& surface) {
    PixelRows rows;
    rows.top = static_cast<const std::uint8_t*>(surface.pvScan0);
    // The step keeps its sign, negative for a bottom-up bitmap, while the readable length of a row
    // needs the absolute value.
    rows.step = surface.lDelta;
    rows.readable = static_cast<std::size_t>(std::labs(surface.lDelta));
    rows.width = static_cast<std::uint32_t>(std::labs(surface.sizlBitmap.cx));
    rows.rows = static_cast<std::uint32_t>(std::labs(surface.sizlBitmap.cy));
    return rows;
}

PixelRows RowsOf(const SURFOBJ& surface, LONG x, LONG y, std::uint32_t width, std::uint32_t rows) {
    const std::size_t offset = std::size_t(x) * BitsOfBitmapFormat(surface.iBitmapFormat) / 8;
    PixelRows part = RowsOf(surface);
    part.top += surface.lDelta * static_cast<std::ptrdiff_t>(y) + static_cast<std::ptrdiff_t>(offset);
    // What lies left of the part no longer counts as readable; the test keeps the unsigned
    // difference from wrapping.
    part.readable = part.readable > offset ? part.readable - offset : 0;
    part.width = width;
    part.rows = rows;
    return part;
}

bool LiesInside(const SURFOBJ& surface, const POINTL& point, LONG width, LONG height) {
    const LONG sourceWidth = std::labs(surface.sizlBitmap.cx);
    const LONG sourceHeight = std::labs(surface.sizlBitmap.cy);
    // Subtracting the size instead of adding it to the point avoids overflow. With a source 100
    // wide and a part 30 wide, x may be at most 70.
    return point.x >= 0 && point.y >= 0 && width >= 0 && height >= 0 && point.x <= sourceWidth - width &&
           point.y <= sourceHeight - height;
}

TargetArea NormalisedArea(const RECTL& target) {
    // A mirrored target loses its direction here: left 50 and right 10 give x 10 and width 40.
    return {std::min(target.left, target.right), std::min(target.top, target.bottom),
            std::labs(target.right - target.left), std::labs(target.bottom - target.top)};
}

bool PlaceImage(DeviceRecord& device, const ImagePlacement& placement, std::uint16_t formatWord,
                const PixelRows& pixels, std::span<const std::uint8_t> palette) {
    if (WriteImageRecord(device.output, placement, formatWord, pixels, palette) != nullptr) {
        return true;
    }
    // A returned record is not enough here, because a flush between the pieces may have set the
    // error state.
    return WriteSplitImageRecord(device.output, placement, formatWord, pixels, palette) != nullptr &&
           (device.state & DeviceState::OutputError) == 0;
}

TempBitmap::~TempBitmap() {
    // The lock must go before the bitmap it refers to is deleted.
    if (surface_ != nullptr) {
        EngUnlockSurface(surface_);
    }
    if (bitmap_ != nullptr) {
        EngDeleteSurface(reinterpret_cast<HSURF>(bitmap_));
    }
}

// Expects an empty holder, since the handles are overwritten without being released.
bool CreateTempBitmap(DeviceRecord& device, LONG width, LONG height, ULONG format, TempBitmap& bitmap) {
    const SIZEL size{width, height};
    HBITMAP handle =
        EngCreateBitmap(size, BitmapStride(width, format), format, BMF_TOPDOWN | BMF_NOZEROINIT, nullptr);
    if (handle == nullptr) {
        return false;
    }
    const auto surfaceHandle = reinterpret_cast<HSURF>(handle);
    SURFOBJ* surface = nullptr;
    if (EngAssociateSurface(surfaceHandle, device.engineDevice, kNoHooks)) {
        surface = EngLockSurface(surfaceHandle);
    }
    if (surface == nullptr) {
        // Reached when either associating or locking failed, so there is no lock to undo.
        EngDeleteSurface(surfaceHandle);
        return false;
    }
    bitmap.bitmap_ = handle;
    bitmap.surface_ = surface;
    return true;
}

}  // namespace kelm::rendering
