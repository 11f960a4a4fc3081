// DrvEnableSurface, DrvDisableSurface, DrvStartBanding and DrvNextBand.
#include "device/surfaces.h"

#include <algorithm>
#include <cstring>

#include "device/entry_guard.h"
#include "draw/block_transfer.h"
#include "draw/clipping.h"
#include "draw/graphics_state_records.h"
#include "job/document.h"

namespace kelm::rendering {
namespace {

// The bytes of 1-bit rows that one band holds, and the multiple of lines a band is made of.
constexpr int kBandBytes = 307200;
constexpr int kBandLineMultiple = 12;

// The engine calls whatever a surface hooks: each hook has its entry point in the entry table. A
// band hands paths to the engine.
constexpr FLONG kBandingHooks = HOOK_BITBLT | HOOK_STRETCHBLT | HOOK_TEXTOUT;
constexpr FLONG kVectorHooks = HOOK_BITBLT | HOOK_STRETCHBLT | HOOK_TEXTOUT | HOOK_STROKEPATH |
                               HOOK_FILLPATH | HOOK_STROKEANDFILLPATH | HOOK_COPYBITS | HOOK_STRETCHBLTROP;

constexpr BYTE kWhiteBits = 0xFF;
constexpr POINTL kAfterLastBand{-1, -1};
constexpr POINTL kBandSourcePoint{0, 0};

// Bytes of one row of `width` pixels of `bitsPerPixel`, rounded up to a multiple of 4.
LONG RowStride(LONG width, LONG bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

HSURF CreateBandingBitmap(const DeviceRecord& device) {
    const bool monochrome = IsRasterMonochrome(device);
    const LONG bitsPerPixel = monochrome ? 1 : 24;
    const SIZEL size{device.band.pageWidth, BandHeight(device.band.pageWidth, device.band.pageHeight)};
    HBITMAP bitmap = EngCreateBitmap(size, RowStride(size.cx, bitsPerPixel),
                                     monochrome ? BMF_1BPP : BMF_24BPP, BMF_TOPDOWN, nullptr);
    if (bitmap == nullptr)
        return nullptr;
    auto surface = reinterpret_cast<HSURF>(bitmap);
    if (!EngMarkBandingSurface(surface)) {
        EngDeleteSurface(surface);
        return nullptr;
    }
    return surface;
}

HSURF CreateVectorSurface(DeviceRecord& device) {
    const SIZEL size{device.paper.printableWidth, device.paper.printableLength};
    return reinterpret_cast<HSURF>(
        EngCreateDeviceSurface(reinterpret_cast<DHSURF>(&device), size, BMF_24BPP));
}

HSURF EnableSurface(DeviceRecord& device) {
    const bool raster = device.rasterMode != 0;
    if (raster && (device.band.pageWidth == 0 || device.band.pageHeight == 0))
        return nullptr;
    HSURF surface = raster ? CreateBandingBitmap(device) : CreateVectorSurface(device);
    if (surface == nullptr)
        return nullptr;
    if (!EngAssociateSurface(surface, device.engineDevice, raster ? kBandingHooks : kVectorHooks)) {
        EngDeleteSurface(surface);
        return nullptr;
    }
    device.surface = surface;
    return surface;
}

// The band starts white; a surface without bits of its own (not a bitmap) has nothing to clear.
void ClearBand(SURFOBJ& surface) {
    if (surface.pvBits != nullptr)
        std::memset(surface.pvBits, kWhiteBits, surface.cjBits);
}

void ReportOrigin(DeviceRecord& device, POINTL origin, POINTL* out) {
    device.band.originX = origin.x;
    device.band.originY = origin.y;
    if (out != nullptr)
        *out = origin;
}

BOOL StartBanding(SURFOBJ* surface, POINTL* origin) {
    DeviceRecord* device = ValidDeviceOfSurface(surface);
    if (device == nullptr)
        return FALSE;
    // A played-back (EMF-spooled) page may reach the bands without its page start.
    if (device->emfSpooling != 0 && !device->pageStartedByStartPage) {
        if (!StartPage(*device))
            return FALSE;
        device->pageStartedByStartPage = false;
    }
    ReportOrigin(*device, POINTL{0, 0}, origin);
    // The band images are written unclipped and copied as they are.
    if (SetClip(*device, nullptr) == kClipFailed || !SetRop(*device, kRopSourceCopy))
        return FALSE;
    ClearBand(*surface);
    return TRUE;
}

BOOL NextBand(SURFOBJ* surface, POINTL* origin) {
    DeviceRecord* device = ValidDeviceOfSurface(surface);
    if (device == nullptr)
        return FALSE;
    const RECTL band{device->band.originX, device->band.originY,
                     device->band.originX + surface->sizlBitmap.cx,
                     device->band.originY + surface->sizlBitmap.cy};
    // The last band may overhang the page; its image is shipped whole. A band that could not be
    // written fails its call.
    const bool lastBand = band.bottom >= device->band.pageHeight;
    const bool shipped = TransferBitmap(*device, nullptr, surface, &kBandSourcePoint, band) &&
                         (device->state & DeviceState::OutputError) == 0;
    ClearBand(*surface);
    ReportOrigin(*device, lastBand ? kAfterLastBand : POINTL{band.left, band.bottom}, origin);
    if (!shipped)
        return FALSE;
    return lastBand ? SendPage(*device) : TRUE;
}

}  // namespace

int BandHeight(int width, int pageHeight) {
    if (width <= 0)
        return pageHeight;
    const int height = (kBandBytes / RowStride(width, 1) / kBandLineMultiple + 1) * kBandLineMultiple;
    return std::min(height, pageHeight);
}

}  // namespace kelm::rendering

using namespace kelm::rendering;

extern "C" HSURF APIENTRY DrvEnableSurface(DHPDEV handle) {
    auto* device = reinterpret_cast<DeviceRecord*>(handle);
    if (!IsValidPdev(device)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Guarded(HSURF{nullptr}, [&] { return EnableSurface(*device); });
}

extern "C" VOID APIENTRY DrvDisableSurface(DHPDEV handle) {
    auto* device = reinterpret_cast<DeviceRecord*>(handle);
    if (!IsValidPdev(device)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return;
    }
    if (device->surface != nullptr) {
        EngDeleteSurface(device->surface);
        device->surface = nullptr;
    }
}

extern "C" BOOL APIENTRY DrvStartBanding(SURFOBJ* surface, POINTL* origin) {
    return Guarded(BOOL{FALSE}, [&] { return StartBanding(surface, origin); });
}

extern "C" BOOL APIENTRY DrvNextBand(SURFOBJ* surface, POINTL* origin) {
    return Guarded(BOOL{FALSE}, [&] { return NextBand(surface, origin); });
}
