// The device fonts a device offers GDI when the package's library enables it: the four fonts in
// vector mode without a language, none in raster mode or with a language set.
#include <doctest/doctest.h>

#include <windows.h>
#include <winspool.h>

#include <vector>

#include "device/device_record.h"
#include "devmode_items.h"
#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "rendering_library.h"
#include "test_printer.h"

using namespace kelm;
using namespace kelm::rendering;
using namespace kelm::test;

namespace {

using EnablePdev = DHPDEV APIENTRY(DEVMODEW*, LPWSTR, ULONG, HSURF*, ULONG, ULONG*, ULONG, DEVINFO*, HDEV,
                                   LPWSTR, HANDLE);
using DisablePdev = VOID APIENTRY(DHPDEV);
using QueryFont = PIFIMETRICS APIENTRY(DHPDEV, ULONG_PTR, ULONG, ULONG_PTR*);

}  // namespace

// One device is enabled per row through the library's own DrvEnablePDEV entry, and the offer is
// then read in three places that have to agree: DEVINFO, the device record and DrvQueryFont.
TEST_CASE("A device offers its four device fonts only in vector mode without a language") {
    engine::RenderingLibrary& library = engine::RenderingLibrary::Instance();
    REQUIRE(library.ready());
    TestPrinter printer(L"device fonts offered");
    REQUIRE(printer.ready());
    const std::vector<std::uint8_t> printerDevmode = ApplicationDevmode(printer);
    REQUIRE_FALSE(printerDevmode.empty());
    struct Case {
        std::uint32_t rasterMode;
        std::uint32_t languageId;
        ULONG fonts;
    };
    // Vector mode without a language expects 4 fonts. The other rows change one setting apiece, so
    // raster mode alone and a language alone must both bring the count to 0.
    for (const Case test : {Case{0, 0, 4}, Case{1, 0, 0}, Case{0, 1, 0}}) {
        CAPTURE(test.rasterMode);
        CAPTURE(test.languageId);
        // A fresh copy per row keeps the settings of one row from reaching the next.
        std::vector<std::uint8_t> devmode = printerDevmode;
        REQUIRE(SetDevmodeItem(devmode, Item::kdmImagePrint, test.rasterMode));
        REQUIRE(SetDevmodeItem(devmode, Item::kdmLanguageID, test.languageId));
        GDIINFO gdiInfo{};
        DEVINFO devInfo{};
        // 99 matches no row, so a call that leaves cFonts unwritten fails where 0 is expected as
        // well as where 4 is.
        devInfo.cFonts = 99;
        wchar_t deviceName[] = L"KELM";
        const DHPDEV device = library.Entry<EnablePdev>(INDEX_DrvEnablePDEV)(
            reinterpret_cast<DEVMODEW*>(devmode.data()), nullptr, 0, nullptr, sizeof gdiInfo,
            reinterpret_cast<ULONG*>(&gdiInfo), sizeof devInfo, &devInfo, nullptr, deviceName,
            printer.handle());
        REQUIRE(device != nullptr);
        // The handle is read as the record's address, which holds until DrvDisablePDEV is called
        // at the end of the row.
        const DeviceRecord& record = *reinterpret_cast<const DeviceRecord*>(device);
        CHECK(record.languageId == static_cast<std::int16_t>(test.languageId));
        CHECK(devInfo.cFonts == test.fonts);
        CHECK(record.deviceFontCount == test.fonts);
        CHECK((record.fonts != nullptr) == (test.fonts != 0));
        ULONG_PTR id = 0;
        // Face 1 stands for the offer: it has metrics in the row with 4 fonts and null in the rows
        // with none.
        CHECK((library.Entry<QueryFont>(INDEX_DrvQueryFont)(device, 0, 1, &id) != nullptr) ==
              (test.fonts != 0));
        library.Entry<DisablePdev>(INDEX_DrvDisablePDEV)(device);
    }
}
