// The engine's queries of the device fonts by face: how to cache their glyphs, their metrics,
// glyph sets and kerning pairs.
#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include "device/device_record.h"
#include "device/entry_guard.h"
#include "fonts/device_fonts.h"

namespace kelm::rendering {
namespace {

// The device fonts have no kerning: the list holds only its terminating entry.
constexpr FD_KERNINGPAIR kNoKerningPairs[1] = {};

PVOID QueryFontTree(DeviceRecord& device, ULONG face, ULONG mode) {
    switch (mode) {
        case QFT_KERNPAIRS:
            return const_cast<FD_KERNINGPAIR*>(kNoKerningPairs);
        case QFT_GLYPHSET:
            if (device.fonts == nullptr || face > device.deviceFontCount)
                return nullptr;
            return const_cast<FD_GLYPHSET*>(GetGlyphSet(device, *device.fonts, face));
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

}  // namespace
}  // namespace kelm::rendering

using namespace kelm::rendering;

// The engine keeps the glyphs of every device font as bitmaps.
extern "C" ULONG APIENTRY DrvGetGlyphMode(DHPDEV /*device*/, FONTOBJ* /*font*/) { return FO_GLYPHBITS; }

// The IFIMETRICS of device font `face` (1 to the number offered); the engine keeps no id.
extern "C" PIFIMETRICS APIENTRY DrvQueryFont(DHPDEV handle, ULONG_PTR /*file*/, ULONG face, ULONG_PTR* id) {
    if (id != nullptr)
        *id = 0;
    const DeviceRecord* device = QueriedDevice(handle);
    if (device == nullptr)
        return nullptr;
    return const_cast<PIFIMETRICS>(QueriedFace(*device, face));
}

// QFT_GLYPHSET: the face's glyph set, loaded on first use; QFT_KERNPAIRS: no pairs.
extern "C" PVOID APIENTRY DrvQueryFontTree(DHPDEV handle, ULONG_PTR /*file*/, ULONG face, ULONG mode,
                                           ULONG_PTR* id) {
    if (id != nullptr)
        *id = 0;
    DeviceRecord* device = QueriedDevice(handle);
    if (device == nullptr)
        return nullptr;
    return Guarded(PVOID{nullptr}, [&] { return QueryFontTree(*device, face, mode); });
}
