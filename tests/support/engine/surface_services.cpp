// Surfaces and palettes of the stand-in engine.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine_surfaces.h"
#include "service_functions.h"

namespace kelm::test::engine::services {
namespace {

constexpr ULONG kLowNibble = 0x0F;

// Writes one pixel value into a row of a bitmap of the format.
void PutPixel(std::uint8_t* row, LONG x, ULONG format, ULONG value) {
    switch (format) {
        case BMF_1BPP: {
            const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
            row[x / 8] = static_cast<std::uint8_t>(value & 1 ? row[x / 8] | bit : row[x / 8] & ~bit);
            break;
        }
        case BMF_4BPP: {
            std::uint8_t& pair = row[x / 2];
            pair = x % 2 == 0 ? static_cast<std::uint8_t>((pair & kLowNibble) | ((value & kLowNibble) << 4))
                              : static_cast<std::uint8_t>((pair & ~kLowNibble) | (value & kLowNibble));
            break;
        }
        case BMF_8BPP:
            row[x] = static_cast<std::uint8_t>(value);
            break;
        case BMF_16BPP: {
            const auto word = static_cast<std::uint16_t>(value);
            std::memcpy(row + 2 * x, &word, sizeof word);
            break;
        }
        case BMF_24BPP:
            std::memcpy(row + 3 * x, &value, 3);
            break;
        default:
            std::memcpy(row + 4 * x, &value, sizeof value);
            break;
    }
}

}  // namespace

HBITMAP APIENTRY EngCreateBitmap(SIZEL size, LONG stride, ULONG format, FLONG flags, PVOID bits) {
    return reinterpret_cast<HBITMAP>(CreateBitmapSurface(size, stride, format, flags, bits));
}

BOOL APIENTRY EngMarkBandingSurface(HSURF surface) {
    EngineSurface* found = FindSurface(surface);
    if (found == nullptr || found->object.iType != STYPE_BITMAP)
        return FALSE;
    found->banding = true;
    return TRUE;
}

HSURF APIENTRY EngCreateDeviceSurface(DHSURF driverSurface, SIZEL size, ULONG format) {
    return CreateDeviceSurface(driverSurface, size, format);
}

BOOL APIENTRY EngAssociateSurface(HSURF surface, HDEV device, FLONG hooks) {
    EngineSurface* found = FindSurface(surface);
    const std::optional<DHPDEV> driverDevice = DriverDeviceOf(device);
    if (found == nullptr || !driverDevice)
        return FALSE;
    found->object.hdev = device;
    found->object.dhpdev = *driverDevice;
    found->hooks = hooks;
    return TRUE;
}

BOOL APIENTRY EngDeleteSurface(HSURF surface) { return DeleteSurface(surface) ? TRUE : FALSE; }

// Fills the rectangle, cut to the bitmap, with a pixel value of the bitmap's format.
BOOL APIENTRY EngEraseSurface(SURFOBJ* surface, RECTL* rectangle, ULONG colour) {
    EngineSurface* found = FindSurface(surface);
    if (found == nullptr || rectangle == nullptr || found->object.iType != STYPE_BITMAP)
        return FALSE;
    const SURFOBJ& object = found->object;
    const LONG left = std::max<LONG>(rectangle->left, 0);
    const LONG top = std::max<LONG>(rectangle->top, 0);
    const LONG right = std::min<LONG>(rectangle->right, object.sizlBitmap.cx);
    const LONG bottom = std::min<LONG>(rectangle->bottom, object.sizlBitmap.cy);
    for (LONG y = top; y < bottom; ++y) {
        auto* row =
            static_cast<std::uint8_t*>(object.pvScan0) + static_cast<std::ptrdiff_t>(y) * object.lDelta;
        for (LONG x = left; x < right; ++x)
            PutPixel(row, x, object.iBitmapFormat, colour);
    }
    return TRUE;
}

SURFOBJ* APIENTRY EngLockSurface(HSURF surface) {
    EngineSurface* found = FindSurface(surface);
    if (found == nullptr)
        return nullptr;
    ++found->locks;
    return &found->object;
}

VOID APIENTRY EngUnlockSurface(SURFOBJ* surface) {
    EngineSurface* found = FindSurface(surface);
    if (found != nullptr && found->locks > 0)
        --found->locks;
}

HPALETTE APIENTRY EngCreatePalette(ULONG mode, ULONG count, ULONG* colours, FLONG red, FLONG green,
                                   FLONG blue) {
    EnginePalette palette;
    palette.mode = mode;
    if (mode == PAL_INDEXED) {
        if (colours == nullptr && count != 0)
            return nullptr;
        palette.colours.assign(colours, colours + count);
    }
    palette.redMask = red;
    palette.greenMask = green;
    palette.blueMask = blue;
    return CreateEnginePalette(std::move(palette));
}

BOOL APIENTRY EngDeletePalette(HPALETTE palette) { return DeleteEnginePalette(palette) ? TRUE : FALSE; }

}  // namespace kelm::test::engine::services
