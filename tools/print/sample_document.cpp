// The sample document's pages, printed as an application prints them.
#include "sample_document.h"

#include "driver_settings.h"
#include "sample_pages.h"

#include <cstdint>
#include <string>

namespace kelm::print {

using test::engine::Scene;

Scene SamplePage(int page, int width, int height) {
    switch (page) {
        case 1:
            return TextPage(width, height);
        case 2:
            return ChartPage(width, height);
        // Every number but 1 and 2 lands here, so a fourth page would repeat the third until it
        // has a case of its own.
        default:
            return ImagePage(width, height);
    }
}

bool PrintSamplePages(test::engine::EngineDevice& device, HANDLE printer, const std::wstring& printerName,
                      const std::vector<std::uint8_t>& devmode, std::string& fault) {
    // Lives outside the loop, so the bytes given to Reset last until the function returns.
    std::vector<std::uint8_t> turned;
    for (int page = 1; page <= kSamplePages; ++page) {
        const std::string number = std::to_string(page);
        if (ChangesSettingsBefore(page)) {
            turned = TurnedDevmode(printer, printerName, devmode, fault);
            if (turned.empty())
                return false;
            if (!device.Reset(reinterpret_cast<const DEVMODEW*>(turned.data()))) {
                fault = "the change of settings before page " + number;
                return false;
            }
        }
        // Read afresh for each page, after any Reset: the turned sheet can swap width and height,
        // and a scene laid out for the old area would not fit.
        const GDIINFO& info = device.gdiInfo();
        const Scene scene =
            SamplePage(page, static_cast<int>(info.ulHorzRes), static_cast<int>(info.ulVertRes));
        // The chain stops at the first false, so a page that was not drawn is never sent, and
        // fault then reads, say, "page 2 was not drawn".
        const char* failed = !device.StartPage()   ? "did not start"
                             : !device.Draw(scene) ? "was not drawn"
                             : !device.SendPage()  ? "was not sent"
                                                   : nullptr;
        if (failed != nullptr) {
            fault = "page " + number + " " + failed;
            return false;
        }
    }
    return true;
}

}  // namespace kelm::print
