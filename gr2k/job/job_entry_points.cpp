// The graphics entry points of documents, pages and escapes. Each validates the device record
// behind its surface and hands it to the routine that does the work.
#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include "device/device_record.h"
#include "device/entry_guard.h"
#include "job/document.h"
#include "job/escapes.h"

using namespace kelm::rendering;

namespace {

template <class Buffer>
std::span<Buffer> BufferOf(void* data, ULONG size) {
    if (data == nullptr)
        return {};
    return {static_cast<Buffer*>(data), size};
}

}  // namespace

extern "C" BOOL APIENTRY DrvStartDoc(SURFOBJ* surface, LPWSTR documentName, DWORD jobId) {
    return Guarded(FALSE, [&] {
        DeviceRecord* device = ValidDeviceOfSurface(surface);
        return device != nullptr && StartDocument(*device, documentName, jobId);
    });
}

extern "C" BOOL APIENTRY DrvStartPage(SURFOBJ* surface) {
    return Guarded(FALSE, [&] {
        DeviceRecord* device = ValidDeviceOfSurface(surface);
        return device != nullptr && StartPage(*device);
    });
}

extern "C" BOOL APIENTRY DrvSendPage(SURFOBJ* surface) {
    return Guarded(FALSE, [&] {
        DeviceRecord* device = ValidDeviceOfSurface(surface);
        return device != nullptr && SendPage(*device);
    });
}

extern "C" BOOL APIENTRY DrvEndDoc(SURFOBJ* surface, FLONG /*flags*/) {
    return Guarded(FALSE, [&] {
        DeviceRecord* device = ValidDeviceOfSurface(surface);
        return device != nullptr && EndDocument(*device);
    });
}

extern "C" ULONG APIENTRY DrvEscape(SURFOBJ* surface, ULONG escape, ULONG inputSize, PVOID input,
                                    ULONG outputSize, PVOID output) {
    return Guarded(ULONG{0}, [&]() -> ULONG {
        DeviceRecord* device = ValidDeviceOfSurface(surface);
        if (device == nullptr)
            return 0;
        return RunEscape(*device, escape, BufferOf<const std::uint8_t>(input, inputSize),
                         BufferOf<std::uint8_t>(output, outputSize));
    });
}
