// DrvRealizeBrush and DrvDitherColor. A hatch becomes its 8 x 8 cell in 4 x 4 blocks; a 1-bit
// pattern, or an 8 x 8 24-bit one of two colours, a 1-bit brush; every other pattern a 24-bit brush.
// A pattern is read top row first through its first scan line and stride, and never beyond its
// own width and height: a pattern of another size than GDI's 8 x 8 is tiled by its real size.
#include "draw/brush_realisation.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "device/device_record.h"
#include "device/entry_guard.h"
#include "draw/graphics_state_records.h"
#include "draw/image_source.h"

namespace kelm::rendering {
namespace {

constexpr int kHatchCellSide = 8;
constexpr int kHatchBlockSide = kRealisedPatternSide / kHatchCellSide;
constexpr LONG kGdiPatternSide = 8;   // the size of GDI's pattern brushes
constexpr LONG kGdiPatternScale = 2;  // a 1-bit brush doubles an 8 x 8 cell in both directions
constexpr LONG kSide = kRealisedPatternSide;

// The cell of each hatch style, rows top first, bit 7 the leftmost pixel, a set bit the line.
constexpr std::uint8_t kHatchCells[HS_DDI_MAX][kHatchCellSide] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

// A pattern surface's pixels: row 0 is the top row whatever the bitmap's direction.
struct PatternSource {
    const std::uint8_t* top = nullptr;
    std::ptrdiff_t step = 0;
    LONG width = 0;
    LONG height = 0;
    ULONG format = 0;

