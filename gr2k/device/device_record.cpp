// The device record's identity checks and the modes read from its settings.
#include "device/device_record.h"

namespace kelm::rendering {

bool IsValidPdev(const DeviceRecord* device) {
    return device != nullptr && device->leadingSignature == kDeviceSignature &&
           device->trailingSignature == kDeviceSignature;
}

DeviceRecord* DeviceOfSurface(const SURFOBJ* surface) {
    if (surface == nullptr)
        return nullptr;
    // The handle is a bare value set by whichever driver owns the surface, so the cast result
    // counts as a record only once both signatures match.
    auto* device = reinterpret_cast<DeviceRecord*>(surface->dhpdev);
    return IsValidPdev(device) ? device : nullptr;
}

DeviceRecord* ValidDeviceOfSurface(const SURFOBJ* surface) {
    DeviceRecord* device = DeviceOfSurface(surface);
    if (device == nullptr)
        SetLastError(ERROR_INVALID_PARAMETER);
    return device;
}

bool IsRasterMonochrome(const DeviceRecord& device) {
    // A bilevel raster device set to colour fails this test and so takes the 24-bit dither format.
    return device.rasterMode != 0 && device.colourProcess == ColourProcess::Bilevel &&
           device.colour == DMCOLOR_MONOCHROME;
}

bool IsPassThroughFirstPage(const DeviceRecord& device) {
    // The page number counts started pages, so this is false before the first page, at 0, and from
    // the second on.
    return device.passThrough != 0 && device.pageNumber == 1;
}

}  // namespace kelm::rendering
