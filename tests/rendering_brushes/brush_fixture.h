// A vector-mode device that the stand-in engine knows, pattern bitmaps the tests fill top row
// first, and realisations read back from the engine's memory with the size the driver asked for.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "draw/brush_realisation.h"
#include "draw_fixture.h"
#include "engine_services.h"
#include "fenced_bytes.h"
#include "service_override.h"

namespace kelm::test {

inline constexpr ULONG kPatternBrush = 0xFFFFFFFF;  // iSolidColor of a brush that is not solid
inline constexpr ULONG kNoHatch = HS_DDI_MAX;       // the hatch style GDI gives with a pattern

using Bgr = std::array<std::uint8_t, 3>;  // a 24-bit pixel: blue, green, red

// A pattern's pixels, top row first: each value packed as its format packs a pixel (an index; a
// 16-bit 5-5-5 word; 0xRRGGBB; 0xAARRGGBB).
struct PatternImage {
    ULONG format = BMF_1BPP;
    LONG width = 0;
    LONG height = 0;
    std::function<std::uint32_t(LONG x, LONG y)> value;

    // The bytes of row y, `stride` long.
    std::vector<std::uint8_t> Row(LONG y, std::size_t stride) const;
};

enum class Direction { TopDown, BottomUp };
inline constexpr Direction kDirections[] = {Direction::TopDown, Direction::BottomUp};

// An engine bitmap holding the image, locked while it lives.
class PatternBitmap {
public:
    PatternBitmap(const PatternImage& image, Direction direction);
    ~PatternBitmap();
    PatternBitmap(const PatternBitmap&) = delete;
    PatternBitmap& operator=(const PatternBitmap&) = delete;

    SURFOBJ* get() const { return surface_; }

private:
    HSURF handle_ = nullptr;
    SURFOBJ* surface_ = nullptr;
};

// The image in memory of its own, rows of no more bytes than the width needs and placed against
// a no-access page, so that a read past the pattern's last row (the first in memory for a
// bottom-up one) faults. Not an engine bitmap: the engine cannot stretch it.
class FencedPattern {
public:
    FencedPattern(const PatternImage& image, Direction direction);
    SURFOBJ* get() { return &surface_; }

private:
    FencedBytes memory_;
    SURFOBJ surface_{};
};

// A realisation as the engine holds it.
struct Realisation {
    rendering::RealisedBrush header;
    std::vector<std::uint8_t> pattern;
    ULONG allocation = 0;  // the bytes asked of BRUSHOBJ_pvAllocRbrush

    bool IsSet(LONG x, LONG y) const;   // of a 1-bit pattern
    Bgr PixelAt(LONG x, LONG y) const;  // of a 24-bit pattern
    bool operator==(const Realisation& other) const;
};

// Makes BRUSHOBJ_pvAllocRbrush fail while it lives.
class FailingBrushAllocation {
public:
    FailingBrushAllocation();
    ~FailingBrushAllocation();
};

struct BrushFixture : DrawFixture {
    engine::EngineImports imports{GetModuleHandleW(nullptr)};
    engine::ServiceOverride allocation;

    BrushFixture();
    ~BrushFixture();

    // DrvRealizeBrush of a new brush of the engine; none when it fails.
    std::optional<Realisation> Realize(SURFOBJ* pattern, XLATEOBJ* xlate, ULONG hatch = kNoHatch);
};

inline Bgr PixelOfColour(std::uint32_t colour) {
    return {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
            static_cast<std::uint8_t>(colour >> 16)};
}

}  // namespace kelm::test
