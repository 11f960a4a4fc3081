// A device's life through the package's TK2EE100.dll, as GDI leads it for a printer DC: enable,
// complete, surface, reset and disable.
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "device/device_record.h"
#include "device_fixture.h"
#include "devmode_items.h"
#include "engine_surfaces.h"
#include "kelm/model_ids.h"
#include "last_error.h"
#include "model/devmode/devmode_layout.h"
#include "rendering_dll.h"
#include "service_functions.h"
#include "service_override.h"
#include "test_printer.h"

using namespace kelm::rendering;

namespace kelm::test {
namespace {

using EnablePdev = DHPDEV APIENTRY(DEVMODEW*, LPWSTR, ULONG, HSURF*, ULONG, ULONG*, ULONG, DEVINFO*, HDEV,
                                   LPWSTR, HANDLE);
using ResetPdev = BOOL APIENTRY(DHPDEV, DHPDEV);
using DisablePdev = VOID APIENTRY(DHPDEV);
using CompletePdev = VOID APIENTRY(DHPDEV, HDEV);
using EnableSurface = HSURF APIENTRY(DHPDEV);

// What GDI gives and gets back at DrvEnablePDEV.
struct Enabled {
    // Both structures start zeroed, while `patterns` is left unset here and gets its values in
    // Enable.
    GDIINFO gdiInfo{};
    DEVINFO devInfo{};
    HSURF patterns[HS_DDI_MAX];
    DHPDEV handle = nullptr;

