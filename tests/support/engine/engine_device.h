// GDI's side of the rendering library for one printer DC: the device's life from DrvEnablePDEV
// to DrvDisablePDEV, documents and pages, escapes and ResetDC, and the drawing of scenes as GDI
// hands them to the driver.
//
// In raster mode (the driver's surface is a banding bitmap) a page is kept until SendPage and
// then banded as GDI bands it: DrvStartBanding, the page's scenes drawn into each band through
// the entries the surface hooks (moved by the band origin and clipped to the band), DrvNextBand
// until it answers (-1, -1); the driver sends the page itself after the last band. In vector
// mode every operation becomes the driver's entry call on the device surface at once, and
// SendPage calls DrvSendPage.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rendering_library.h"
#include "scene.h"
#include "spool_job_lock.h"

namespace kelm::test::engine {

struct DeviceOptions {
    const DEVMODEW* devmode = nullptr;    // none: the printer's own settings
    std::wstring deviceName;              // the printer's name as GDI passes it; empty: none
    ULONG gdiInfoSize = sizeof(GDIINFO);  // the room GDI gives for the device information
    ULONG devInfoSize = sizeof(DEVINFO);
};

class EngineDevice {
public:
    // Enables a device on the printer handle (the driver handle of DrvEnablePDEV), completes it
    // with an engine device handle of the stand-in's, and enables its surface.
    EngineDevice(RenderingLibrary& library, HANDLE printer, DeviceOptions options = {});
    // Ends an open document (as aborted), disables the surface and the device.
    ~EngineDevice();

    EngineDevice(const EngineDevice&) = delete;
    EngineDevice& operator=(const EngineDevice&) = delete;

    // The device was enabled and completed and has a surface.
    bool ready() const { return device_.driverDevice != nullptr && device_.surface != nullptr; }

    DHPDEV driverDevice() const { return device_.driverDevice; }
    HDEV engineDevice() const { return device_.engineDevice; }
    SURFOBJ* surface() const { return device_.surface; }
    const GDIINFO& gdiInfo() const { return device_.gdiInfo; }
    const DEVINFO& devInfo() const { return device_.devInfo; }
    // The surface is a banding bitmap.
    bool rasterMode() const;

    // The user-interface library's document event, whose escape 122 reaches this device, then
    // DrvStartDoc.
    bool StartDoc(std::wstring_view documentName, DWORD jobId);
    bool StartPage();
    // Vector mode: draws now; raster mode: keeps the scene for the banding at SendPage.
    bool Draw(const Scene& scene);
    bool SendPage();
    bool EndDoc(FLONG flags = 0);
    ULONG Escape(ULONG code, ULONG inSize, const void* in, ULONG outSize, void* out);

    // ResetDC: a new device with the settings, DrvResetPDEV from the old one to it, then the
    // old one disabled. False when the new device or the reset fails (the old one then stays).
    bool Reset(const DEVMODEW* devmode);

    // A colour as a value of the device's palette, as GDI realises a solid brush of it.
    ULONG DeviceColour(COLORREF colour) const;

    // The band origins of the last page, in the order the driver reported them.
    const std::vector<POINTL>& bandOrigins() const { return bandOrigins_; }

private:
    struct Device {
        DHPDEV driverDevice = nullptr;
        HDEV engineDevice = nullptr;
        HSURF surfaceHandle = nullptr;
        SURFOBJ* surface = nullptr;
        GDIINFO gdiInfo{};
        DEVINFO devInfo{};
    };

    void AnnounceDocument();
    Device Enable(const DEVMODEW* devmode);
    void Disable(Device& device);
    bool Band();
    LONG Resolution() const { return static_cast<LONG>(device_.gdiInfo.ulLogPixelsX); }

    RenderingLibrary& library_;
    HANDLE printer_;
    DeviceOptions options_;
    Device device_;
    std::vector<Scene> page_;
    std::vector<POINTL> bandOrigins_;
    bool documentOpen_ = false;
};

// A job through the spooler around an EngineDevice, as an application prints: the printer
// opened by name, StartDocPrinterW giving the job id for DrvStartDoc, EndDocPrinter after
// DrvEndDoc. The companion output library writes the stream into the job. The job holds the
// spool lock of the run from StartDocPrinterW to EndDocPrinter.
class PrintJob {
public:
    PrintJob(const std::wstring& printerName, DeviceOptions options = {});
    // Finishes an open document and closes the printer.
    ~PrintJob();

    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    bool ready() const { return device_ != nullptr && device_->ready(); }
    EngineDevice& device() { return *device_; }
    HANDLE printer() const { return printer_; }
    DWORD jobId() const { return jobId_; }

    // StartDocPrinterW, then DrvStartDoc with the job's id.
    bool Start(const std::wstring& documentName);
    // StartPage, the scene, SendPage.
    bool PrintPage(const Scene& scene);
    // DrvEndDoc, then EndDocPrinter; true when both succeed.
    bool Finish();

private:
    HANDLE printer_ = nullptr;
    std::unique_ptr<EngineDevice> device_;
    DWORD jobId_ = 0;
    bool started_ = false;
    std::optional<SpoolJobLock> spooling_;
};

}  // namespace kelm::test::engine
