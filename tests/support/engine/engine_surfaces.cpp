/*
 * Keeps the engine's surfaces, palettes and device handles in maps keyed by handle number, and
 * lends bitmap surfaces to GDI for drawing. Creating a bitmap makes a DIB section and decides
 * whether the driver sees that section's memory, separate storage or the caller's bits. In the
 * last two cases SurfaceDc copies rows into the section before a drawing and back after a write.
 * The maps and counters are reached through State() with EngineLock held, but the record pointers
 * that lookups return outlive the lock and hold until the object is deleted.
 */
#include "engine_surfaces.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "engine_lock.h"
#include "gdi_objects.h"

namespace kelm::test::engine {
namespace {

// Handles are numbers of the engine's own; they never collide with a pointer of the driver's.
constexpr ULONG_PTR kFirstSurfaceHandle = 0x5000;
constexpr ULONG_PTR kFirstPaletteHandle = 0x7000;
constexpr ULONG_PTR kFirstDeviceHandle = 0x9000;
constexpr int kGreyLevels4 = 16;
constexpr int kGreyStep4 = 17;  // 16 levels from 0 to 255
constexpr int kFiveBitMask = 0x1F;
// What a bitmap made without clearing holds: old memory, never zeros a driver could rely on.
constexpr std::uint8_t kUnclearedByte = 0xCD;

// The numbers only count up, so a deleted object's handle isn't given out again and a stale one is
// simply not found. Surfaces are held by pointer so that a record can be filled in before it
// enters the map, without its SURFOBJ changing address.
struct EngineState {
    std::map<ULONG_PTR, std::unique_ptr<EngineSurface>> surfaces;
    std::map<ULONG_PTR, EnginePalette> palettes;
    std::map<ULONG_PTR, DHPDEV> devices;
    ULONG_PTR nextSurface = kFirstSurfaceHandle;
    ULONG_PTR nextPalette = kFirstPaletteHandle;
    ULONG_PTR nextDevice = kFirstDeviceHandle;
    ULONG nextUnique = 1;
};

// Call it with EngineLock held, and keep the lock for as long as the reference is used.
EngineState& State() {
    static EngineState state;
    return state;
}

ULONG_PTR Key(const void* handle) { return reinterpret_cast<ULONG_PTR>(handle); }

template <typename Handle>
Handle AsHandle(ULONG_PTR key) {
    return reinterpret_cast<Handle>(key);
}

bool MakeDib(EngineSurface& surface, LONG width, LONG height, ULONG format, bool topDown) {
    // The section gets the same row direction as the surface; CopyRows relies on this when it
    // pairs rows by their place in memory.
    surface.dib = CreateDib(width, height, BitsPerPixel(format), topDown, IdentityColourTable(format),
                            &surface.dibBits);
    return surface.dib != nullptr;
}

// Copies rows between the caller's bits and the DIB section, both laid out in memory order.
void CopyRows(const EngineSurface& surface, bool intoDib) {
    const LONG dibStride = EngineStride(surface.object.sizlBitmap.cx, surface.object.iBitmapFormat);
    const LONG ownStride = surface.object.lDelta < 0 ? -surface.object.lDelta : surface.object.lDelta;
    // The strides may differ, so only the bytes both rows have are copied. With a DIB stride of 32
    // and an own stride of 40, the last 8 bytes of each own row stay as they were.
    const LONG rowBytes = std::min(dibStride, ownStride);
    auto* own = static_cast<std::uint8_t*>(surface.object.pvBits);
    auto* dib = static_cast<std::uint8_t*>(surface.dibBits);
    for (LONG row = 0; row < surface.object.sizlBitmap.cy; ++row) {
        // Widened before the multiplication, so that the offset into a large bitmap isn't computed
        // in 32 bits on a 64-bit build.
        std::uint8_t* ownRow = own + static_cast<std::ptrdiff_t>(row) * ownStride;
        std::uint8_t* dibRow = dib + static_cast<std::ptrdiff_t>(row) * dibStride;
        if (intoDib)
            std::memcpy(dibRow, ownRow, static_cast<std::size_t>(rowBytes));
        else
            std::memcpy(ownRow, dibRow, static_cast<std::size_t>(rowBytes));
    }
}

// False also for a device surface, where both pointers are null.
bool DrawsThroughShadow(const EngineSurface& surface) { return surface.object.pvBits != surface.dibBits; }

}  // namespace

int BitsPerPixel(ULONG format) {
    switch (format) {
        case BMF_1BPP:
            return 1;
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
            return 0;
    }
}

ULONG FormatOfDepth(int bitsPerPixel) {
    for (ULONG format : {BMF_1BPP, BMF_4BPP, BMF_8BPP, BMF_16BPP, BMF_24BPP, BMF_32BPP}) {
        if (BitsPerPixel(format) == bitsPerPixel)
            return format;
    }
    return 0;
}

LONG EngineStride(LONG width, ULONG format) {
    // 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes and a stride of 4; 10 pixels of 24 bits take
    // 30 bytes and a stride of 32.
    const LONG rowBytes = (width * BitsPerPixel(format) + 7) / 8;
    return (rowBytes + 3) & ~3;
}

// RGBQUAD lists blue first, so the lowest bits of a 16, 24 or 32-bit value go into the first
// member.
RGBQUAD IdentityColour(ULONG format, ULONG value) {
    const auto byte = [](ULONG v) { return static_cast<BYTE>(v & 0xFF); };
    switch (format) {
        case BMF_1BPP:
            return value & 1 ? RGBQUAD{0xFF, 0xFF, 0xFF, 0} : RGBQUAD{0, 0, 0, 0};
        case BMF_4BPP: {
            const BYTE grey = byte((value % kGreyLevels4) * kGreyStep4);
            return {grey, grey, grey, 0};
        }
        case BMF_8BPP:
            return {byte(value), byte(value), byte(value), 0};
        case BMF_16BPP: {
            // 5-5-5, as GDI widens it: the five bits, then their top three again.
            const auto widen = [&](int shift) {
                // 0x10 becomes 0x80 | 0x04 = 0x84, and 0x1F becomes 0xF8 | 0x07 = 0xFF, so full
                // intensity stays full.
                const ULONG five = (value >> shift) & kFiveBitMask;
                return byte((five << 3) | (five >> 2));
            };
            return {widen(0), widen(5), widen(10), 0};
        }
        default:
            return {byte(value), byte(value >> 8), byte(value >> 16), 0};
    }
}

std::vector<RGBQUAD> IdentityColourTable(ULONG format) {
    const int bits = BitsPerPixel(format);
    if (bits == 0 || bits > 8)
        return {};
    std::vector<RGBQUAD> table(std::size_t{1} << bits);
    for (ULONG index = 0; index < table.size(); ++index)
        table[index] = IdentityColour(format, index);
    return table;
}

HSURF CreateBitmapSurface(SIZEL size, LONG stride, ULONG format, FLONG flags, void* bits) {
    if (BitsPerPixel(format) == 0 || size.cx <= 0 || size.cy <= 0)
        return nullptr;
    const LONG dibStride = EngineStride(size.cx, format);
    if (stride <= 0)
        stride = dibStride;
    auto surface = std::make_unique<EngineSurface>();
    const bool topDown = (flags & BMF_TOPDOWN) != 0;
    if (!MakeDib(*surface, size.cx, size.cy, format, topDown))
        return nullptr;
    const std::size_t byteCount = static_cast<std::size_t>(stride) * static_cast<std::size_t>(size.cy);
    // With no bits from the caller and the DIB section's own stride, the driver and GDI share one
    // memory and no copying is needed. Another stride needs storage of its own.
    if (bits == nullptr && stride == dibStride) {
        bits = surface->dibBits;
    } else if (bits == nullptr) {
        surface->storage.assign(byteCount, 0);
        bits = surface->storage.data();
    }
    // The caller's memory is left out of the filling below: its contents are the caller's.
    const bool ownBits = bits == surface->dibBits || !surface->storage.empty();
    if (ownBits && (flags & BMF_NOZEROINIT) != 0)
        std::memset(bits, kUnclearedByte, byteCount);
    // Taken only now, since the work above touches nothing shared. The handle, the unique number
    // and the insertion belong under one lock.
    const EngineLock lock;
    EngineState& state = State();
    const ULONG_PTR key = state.nextSurface++;
    SURFOBJ& object = surface->object;
    object.hsurf = AsHandle<HSURF>(key);
    object.sizlBitmap = size;
    object.cjBits = static_cast<ULONG>(byteCount);
    object.pvBits = bits;
    object.lDelta = topDown ? stride : -stride;
    // pvScan0 is the top row. Bottom-up it comes last in memory: with a stride of 32 and 3 rows it
    // is bits + 64, and an lDelta of -32 leads down the picture.
    object.pvScan0 = topDown ? bits : static_cast<std::uint8_t*>(bits) + byteCount - stride;
    object.iUniq = state.nextUnique++;
    object.iBitmapFormat = format;
    object.iType = STYPE_BITMAP;
    object.fjBitmap = static_cast<USHORT>(flags & BMF_TOPDOWN);
    // Moves the pointer, not the record, so `object` is still valid for the return.
    state.surfaces.emplace(key, std::move(surface));
    return object.hsurf;
}

// Without a DIB section the surface can't be drawn on through SurfaceDc, whose ready() stays false
// for it.
HSURF CreateDeviceSurface(DHSURF driverSurface, SIZEL size, ULONG format) {
    auto surface = std::make_unique<EngineSurface>();
    const EngineLock lock;
    EngineState& state = State();
    const ULONG_PTR key = state.nextSurface++;
    SURFOBJ& object = surface->object;
    object.dhsurf = driverSurface;
    object.hsurf = AsHandle<HSURF>(key);
    object.sizlBitmap = size;
    object.iUniq = state.nextUnique++;
    object.iBitmapFormat = format;
    object.iType = STYPE_DEVICE;
    state.surfaces.emplace(key, std::move(surface));
    return object.hsurf;
}

EngineSurface* FindSurface(HSURF handle) {
    const EngineLock lock;
    EngineState& state = State();
    const auto found = state.surfaces.find(Key(handle));
    return found != state.surfaces.end() ? found->second.get() : nullptr;
}

EngineSurface* FindSurface(const SURFOBJ* object) {
    if (object == nullptr)
        return nullptr;
    EngineSurface* surface = FindSurface(object->hsurf);
    // The address must match as well as the handle: a driver's copy of a SURFOBJ carries a valid
    // hsurf but isn't the engine's object.
    return surface != nullptr && &surface->object == object ? surface : nullptr;
}

bool DeleteSurface(HSURF handle) {
    const EngineLock lock;
    EngineState& state = State();
    const auto found = state.surfaces.find(Key(handle));
    if (found == state.surfaces.end())
        return false;
    // GDI doesn't delete a bitmap that is selected into a DC, and a SurfaceDc refers to the
    // record, so each SurfaceDc on the surface must be gone by now. Bits of the caller's aren't
    // freed.
    if (found->second->dib != nullptr)
        DeleteObject(found->second->dib);
    state.surfaces.erase(found);
    return true;
}

HDEV NewDeviceHandle() {
    const EngineLock lock;
    return AsHandle<HDEV>(State().nextDevice++);
}

void AttachDevice(HDEV device, DHPDEV driverDevice) {
    const EngineLock lock;
    // Attaching again replaces the driver's record for the device.
    State().devices[Key(device)] = driverDevice;
}

void DetachDevice(HDEV device) {
    const EngineLock lock;
    State().devices.erase(Key(device));
}

// The optional tells an unknown device (nullopt) from one attached with a null record.
std::optional<DHPDEV> DriverDeviceOf(HDEV device) {
    const EngineLock lock;
    EngineState& state = State();
    const auto found = state.devices.find(Key(device));
    if (found == state.devices.end())
        return std::nullopt;
    return found->second;
}

HPALETTE CreateEnginePalette(EnginePalette palette) {
    const EngineLock lock;
    EngineState& state = State();
    const ULONG_PTR key = state.nextPalette++;
    state.palettes.emplace(key, std::move(palette));
    return AsHandle<HPALETTE>(key);
}

const EnginePalette* FindPalette(HPALETTE handle) {
    const EngineLock lock;
    EngineState& state = State();
    const auto found = state.palettes.find(Key(handle));
    // The map's nodes don't move when others come and go, so the pointer holds until this palette
    // is deleted.
    return found != state.palettes.end() ? &found->second : nullptr;
}

bool DeleteEnginePalette(HPALETTE handle) {
    const EngineLock lock;
    return State().palettes.erase(Key(handle)) == 1;
}

LiveObjects CountLiveObjects() {
    const EngineLock lock;
    EngineState& state = State();
    LiveObjects live;
    live.surfaces = state.surfaces.size();
    live.palettes = state.palettes.size();
    for (const auto& [key, surface] : state.surfaces)
        live.lockedSurfaces += surface->locks > 0 ? 1 : 0;
    return live;
}

void BringBitsIn(EngineSurface& surface) {
    if (surface.dib != nullptr && DrawsThroughShadow(surface))
        CopyRows(surface, true);
}

SurfaceDc::SurfaceDc(EngineSurface& surface, Use use) : surface_(surface), use_(use) {
    if (surface.dib == nullptr)
        return;
    // Needed for writing too: a drawing may cover only part of the bitmap, and the destructor
    // copies whole rows back.
    BringBitsIn(surface);
    dc_ = CreateCompatibleDC(nullptr);
    if (dc_ != nullptr)
        previous_ = SelectObject(dc_, surface.dib);
}

SurfaceDc::~SurfaceDc() {
    if (dc_ == nullptr)
        return;
    // GDI may still hold drawing calls in its batch. They must reach the section's memory before
    // CopyRows reads it directly.
    GdiFlush();
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
    if (use_ == Use::Write && DrawsThroughShadow(surface_))
        CopyRows(surface_, false);
}

}  // namespace kelm::test::engine