    // The driver's handle is the address of its record. Use this just between a successful Enable
    // and Disable: it does not check for null, and the record is gone afterwards. The reference is
    // writable even from a const Enabled, which lets a test damage the record.
    DeviceRecord& device() const { return *reinterpret_cast<DeviceRecord*>(handle); }
};

// Calls the library's DrvEnablePDEV as GDI would and returns all it gave back. A failure shows as
// a null handle, which callers have to check before they use device().
Enabled Enable(HANDLE printer, DEVMODEW* devmode = nullptr) {
    Enabled enabled;
    // Pre-filled with a value that is not null, so null handles afterwards prove that the driver
    // wrote to each slot.
    std::fill(std::begin(enabled.patterns), std::end(enabled.patterns), reinterpret_cast<HSURF>(1));
    wchar_t deviceName[] = L"KELM";
    // The engine's device handle is passed as null, because the driver learns it later, through
    // DrvCompletePDEV.
    enabled.handle = RenderingEntry<EnablePdev>(INDEX_DrvEnablePDEV)(
        devmode, nullptr, HS_DDI_MAX, enabled.patterns, sizeof enabled.gdiInfo,
        reinterpret_cast<ULONG*>(&enabled.gdiInfo), sizeof enabled.devInfo, &enabled.devInfo, nullptr,
        deviceName, printer);
    return enabled;
}

// Ends the record's life, so references taken from device() must not be used after it.
void Disable(const Enabled& enabled) { RenderingEntry<DisablePdev>(INDEX_DrvDisablePDEV)(enabled.handle); }

// GDI's handle of an enabled device, known to the engine until the object goes.
struct EngineHandle {
    HDEV handle = engine::NewDeviceHandle();
    explicit EngineHandle(const Enabled& enabled) { engine::AttachDevice(handle, enabled.handle); }
    ~EngineHandle() { engine::DetachDevice(handle); }
    EngineHandle(const EngineHandle&) = delete;
    EngineHandle& operator=(const EngineHandle&) = delete;
};

}  // namespace

TEST_CASE("A device enabled without a DEVMODE keeps none and describes the printer's settings") {
    REQUIRE(RenderingDll() != nullptr);
    TestPrinter printer(L"device without devmode");
    REQUIRE(printer.ready());
    // Counted before the device exists and compared after it is disabled, so anything the device
    // created and did not release shows up as a difference.
    const engine::LiveObjects before = engine::CountLiveObjects();
    const Enabled enabled = Enable(printer.handle());
    REQUIRE(enabled.handle != nullptr);
    const DeviceRecord& device = enabled.device();
    CHECK(IsValidPdev(&device));
    // No DEVMODE was passed, so nothing is saved, although the page data still comes out filled.
    CHECK(device.savedDevmode.empty());
    CHECK(device.printer == printer.handle());
    CHECK(device.module == RenderingDll());
    CHECK(enabled.gdiInfo.ulVersion == 0x500);
    CHECK(enabled.gdiInfo.ulLogPixelsX == device.resolution);
    CHECK(enabled.gdiInfo.ulHorzRes == static_cast<ULONG>(device.paper.printableWidth));
    CHECK(device.band.pageHeight == device.paper.printableLength);
    CHECK(enabled.devInfo.hpalDefault == device.defaultPalette);
    CHECK(engine::FindPalette(enabled.devInfo.hpalDefault) != nullptr);
    // All slots have changed from 1 to null: the driver offers no pattern surfaces of its own for
    // the standard hatches.
    CHECK(std::all_of(std::begin(enabled.patterns), std::end(enabled.patterns),
                      [](HSURF pattern) { return pattern == nullptr; }));

    const EngineHandle engineDevice(enabled);
    // Has to come before the surface is enabled, since the surface is tied to the engine handle
    // stored here, as the hdev check below shows.
    RenderingEntry<CompletePdev>(INDEX_DrvCompletePDEV)(enabled.handle, engineDevice.handle);
    CHECK(device.engineDevice == engineDevice.handle);
    const HSURF surface = RenderingEntry<EnableSurface>(INDEX_DrvEnableSurface)(enabled.handle);
    REQUIRE(surface != nullptr);
    REQUIRE(engine::FindSurface(surface) != nullptr);
    CHECK(engine::FindSurface(surface)->object.hdev == engineDevice.handle);
    // The surface is still enabled at this point, so disabling the device must remove it as well.
    // `device` refers to freed memory from here on.
    Disable(enabled);
    // The surface and the palette go with the record.
    CHECK(engine::FindSurface(surface) == nullptr);
    CHECK(engine::CountLiveObjects() == before);
}

TEST_CASE("A device keeps a copy of the application's DEVMODE") {
    REQUIRE(RenderingDll() != nullptr);
    TestPrinter printer(L"device with devmode");
    REQUIRE(printer.ready());
    std::vector<std::uint8_t> devmode = ApplicationDevmode(printer);
    REQUIRE_FALSE(devmode.empty());
    const Enabled enabled = Enable(printer.handle(), reinterpret_cast<DEVMODEW*>(devmode.data()));
    REQUIRE(enabled.handle != nullptr);
    // Compares the size and every byte, so a copy cut to the public part of the DEVMODE would
    // fail. It has to be read before Disable.
    CHECK(enabled.device().savedDevmode == devmode);
    Disable(enabled);
}

TEST_CASE("Pass-through job binding in the application's DEVMODE renders the vector list") {
    REQUIRE(RenderingDll() != nullptr);
    TestPrinter printer(L"device pass-through");
    REQUIRE(printer.ready());
    const std::vector<std::uint8_t> printerDevmode = ApplicationDevmode(printer);
    REQUIRE_FALSE(printerDevmode.empty());
    // Both cases ask for image printing. With binding off that gives raster mode 1, and with
    // pass-through it is overruled and gives 0.
    const std::pair<std::uint8_t, std::int16_t> cases[] = {{Value::KDMDRENKOLL_OFF, 1},
                                                           {Value::KDMDRENKOLL_DKPASS, 0}};
    for (const auto& [jobBinding, rasterMode] : cases) {
        CAPTURE(jobBinding);
        // A fresh copy in each round, so one case's changes do not reach the next.
        std::vector<std::uint8_t> devmode = printerDevmode;
        devmode[DevmodeOffset::JobBindingMode] = jobBinding;
        REQUIRE(SetDevmodeItem(devmode, Item::kdmImagePrint, 1));
        const Enabled enabled = Enable(printer.handle(), reinterpret_cast<DEVMODEW*>(devmode.data()));
        REQUIRE(enabled.handle != nullptr);
        // The flag is the lowest bit of the job binding value, not the value itself.
        CHECK(enabled.device().passThrough == (jobBinding & 1));
        CHECK(enabled.device().rasterMode == rasterMode);
        Disable(enabled);
    }
}

TEST_CASE("A device fails to enable without a palette, and leaves nothing behind") {
    REQUIRE(RenderingDll() != nullptr);
    TestPrinter printer(L"device without palette");
    REQUIRE(printer.ready());
    // Replaces the import of the library, not of the test program, because here the device code
    // runs inside the DLL.
    engine::ServiceOverride noPalette(RenderingDll(), &engine::services::EngCreatePalette, &MakeNoPalette);
    REQUIRE(noPalette.active());
    const engine::LiveObjects before = engine::CountLiveObjects();
    CHECK(Enable(printer.handle()).handle == nullptr);
    // The palette fails part of the way through enabling, so whatever was created before it must
    // have been released. With a null handle there is nothing for the test to disable.
    CHECK(engine::CountLiveObjects() == before);
}

TEST_CASE("A reset before the document starts moves nothing, and a damaged record is refused") {
    REQUIRE(RenderingDll() != nullptr);
    TestPrinter printer(L"device reset");
    REQUIRE(printer.ready());
    const Enabled oldDevice = Enable(printer.handle());
    const Enabled newDevice = Enable(printer.handle());
    REQUIRE(oldDevice.handle != nullptr);
    REQUIRE(newDevice.handle != nullptr);
    auto* reset = RenderingEntry<ResetPdev>(INDEX_DrvResetPDEV);
    // The old device comes first and the new one second. Neither has started a document, so there
    // is no state to carry over and both stay at 0.
    CHECK(reset(oldDevice.handle, newDevice.handle));
    CHECK(newDevice.device().state == 0);
    CHECK(oldDevice.device().state == 0);

    // Damages just the end of the new record; the old one stays valid, so the refusal must come
    // from checking the second argument.
    newDevice.device().trailingSignature = 0;
    PoisonLastError();
    CHECK_FALSE(reset(oldDevice.handle, newDevice.handle));
    CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
    // Poisoned again, or the error left by the refused reset would satisfy the next check without
    // the surface call having set it.
    PoisonLastError();
    CHECK(RenderingEntry<EnableSurface>(INDEX_DrvEnableSurface)(newDevice.handle) == nullptr);
    CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
    // Restored so that Disable is given an intact record, like the one Enable returned.
    newDevice.device().trailingSignature = kDeviceSignature;
    Disable(newDevice);
    Disable(oldDevice);
}

}  // namespace kelm::test
