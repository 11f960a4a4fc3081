// Realised brushes: the driver's own form of a hatch or pattern brush, a 32 x 32 pattern of 1 or
// 24 bits that the brush record carries into the display list. The engine keeps the realisation
// with its brush and frees it; the driver never does.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "draw/graphics_state.h"

namespace kelm::rendering {

struct DeviceRecord;

inline constexpr std::uint16_t kRealisedPatternSide = 32;
inline constexpr std::uint16_t kPatternDepth1Bit = 1;
inline constexpr std::uint16_t kPatternDepth24Bit = 24;
inline constexpr std::size_t kOneBitRowBytes = kRealisedPatternSide / 8;
inline constexpr std::size_t kColourPixelBytes = 3;
inline constexpr std::size_t kColourRowBytes = kRealisedPatternSide * kColourPixelBytes;
inline constexpr std::size_t kOneBitPatternBytes = kOneBitRowBytes * kRealisedPatternSide;  // 128
inline constexpr std::size_t kColourPatternBytes = kColourRowBytes * kRealisedPatternSide;  // 3072

// A realised brush as it lies in the engine's memory: this header, then `patternBytes` bytes of
// pattern, top row first. A 1-bit row is 4 bytes, bit 7 the leftmost pixel, a set bit the
// foreground colour; a 24-bit row is 32 pixels of blue, green, red.
struct RealisedBrush {
    std::uint16_t kind = BrushKind::Pattern1Bit;  // BrushKind::Pattern1Bit or Pattern24Bit
    std::uint16_t originX = 0;                    // low byte of the brush origin at the last use
    std::uint16_t originY = 0;
    std::uint32_t foreground = 0;  // engine form, blue in the low byte
    std::uint32_t background = 0;
    std::uint16_t depth = kPatternDepth1Bit;
    std::uint16_t size = kRealisedPatternSide;  // width and height in pixels
    std::uint32_t hostColourManaged = 0;        // the colours were matched by the host, at the last use
    std::uint32_t patternBytes = 0;

    std::span<std::uint8_t> Pattern() { return {reinterpret_cast<std::uint8_t*>(this + 1), patternBytes}; }
};
static_assert(sizeof(RealisedBrush) == 28, "the allocation sizes count a header of 28 bytes");

// Bytes asked of BRUSHOBJ_pvAllocRbrush: a 1-bit pattern, a hatch (which keeps room beyond its
// 1-bit pattern) and a 24-bit pattern.
inline constexpr ULONG kOneBitBrushAllocation = sizeof(RealisedBrush) + kOneBitPatternBytes;  // 156
inline constexpr ULONG kHatchBrushAllocation = sizeof(RealisedBrush) + 1024;                  // 1052
inline constexpr ULONG kColourBrushAllocation = sizeof(RealisedBrush) + kColourPatternBytes;  // 3100

// The two colours of an 8 x 8 24-bit pattern, in the engine's form; the second is 0 when the
// pattern has one colour only.
struct TwoColours {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
};

// Whether the 8 x 8 pixels of a 24-bit pattern, read top row first, hold at most two colours;
// the first is the top-left pixel's. False for any other surface.
bool IsTwoColourPattern(const SURFOBJ& pattern, TwoColours& colours);

// Resamples an 8- or 24-bit pattern that is not 8 x 8 through the engine to a working square of 4,
// 8, 16 or 32 pixels (by the pattern's width) and tiles that over 32 x 32, top row first. The
// translation applies to an 8-bit pattern only. False when it declines or the engine fails.
bool StretchPatternTo32(DeviceRecord& device, SURFOBJ& pattern, XLATEOBJ* xlate,
                        std::span<std::uint8_t, kColourPatternBytes> out);

// The drawing brush of a pattern BRUSHOBJ: the engine's realisation (which it asks of
// DrvRealizeBrush when it has none), stamped with the origin's low bytes (0 without an origin) and
// the brush's host colour-management. None when the brush cannot be realised.
std::optional<DrawingBrush> RealisedDrawingBrush(BRUSHOBJ& brush, const POINTL* origin);

}  // namespace kelm::rendering
