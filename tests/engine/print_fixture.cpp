#include "print_fixture.h"

#include <winspool.h>

#include <algorithm>

#include "devmode_items.h"
#include "kelm/model_ids.h"
#include "test_files.h"

namespace kelm::test::engine {
namespace {

constexpr std::uint8_t kRasterOn = 1;
constexpr std::uint8_t kRasterOff = 0;
constexpr std::uint8_t kColourProcessMonochrome = 1;
constexpr std::uint8_t kSwitchOn = 1;
constexpr std::uint8_t kFontLanguage = 0;

}  // namespace

std::vector<std::uint8_t> ModeDevmode(const TestPrinter& printer, PrintMode mode) {
    std::vector<std::uint8_t> bytes = ApplicationDevmode(printer);
    if (bytes.empty())
        return {};
    auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
    devmode->dmFields |= DM_PAPERSIZE | DM_COLOR;
    devmode->dmPaperSize = DMPAPER_A6;
    devmode->dmColor = mode.colour ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
    if (!SetDevmodeItem(bytes, Item::kdmImagePrint, mode.raster ? kRasterOn : kRasterOff) ||
        (!mode.colour && !SetDevmodeItem(bytes, Item::kdmColorProcess, kColourProcessMonochrome)))
        return {};
    // Either switch asks for text as bitmaps, by whether the model offers the choice.
    if (mode.textAsBitmap && (!SetDevmodeItem(bytes, Item::kdmQualityFuncTextBitmap, kSwitchOn) ||
                              !SetDevmodeItem(bytes, Item::kdmHiddenFunc26, kSwitchOn)))
        return {};
    if (mode.deviceFonts && !SetDevmodeItem(bytes, Item::kdmLanguageID, kFontLanguage))
        return {};
    return bytes;
}

PrintedScene PrintScene(const TestPrinter& printer, PrintMode mode,
                        const std::function<Scene(int width, int height)>& makeScene) {
    PrintedScene result;
    const std::vector<std::uint8_t> devmode = ModeDevmode(printer, mode);
    if (devmode.empty())
        return result;
    {
        DeviceOptions options;
        options.devmode = reinterpret_cast<const DEVMODEW*>(devmode.data());
        PrintJob job(printer.name(), options);
        if (!job.ready())
            return result;
        result.rasterMode = job.device().rasterMode();
        const GDIINFO& info = job.device().gdiInfo();
        result.width = static_cast<int>(info.ulHorzRes);
        result.height = static_cast<int>(info.ulVertRes);
        result.bitsPerPixel = info.cBitsPixel;
        result.scene = makeScene(result.width, result.height);
        const bool started = job.Start(L"scene");
        const bool drawn = started && job.PrintPage(result.scene);
        result.printed = job.Finish() && drawn;
        result.bands = job.device().bandOrigins().size();
    }
    result.job = ::test::decoder::DecodeStream(ReadBytes(printer.outputPath()));
    if (!result.job.pages.empty()) {
        ::test::decoder::Raster raster = ::test::decoder::ReplayPage(result.job.pages.front());
        result.replayed = {static_cast<int>(raster.width), static_cast<int>(raster.height),
                           std::move(raster.pixels)};
    }
    return result;
}

}  // namespace kelm::test::engine