    const std::uint8_t* Row(LONG y) const { return top + step * y; }
    bool IsGdiSize() const { return width == kGdiPatternSide && height == kGdiPatternSide; }
};

bool IsReadableFormat(ULONG format) {
    switch (format) {
        case BMF_1BPP:
        case BMF_4BPP:
        case BMF_8BPP:
        case BMF_16BPP:
        case BMF_24BPP:
        case BMF_32BPP:
            return true;
        default:
            return false;
    }
}

// The absolute value of a size or stride, in a width where that of LONG's minimum fits.
std::int64_t Magnitude(LONG value) { return std::abs(std::int64_t{value}); }

// The pixels of a surface of a readable format, or none when it has no bits, no pixels, a size
// beyond LONG's range, or rows shorter than its width.
std::optional<PatternSource> SourceOf(const SURFOBJ& surface) {
    constexpr std::int64_t kLargestSide = std::numeric_limits<LONG>::max();
    const std::int64_t width = Magnitude(surface.sizlBitmap.cx);
    const std::int64_t height = Magnitude(surface.sizlBitmap.cy);
    const std::int64_t rowBytes = (width * BitsOfBitmapFormat(surface.iBitmapFormat) + 7) / 8;
    if (!IsReadableFormat(surface.iBitmapFormat) || surface.pvScan0 == nullptr || width == 0 || height == 0 ||
        width > kLargestSide || height > kLargestSide || rowBytes > Magnitude(surface.lDelta)) {
        return std::nullopt;
    }
    return PatternSource{static_cast<const std::uint8_t*>(surface.pvScan0), surface.lDelta,
                         static_cast<LONG>(width), static_cast<LONG>(height), surface.iBitmapFormat};
}

using Pixel = std::array<std::uint8_t, kColourPixelBytes>;  // blue, green, red

Pixel PixelOfColour(std::uint32_t colour) {
    return {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
            static_cast<std::uint8_t>(colour >> 16)};
}

std::uint32_t ColourOfPixel(const std::uint8_t* pixel) {
    return pixel[0] | std::uint32_t{pixel[1]} << 8 | std::uint32_t{pixel[2]} << 16;
}

// A colour of the translation table, black beyond the table's own entries; `withoutTable` when
// there is no table.
std::uint32_t TranslationEntry(const XLATEOBJ* xlate, ULONG index, std::uint32_t withoutTable) {
    if (xlate == nullptr || xlate->pulXlate == nullptr) {
        return withoutTable;
    }
    return index < xlate->cEntries ? xlate->pulXlate[index] : kBlack;
}

bool IndexBit(const PatternSource& source, LONG x, LONG y) {
    return (source.Row(y)[x / 8] >> (7 - x % 8) & 1) != 0;
}

// A 5-5-5 channel of 0 to 31 spread over 0 to 255, rounded down.
std::uint8_t Channel555(std::uint32_t pixel, int shift) {
    constexpr std::uint32_t kChannelMask = 0x1F;
    constexpr std::uint32_t kChannelSteps = 32;
    return static_cast<std::uint8_t>((pixel >> shift & kChannelMask) * 255 / kChannelSteps);
}

// The 24-bit pixel of a source pixel; an index takes its translation entry.
Pixel SourcePixel(const PatternSource& source, const XLATEOBJ* xlate, LONG x, LONG y) {
    const std::uint8_t* row = source.Row(y);
    switch (source.format) {
        case BMF_4BPP: {
            const ULONG index = x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
            return PixelOfColour(TranslationEntry(xlate, index, kBlack));
        }
        case BMF_8BPP:
            return PixelOfColour(TranslationEntry(xlate, row[x], kBlack));
        case BMF_16BPP: {
            const std::uint32_t pixel = row[2 * x] | std::uint32_t{row[2 * x + 1]} << 8;
            return {Channel555(pixel, 0), Channel555(pixel, 5), Channel555(pixel, 10)};
        }
        case BMF_24BPP:
            return {row[3 * x], row[3 * x + 1], row[3 * x + 2]};
        case BMF_32BPP:
            return {row[4 * x], row[4 * x + 1], row[4 * x + 2]};
        default:
            return {};
    }
}

// Output pixel (x, y) of the 32 x 32 pattern is source pixel (x mod width, y mod height): an
// 8 x 8 source repeats four times in each direction.
void TileColours(const PatternSource& source, const XLATEOBJ* xlate, std::span<std::uint8_t> out) {
    for (LONG y = 0; y < kSide; ++y) {
        for (LONG x = 0; x < kSide; ++x) {
            const Pixel pixel = SourcePixel(source, xlate, x % source.width, y % source.height);
            std::memcpy(&out[y * kColourRowBytes + x * kColourPixelBytes], pixel.data(), pixel.size());
        }
    }
}

void SetBit(std::span<std::uint8_t> pattern, LONG x, LONG y) {
    pattern[y * kOneBitRowBytes + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
}

// Sets the bits of the source pixels that `isForeground` picks: an 8 x 8 source in 2 x 2 blocks,
// repeated twice in each direction; any other size tiled as it is.
template <class IsForeground>
void FillOneBit(std::span<std::uint8_t> pattern, const PatternSource& source, IsForeground isForeground) {
    const LONG scale = source.IsGdiSize() ? kGdiPatternScale : 1;
    for (LONG y = 0; y < kSide; ++y) {
        for (LONG x = 0; x < kSide; ++x) {
            if (isForeground((x / scale) % source.width, (y / scale) % source.height)) {
                SetBit(pattern, x, y);
            }
        }
    }
}

bool FindTwoColours(const PatternSource& source, TwoColours& colours) {
    if (source.format != BMF_24BPP || !source.IsGdiSize()) {
        return false;
    }
    const std::uint32_t first = ColourOfPixel(source.Row(0));
    std::optional<std::uint32_t> second;
    for (LONG y = 0; y < source.height; ++y) {
        for (LONG x = 0; x < source.width; ++x) {
            const std::uint32_t colour = ColourOfPixel(source.Row(y) + x * kColourPixelBytes);
            if (colour == first || colour == second) {
                continue;
            }
            if (second) {
                return false;
            }
            second = colour;
        }
    }
    colours = {first, second.value_or(kBlack)};
    return true;
}

// The engine's memory for a brush, cleared, with its kind, depth and pattern size set.
RealisedBrush* AllocateBrush(BRUSHOBJ& brush, ULONG allocation, std::uint16_t kind, std::uint16_t depth,
                             std::uint32_t patternBytes) {
    void* memory = BRUSHOBJ_pvAllocRbrush(&brush, allocation);
    if (memory == nullptr) {
        return nullptr;
    }
    std::memset(memory, 0, allocation);
    auto* realised = new (memory) RealisedBrush{};
    realised->kind = kind;
    realised->depth = depth;
    realised->size = kRealisedPatternSide;
    realised->patternBytes = patternBytes;
    return realised;
}

RealisedBrush* AllocateOneBit(BRUSHOBJ& brush, ULONG allocation) {
    return AllocateBrush(brush, allocation, BrushKind::Pattern1Bit, kPatternDepth1Bit, kOneBitPatternBytes);
}

BOOL RealizeHatch(BRUSHOBJ& brush, ULONG style, const XLATEOBJ* xlate) {
    RealisedBrush* realised = AllocateOneBit(brush, kHatchBrushAllocation);
    if (realised == nullptr) {
        return FALSE;
    }
    realised->foreground = TranslationEntry(xlate, 1, kBlack);
    realised->background = TranslationEntry(xlate, 0, kWhite);
    const std::uint8_t* cell = kHatchCells[style];
    for (LONG y = 0; y < kSide; ++y) {
        for (LONG x = 0; x < kSide; ++x) {
            if ((cell[y / kHatchBlockSide] >> (7 - x / kHatchBlockSide) & 1) != 0) {
                SetBit(realised->Pattern(), x, y);
            }
        }
    }
    return TRUE;
}

// A set bit is a source pixel of index 0, which takes translation entry 0.
BOOL RealizeIndexPattern(BRUSHOBJ& brush, const PatternSource& source, const XLATEOBJ* xlate) {
    RealisedBrush* realised = AllocateOneBit(brush, kOneBitBrushAllocation);
    if (realised == nullptr) {
        return FALSE;
    }
    realised->foreground = TranslationEntry(xlate, 0, kBlack);
    realised->background = TranslationEntry(xlate, 1, kWhite);
    FillOneBit(realised->Pattern(), source, [&](LONG x, LONG y) { return !IndexBit(source, x, y); });
    return TRUE;
}

BOOL RealizeTwoColourPattern(BRUSHOBJ& brush, const PatternSource& source, const TwoColours& colours) {
    RealisedBrush* realised = AllocateOneBit(brush, kOneBitBrushAllocation);
    if (realised == nullptr) {
        return FALSE;
    }
    realised->foreground = colours.first;
    realised->background = colours.second;
    FillOneBit(realised->Pattern(), source, [&](LONG x, LONG y) {
        return ColourOfPixel(source.Row(y) + x * kColourPixelBytes) == colours.first;
    });
    return TRUE;
}

// A format that cannot be read gives a black pattern.
BOOL RealizeColourPattern(DeviceRecord& device, BRUSHOBJ& brush, SURFOBJ& surface,
                          const std::optional<PatternSource>& source, XLATEOBJ* xlate) {
    RealisedBrush* realised =
        AllocateBrush(brush, kColourBrushAllocation, BrushKind::Pattern24Bit, kPatternDepth24Bit,
                      static_cast<std::uint32_t>(kColourPatternBytes));
    if (realised == nullptr) {
        return FALSE;
    }
    realised->foreground = kBlack;
    realised->background = kWhite;
    if (!source) {
        return TRUE;
    }
    const std::span<std::uint8_t, kColourPatternBytes> out{realised->Pattern().data(), kColourPatternBytes};
    if (!StretchPatternTo32(device, surface, xlate, out)) {
        TileColours(*source, xlate, out);
    }
    return TRUE;
}

BOOL RealizePattern(DeviceRecord& device, BRUSHOBJ& brush, SURFOBJ& surface, XLATEOBJ* xlate) {
    std::optional<PatternSource> source;
    if (IsReadableFormat(surface.iBitmapFormat)) {
        source = SourceOf(surface);
        if (!source) {
            return FALSE;
        }
    }
    if (surface.iBitmapFormat == BMF_1BPP) {
        return RealizeIndexPattern(brush, *source, xlate);
    }
    TwoColours colours;
    if (IsTwoColourPattern(surface, colours)) {
        return RealizeTwoColourPattern(brush, *source, colours);
    }
    return RealizeColourPattern(device, brush, surface, source, xlate);
}

// The square a pattern is resampled to, by the pattern's width; wider patterns take 32 x 32.
struct WorkingSquare {
    LONG widestPattern;
    LONG side;
};
constexpr WorkingSquare kWorkingSquares[] = {{2, 4}, {4, 8}, {10, 16}};

LONG WorkingSide(LONG width) {
    for (const WorkingSquare& square : kWorkingSquares) {
        if (width <= square.widestPattern) {
            return square.side;
        }
    }
    return kSide;
}

bool IsWellFormed(const RealisedBrush& brush) {
    const bool oneBit = brush.kind == BrushKind::Pattern1Bit && brush.depth == kPatternDepth1Bit &&
                        brush.patternBytes == kOneBitPatternBytes;
    const bool colour = brush.kind == BrushKind::Pattern24Bit && brush.depth == kPatternDepth24Bit &&
                        brush.patternBytes == kColourPatternBytes;
    return brush.size == kRealisedPatternSide && (oneBit || colour);
}

}  // namespace

bool IsTwoColourPattern(const SURFOBJ& pattern, TwoColours& colours) {
    const std::optional<PatternSource> source = SourceOf(pattern);
    return source && FindTwoColours(*source, colours);
}

bool StretchPatternTo32(DeviceRecord& device, SURFOBJ& pattern, XLATEOBJ* xlate,
                        std::span<std::uint8_t, kColourPatternBytes> out) {
    const std::optional<PatternSource> source = SourceOf(pattern);
    if (!source || (source->format != BMF_8BPP && source->format != BMF_24BPP) || source->IsGdiSize()) {
        return false;
    }
    const LONG side = WorkingSide(source->width);
    TempBitmap working;
    if (!CreateTempBitmap(device, side, side, BMF_24BPP, working)) {
        return false;
    }
    RECTL into{0, 0, side, side};
    RECTL from{0, 0, source->width, source->height};
    XLATEOBJ* translation = source->format == BMF_8BPP ? xlate : nullptr;
    if (!EngStretchBlt(working.surface(), &pattern, nullptr, nullptr, translation, nullptr, nullptr, &into,
                       &from, nullptr, COLORONCOLOR)) {
        return false;
    }
    const std::optional<PatternSource> resampled = SourceOf(*working.surface());
    if (!resampled) {
        return false;
    }
    TileColours(*resampled, nullptr, out);
    return true;
}

std::optional<DrawingBrush> RealisedDrawingBrush(BRUSHOBJ& brush, const POINTL* origin) {
    auto* realised = static_cast<RealisedBrush*>(BRUSHOBJ_pvGetRbrush(&brush));
    if (realised == nullptr || !IsWellFormed(*realised)) {
        return std::nullopt;
    }
    realised->originX = origin != nullptr ? static_cast<std::uint8_t>(origin->x) : 0;
    realised->originY = origin != nullptr ? static_cast<std::uint8_t>(origin->y) : 0;
    realised->hostColourManaged = (brush.flColorType & BR_HOST_ICM) != 0 ? 1 : 0;
    DrawingBrush drawing;
    drawing.kind = static_cast<std::int16_t>(realised->kind);
    drawing.foreground = realised->foreground;
    drawing.background = realised->background;
    drawing.depth = realised->depth;
    drawing.size = realised->size;
    drawing.pattern = realised->Pattern();
    drawing.originX = static_cast<std::uint8_t>(realised->originX);
    drawing.originY = static_cast<std::uint8_t>(realised->originY);
    drawing.hostColourManaged = realised->hostColourManaged != 0;
    return drawing;
}

}  // namespace kelm::rendering

using namespace kelm::rendering;

// A hatch style of 0 to 5 takes the driver's own hatch; any other realises the pattern surface.
extern "C" BOOL APIENTRY DrvRealizeBrush(BRUSHOBJ* brush, SURFOBJ* target, SURFOBJ* pattern,
                                         SURFOBJ* /*mask*/, XLATEOBJ* xlate, ULONG hatch) {
    DeviceRecord* device = ValidDeviceOfSurface(target);
    if (device == nullptr) {
        return FALSE;
    }
    if (brush == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Guarded(BOOL{FALSE}, [&]() -> BOOL {
        if (hatch < HS_DDI_MAX) {
            return RealizeHatch(*brush, hatch, xlate);
        }
        return pattern != nullptr ? RealizePattern(*device, *brush, *pattern, xlate) : FALSE;
    });
}

// Solid colours are left to the engine's halftoning, so nothing is written to the dither.
extern "C" ULONG APIENTRY DrvDitherColor(DHPDEV handle, ULONG /*mode*/, ULONG /*colour*/, ULONG* /*dither*/) {
    if (!IsValidPdev(reinterpret_cast<DeviceRecord*>(handle))) {
        SetLastError(ERROR_INVALID_PARAMETER);
    }
    return DCR_HALFTONE;
}
