#include "brush_fixture.h"

#include <cstdlib>
#include <cstring>
#include <tuple>

#include "draw/image_source.h"
#include "engine_objects.h"
#include "engine_surfaces.h"
#include "service_functions.h"

namespace kelm::test {
namespace {

ULONG& LastAllocation() {
    static ULONG size = 0;
    return size;
}

bool& AllocationFails() {
    static bool fails = false;
    return fails;
}

PVOID APIENTRY RecordedAllocation(BRUSHOBJ* brush, ULONG size) {
    LastAllocation() = size;
    return AllocationFails() ? nullptr : engine::services::BRUSHOBJ_pvAllocRbrush(brush, size);
}

std::size_t RowBytes(const PatternImage& image) {
    return (static_cast<std::size_t>(image.width) * rendering::BitsOfBitmapFormat(image.format) + 7) / 8;
}

void PutBits(std::vector<std::uint8_t>& row, LONG x, std::uint32_t bits, std::uint32_t value) {
    const std::size_t bit = static_cast<std::size_t>(x) * bits;
    const unsigned shift = 8 - bits - bit % 8;
    row[bit / 8] |= static_cast<std::uint8_t>(value << shift);
}

// Fills the surface's rows top first through its first scan line and stride.
void FillRows(SURFOBJ& surface, const PatternImage& image) {
    const std::size_t stride = static_cast<std::size_t>(std::labs(surface.lDelta));
    for (LONG y = 0; y < image.height; ++y) {
        const std::vector<std::uint8_t> row = image.Row(y, stride);
        std::memcpy(static_cast<std::uint8_t*>(surface.pvScan0) + y * surface.lDelta, row.data(), stride);
    }
}

}  // namespace

std::vector<std::uint8_t> PatternImage::Row(LONG y, std::size_t stride) const {
    std::vector<std::uint8_t> row(stride);
    const std::uint32_t bits = rendering::BitsOfBitmapFormat(format);
    for (LONG x = 0; x < width; ++x) {
        const std::uint32_t pixel = value(x, y);
        if (bits < 8) {
            PutBits(row, x, bits, pixel);
            continue;
        }
        for (std::uint32_t byte = 0; byte < bits / 8; ++byte) {
            row[x * (bits / 8) + byte] = static_cast<std::uint8_t>(pixel >> (8 * byte));
        }
    }
    return row;
}

PatternBitmap::PatternBitmap(const PatternImage& image, Direction direction) {
    const FLONG flags = direction == Direction::TopDown ? BMF_TOPDOWN : 0;
    handle_ = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{image.width, image.height},
                                                      rendering::BitmapStride(image.width, image.format),
                                                      image.format, flags, nullptr));
    surface_ = EngLockSurface(handle_);
    FillRows(*surface_, image);
}

PatternBitmap::~PatternBitmap() {
    EngUnlockSurface(surface_);
    EngDeleteSurface(handle_);
}

FencedPattern::FencedPattern(const PatternImage& image, Direction direction) {
    const std::size_t stride = RowBytes(image);
    const std::size_t bytes = stride * static_cast<std::size_t>(image.height);
    const bool topDown = direction == Direction::TopDown;
    const std::span<std::uint8_t> bits = topDown ? memory_.AtEnd(bytes) : memory_.AtStart(bytes);
    surface_.iType = STYPE_BITMAP;
    surface_.iBitmapFormat = image.format;
    surface_.sizlBitmap = {image.width, image.height};
    surface_.lDelta = topDown ? static_cast<LONG>(stride) : -static_cast<LONG>(stride);
    surface_.pvBits = bits.data();
    surface_.pvScan0 = topDown ? bits.data() : bits.data() + bytes - stride;
    surface_.cjBits = static_cast<ULONG>(bytes);
    surface_.fjBitmap = topDown ? BMF_TOPDOWN : 0;
    FillRows(surface_, image);
}

bool Realisation::IsSet(LONG x, LONG y) const {
    return (pattern.at(y * rendering::kOneBitRowBytes + x / 8) >> (7 - x % 8) & 1) != 0;
}

Bgr Realisation::PixelAt(LONG x, LONG y) const {
    const std::size_t at = y * rendering::kColourRowBytes + x * rendering::kColourPixelBytes;
    return {pattern.at(at), pattern.at(at + 1), pattern.at(at + 2)};
}

bool Realisation::operator==(const Realisation& other) const {
    const auto fields = [](const rendering::RealisedBrush& brush) {
        return std::make_tuple(brush.kind, brush.originX, brush.originY, brush.foreground, brush.background,
                               brush.depth, brush.size, brush.hostColourManaged, brush.patternBytes);
    };
    return fields(header) == fields(other.header) && pattern == other.pattern &&
           allocation == other.allocation;
}

FailingBrushAllocation::FailingBrushAllocation() { AllocationFails() = true; }
FailingBrushAllocation::~FailingBrushAllocation() { AllocationFails() = false; }

BrushFixture::BrushFixture()
    : allocation(GetModuleHandleW(nullptr), &engine::services::BRUSHOBJ_pvAllocRbrush, &RecordedAllocation) {
    device.engineDevice = engine::NewDeviceHandle();
    engine::AttachDevice(device.engineDevice, reinterpret_cast<DHPDEV>(&device));
    engine::SetBrushRealizer(&DrvRealizeBrush);
}

BrushFixture::~BrushFixture() {
    engine::SetBrushRealizer(nullptr);
    engine::DetachDevice(device.engineDevice);
}

std::optional<Realisation> BrushFixture::Realize(SURFOBJ* pattern, XLATEOBJ* xlate, ULONG hatch) {
    engine::EngineBrush brush(kPatternBrush);
    LastAllocation() = 0;
    if (!DrvRealizeBrush(brush.get(), &surface, pattern, nullptr, xlate, hatch)) {
        return std::nullopt;
    }
    Realisation realisation;
    auto* realised = static_cast<rendering::RealisedBrush*>(brush.get()->pvRbrush);
    realisation.header = *realised;
    const std::span<const std::uint8_t> bytes = realised->Pattern();
    realisation.pattern.assign(bytes.begin(), bytes.end());
    realisation.allocation = LastAllocation();
    return realisation;
}

}  // namespace kelm::test
