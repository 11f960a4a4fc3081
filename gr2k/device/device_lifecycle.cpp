// DrvEnablePDEV, DrvCompletePDEV, DrvResetPDEV and DrvDisablePDEV: a device record is created
// for each printer device context, receives the engine's device handle, may take a running
// document over from the record it replaces, and is released with all it owns.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "device/device_info.h"
#include "device/device_record.h"
#include "device/device_settings.h"
#include "device/entry_guard.h"
#include "job/companion_library.h"
#include "job/job_information.h"
#include "job/output_context.h"
#include "kelm/printer_context.h"
#include "library_module.h"
#include "model/devmode/public_fields.h"
#include "settings/context/context_open.h"
#include "settings/takein/devmode_takein.h"

namespace kelm::rendering {
namespace {

constexpr std::uint32_t kEnableTakeInFlags = TakeInFlag::DeviceEnabled | TakeInFlag::Modify;

// Releases what the record holds outside its own members, then the record.
struct DeviceRelease {
    void operator()(DeviceRecord* device) const {
        // A document that never ended still holds the companion library and its job.
        CloseCompanionLibrary(device->output);
        if (device->surface != nullptr)
            EngDeleteSurface(device->surface);
        if (device->defaultPalette != nullptr)
            EngDeletePalette(device->defaultPalette);
        FreeDeviceFontTable(*device, std::move(device->fonts));
        Guarded([&] { ClosePrinterContext(std::move(device->context)); });
        // A stale address handed in later fails the signature test.
        device->leadingSignature = 0;
        device->trailingSignature = 0;
        delete device;
    }
};
using OwnedDevice = std::unique_ptr<DeviceRecord, DeviceRelease>;

DeviceRecord* AsDevice(DHPDEV handle) { return reinterpret_cast<DeviceRecord*>(handle); }

// The printer's fonts are offered in vector mode with no language set; a device whose font
// resources cannot be loaded offers none.
void OfferDeviceFonts(DeviceRecord& device) {
    device.deviceFontCount = 0;
    if (device.rasterMode != 0 || device.languageId != 0)
        return;
    device.fonts = LoadDeviceFontResources(device, device.module);
    if (device.fonts != nullptr)
        device.deviceFontCount = static_cast<std::uint32_t>(device.fonts->fonts.size());
}

DHPDEV EnableDevice(const DEVMODEW* devmode, ULONG patternCount, HSURF* patterns, ULONG gdiInfoSize,
                    ULONG* gdiInfo, ULONG devInfoSize, DEVINFO* devInfo, HANDLE printer) {
    OwnedDevice device{new DeviceRecord};
    device->printer = printer;
    if (!InitOutputContext(device->output, *device))
        return nullptr;
    device->module = LibraryModule();
    if (device->module == nullptr)
        return nullptr;
    device->context = OpenPrinterContext(printer, printer, OpenMode::Rendering);
    if (device->context == nullptr)
        return nullptr;
    const std::span<const std::uint8_t> applicationDevmode = ClaimedDevmodeBytes(devmode);
    if (!TakeDevmode(*device->context, applicationDevmode, kEnableTakeInFlags))
        return nullptr;
    // Kept for the start of the document, which takes the application's DEVMODE in again.
    device->savedDevmode.assign(applicationDevmode.begin(), applicationDevmode.end());
    CopySettingsToDeviceRecord(*device);

    FillGdiInfo(*device, gdiInfoSize, reinterpret_cast<GDIINFO*>(gdiInfo));
    OfferDeviceFonts(*device);
    device->band.pageWidth = device->paper.printableWidth;
    device->band.pageHeight = device->paper.printableLength;
    const ULONG halftonePatternSize = HalftonePatternSize(device->resolution, device->resolution);
    if (!FillDevInfo(*device, devInfoSize, devInfo, halftonePatternSize))
        return nullptr;
    // The driver supplies no standard patterns.
    if (patterns != nullptr)
        std::fill_n(patterns, patternCount, nullptr);
    return reinterpret_cast<DHPDEV>(device.release());
}

// The new record takes the old one's colour transforms, which the engine deletes through the record
// that replaced the one they were made on, and continues its document: its page count, job,
// companion library and job handle, and job name. Its own display list starts empty.
BOOL ResetDevice(DeviceRecord& oldDevice, DeviceRecord& newDevice) {
    newDevice.colourTransforms.TakeOver(oldDevice.colourTransforms);
    if ((oldDevice.state & DeviceState::DocumentStarted) == 0)
        return TRUE;
    newDevice.pageNumber = oldDevice.pageNumber;
    oldDevice.state |= DeviceState::CarriedOver;
    newDevice.state |= DeviceState::CarriedOver | DeviceState::DocumentStarted;
    newDevice.jobId = oldDevice.jobId;
    if (!FlushDisplayList(oldDevice.output))
        return FALSE;

    newDevice.output.companion = std::exchange(oldDevice.output.companion, nullptr);
    newDevice.output.companionJob = std::exchange(oldDevice.output.companionJob, nullptr);
    newDevice.output.write = std::exchange(oldDevice.output.write, nullptr);
    newDevice.jobName = oldDevice.jobName;
    if (newDevice.rasterMode != 0)
        CopyJobControlItems(*newDevice.context, *oldDevice.context);

    // Freeing the old record's glyph cache counts a generation, which the new record goes on from,
    // so that no glyph downloaded under the old one is taken as present.
    FreeGlyphCache(oldDevice);
    newDevice.glyphs.generation = oldDevice.glyphs.generation;
    return TRUE;
}

}  // namespace
}  // namespace kelm::rendering

using namespace kelm::rendering;

extern "C" DHPDEV APIENTRY DrvEnablePDEV(DEVMODEW* devmode, LPWSTR /*logAddress*/, ULONG patternCount,
                                         HSURF* patterns, ULONG gdiInfoSize, ULONG* gdiInfo,
                                         ULONG devInfoSize, DEVINFO* devInfo, HDEV /*engineDevice*/,
                                         LPWSTR /*deviceName*/, HANDLE printer) {
    return Guarded(DHPDEV{nullptr}, [&] {
        return EnableDevice(devmode, patternCount, patterns, gdiInfoSize, gdiInfo, devInfoSize, devInfo,
                            printer);
    });
}

extern "C" VOID APIENTRY DrvCompletePDEV(DHPDEV handle, HDEV engineDevice) {
    DeviceRecord* device = AsDevice(handle);
    if (!IsValidPdev(device)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return;
    }
    device->engineDevice = engineDevice;
}

extern "C" BOOL APIENTRY DrvResetPDEV(DHPDEV oldHandle, DHPDEV newHandle) {
    DeviceRecord* oldDevice = AsDevice(oldHandle);
    DeviceRecord* newDevice = AsDevice(newHandle);
    if (!IsValidPdev(oldDevice) || !IsValidPdev(newDevice)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Guarded(BOOL{FALSE}, [&] { return ResetDevice(*oldDevice, *newDevice); });
}

extern "C" VOID APIENTRY DrvDisablePDEV(DHPDEV handle) {
    DeviceRecord* device = AsDevice(handle);
    if (!IsValidPdev(device)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return;
    }
    OwnedDevice release{device};
}
