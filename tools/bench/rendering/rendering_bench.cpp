// The benchmark of the rendering library on a raster page, set against the least work that
// printing the same page's bytes takes, in the same run.
//
//   kelm_rendering_bench
//
// Runs under Wine on a printer of its own with the driver of this build's package, which the
// stand-in graphics engine of the tests loads; the null output library takes the job in place of
// the companion library. For an A4 page at 600 dpi in raster mode, monochrome and colour:
//   - a page (StartPage, every band, SendPage) takes at most 1.5 times the reference: the band
//     cleared and copied as many times as the page has bands, and the same writes (count and
//     sizes) to the null output library;
//   - the memory of a page, the band bitmap and what the library holds on its heap above what it
//     held before the page, is at most the band, one band record and 2 MB;
//   - that memory after 1,000 pages is what it was after one, and the library holds no more.
// Then the drawing measures of drawing_bench.h. Exits with 1 when a bound is missed or a measure
// cannot be made.
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "devmode_items.h"
#include "drawing_bench.h"
#include "driver_settings.h"
#include "engine_device.h"
#include "kelm/companion_output.h"
#include "kelm/model_ids.h"
#include "library_heap_meter.h"
#include "null_output.h"
#include "output_recording.h"
#include "report.h"
#include "test_printer.h"
#include "timing.h"

namespace kelm::bench {
namespace {

using test::engine::EngineDevice;
using test::engine::RenderingLibrary;

constexpr double kTimeBound = 1.5;
constexpr std::size_t kMemorySlack = 2 * 1024 * 1024;
constexpr int kLongRunPages = 1000;
constexpr LONG kResolution = 600;
// The image record of a band: its header and the two palette entries of a 1-bit band.
constexpr std::size_t kImageRecordHeader = 56;
constexpr std::size_t kMonochromePalette = 2 * 3;
constexpr std::uint8_t kWhiteByte = 0xFF;
constexpr std::uint32_t kOn = 1;
// Colour process 1 with monochrome colour is the raster monochrome mode; 0 leaves colour bands.
constexpr std::uint32_t kMonochromeProcess = 1;
constexpr std::uint32_t kColourProcess = 0;

struct Mode {
    const char* name;
    bool monochrome;
};

constexpr Mode kModes[] = {{"monochrome", true}, {"colour", false}};

// The null output library, kept loaded so that its record outlives the driver's FreeLibrary.
class NullOutput {
public:
    NullOutput() : path_(test::TestProgramFile(kNullOutputLibrary)), module_(LoadLibraryW(path_.c_str())) {
        if (module_ == nullptr)
            return;
        sizes_ = reinterpret_cast<NullOutputWriteSizesFunction*>(
            reinterpret_cast<void*>(GetProcAddress(module_, kNullOutputWriteSizes)));
        write_ = reinterpret_cast<SplWritePrinterFunction*>(
            reinterpret_cast<void*>(GetProcAddress(module_, kSplWritePrinter)));
        startPage_ = reinterpret_cast<SplJobFunction*>(
            reinterpret_cast<void*>(GetProcAddress(module_, kSplStartPage)));
        job_ = reinterpret_cast<SplStartDocFunction*>(
            reinterpret_cast<void*>(GetProcAddress(module_, kSplStartDocEx)))(nullptr, 0);
    }
    ~NullOutput() {
        if (module_ != nullptr)
            FreeLibrary(module_);
    }
    NullOutput(const NullOutput&) = delete;
    NullOutput& operator=(const NullOutput&) = delete;

    bool ready() const { return sizes_ != nullptr && write_ != nullptr && startPage_ != nullptr; }
    const std::wstring& path() const { return path_; }

    // The sizes of the writes of the last page.
    std::vector<std::uint32_t> PageWrites() const {
        const std::uint32_t* sizes = nullptr;
        std::size_t count = 0;
        sizes_(&sizes, &count);
        return {sizes, sizes + count};
    }
    // The writes of the reference, each from the start of `bytes`; counted as a page of its own.
    bool Write(std::span<std::uint8_t> bytes, std::span<const std::uint32_t> sizes) const {
        startPage_(job_);
        bool written = true;
        for (std::uint32_t size : sizes) {
            DWORD done = 0;
            written =
                write_(job_, bytes.data(), std::min<std::uint32_t>(size, bytes.size()), &done) && written;
        }
        return written;
    }

private:
    std::wstring path_;
    HMODULE module_;
    NullOutputWriteSizesFunction* sizes_ = nullptr;
    SplWritePrinterFunction* write_ = nullptr;
    SplJobFunction* startPage_ = nullptr;
    HANDLE job_ = nullptr;
};

// An A4 portrait DEVMODE at 600 dpi in raster mode, monochrome or colour, as the driver merged it.
std::vector<std::uint8_t> RasterDevmode(const test::TestPrinter& printer, bool monochrome) {
    std::vector<std::uint8_t> devmode =
        print::DocumentPropertiesOf(printer.handle(), printer.name(), nullptr);
    if (devmode.size() < sizeof(DEVMODEW))
        return {};
    DEVMODEW& fields = *reinterpret_cast<DEVMODEW*>(devmode.data());
    fields.dmPaperSize = DMPAPER_A4;
    fields.dmOrientation = DMORIENT_PORTRAIT;
    fields.dmPrintQuality = kResolution;
    fields.dmColor = DMCOLOR_MONOCHROME;
    fields.dmFields |= DM_PAPERSIZE | DM_ORIENTATION | DM_PRINTQUALITY | DM_COLOR;
    if (!test::SetDevmodeItem(devmode, Item::kdmImagePrint, kOn) ||
        !test::SetDevmodeItem(devmode, Item::kdmColorProcess,
                              monochrome ? kMonochromeProcess : kColourProcess))
        return {};
    return print::DocumentPropertiesOf(printer.handle(), printer.name(), &devmode);
}

// Makes the compiler take the memory behind the pointer as read and written here, so that it
// neither merges a clearing with the copy after it nor drops a clearing that repeats.
inline void KeepMemory(void* bytes) { asm volatile("" : : "r"(bytes) : "memory"); }

bool PrintEmptyPage(EngineDevice& device) { return device.StartPage() && device.SendPage(); }

// The band bitmap as the driver asked the engine for it.
struct Band {
    std::size_t bytes = 0;
    std::size_t count = 0;   // bands of a page
    std::size_t record = 0;  // bytes of the image record of one band
};

Band BandOf(const EngineDevice& device, bool monochrome) {
    const SURFOBJ& surface = *device.surface();
    const std::size_t bytes = static_cast<std::size_t>(std::abs(surface.lDelta)) * surface.sizlBitmap.cy;
    const std::size_t record =
        (kImageRecordHeader + (monochrome ? kMonochromePalette : 0) + bytes + 3) / 4 * 4;
    return {bytes, device.bandOrigins().size(), record};
}

std::string Megabytes(std::size_t bytes) { return Report::Format("%.2f MB", bytes / (1024.0 * 1024.0)); }

void MeasureTime(EngineDevice& device, const NullOutput& output, const Band& band, const Mode& mode,
                 Report& report) {
    const std::vector<std::uint32_t> writes = output.PageWrites();
    std::size_t written = 0;
    for (std::uint32_t size : writes)
        written += size;
    if (written < band.count * band.bytes) {
        report.Fail(Report::Format("the %s page's bands did not reach the output library", mode.name));
        return;
    }
    std::vector<std::uint8_t> bandBytes(band.bytes);
    std::vector<std::uint8_t> recordBytes(std::max(band.record, std::size_t{4096}));
    const auto reference = [&] {
        for (std::size_t i = 0; i < band.count; ++i) {
            std::memset(bandBytes.data(), kWhiteByte, bandBytes.size());
            KeepMemory(bandBytes.data());
            std::memcpy(recordBytes.data() + kImageRecordHeader, bandBytes.data(), bandBytes.size());
            KeepMemory(recordBytes.data());
        }
        return output.Write(recordBytes, writes);
    };
    const MedianSeconds seconds = TimeSideBySide([&] { return PrintEmptyPage(device); }, reference);
    const double ratio = seconds.ours / seconds.reference;
    report.Add({Report::Format("A4 600 dpi raster page, %s", mode.name), Milliseconds(seconds.ours),
                Report::Format("%zu bands, %zu writes ", band.count, writes.size()) +
                    Milliseconds(seconds.reference),
                ratio, "<= 1.5", ratio <= kTimeBound});
}

void MeasureMemory(EngineDevice& device, LibraryHeapMeter& meter, const Band& band, const Mode& mode,
                   Report& report) {
    const std::size_t before = meter.LiveBytes();
    meter.ResetHighWater();
    if (!PrintEmptyPage(device)) {
        report.Fail(Report::Format("a %s page", mode.name));
        return;
    }
    const std::size_t onePage = band.bytes + (meter.HighWater() - before);
    const std::size_t liveAfterOne = meter.LiveBytes();
    const std::size_t bound = band.bytes + band.record + kMemorySlack;
    report.Add({Report::Format("memory of a %s page", mode.name), Megabytes(onePage),
                "band, record, 2 MB " + Megabytes(bound), static_cast<double>(onePage) / bound, "<= 1",
                onePage <= bound});
    meter.ResetHighWater();
    bool printed = true;
    for (int page = 1; page < kLongRunPages && printed; ++page)
        printed = PrintEmptyPage(device);
    if (!printed) {
        report.Fail(Report::Format("%d %s pages", kLongRunPages, mode.name));
        return;
    }
    const std::size_t longRun = band.bytes + (std::max(meter.HighWater(), before) - before);
    const bool same = longRun <= onePage && meter.LiveBytes() == liveAfterOne;
    report.Add({Report::Format("memory after %d %s pages", kLongRunPages, mode.name), Megabytes(longRun),
                "after one page " + Megabytes(onePage), static_cast<double>(longRun) / onePage, "= one page",
                same});
}

void Measure(const test::TestPrinter& printer, const Mode& mode, LibraryHeapMeter& meter,
             const NullOutput& output, Report& report) {
    const std::vector<std::uint8_t> devmode = RasterDevmode(printer, mode.monochrome);
    if (devmode.empty()) {
        report.Fail(Report::Format("no %s raster DEVMODE", mode.name));
        return;
    }
    EngineDevice device(
        RenderingLibrary::Instance(), printer.handle(),
        {.devmode = reinterpret_cast<const DEVMODEW*>(devmode.data()), .deviceName = printer.name()});
    const bool monochromeBand = device.ready() && device.surface()->iBitmapFormat == BMF_1BPP;
    if (!device.ready() || !device.rasterMode() || monochromeBand != mode.monochrome ||
        device.gdiInfo().ulLogPixelsX != kResolution) {
        report.Fail(Report::Format("no %s raster device at 600 dpi", mode.name));
        return;
    }
    if (!device.StartDoc(L"rendering bench", 0) || !PrintEmptyPage(device)) {
        report.Fail(Report::Format("the first %s page", mode.name));
        return;
    }
    const Band band = BandOf(device, mode.monochrome);
    MeasureMemory(device, meter, band, mode, report);
    MeasureTime(device, output, band, mode, report);
    device.EndDoc();
}

}  // namespace
}  // namespace kelm::bench

int main() {
    using namespace kelm;
    bench::Report report;
    test::TestPrinter printer(L"rendering bench");
    test::engine::RenderingLibrary& library = test::engine::RenderingLibrary::Instance();
    bench::NullOutput output;
    if (!printer.ready() || !library.ready() || !output.ready()) {
        report.Fail("no printer, rendering library or null output library");
    } else {
        bench::LibraryHeapMeter meter(library.module());
        test::CompanionRedirect redirect(library.module(), output.path());
        if (!meter.active() || !redirect.active()) {
            report.Fail("the rendering library's imports cannot be reached");
        } else {
            for (const bench::Mode& mode : bench::kModes)
                bench::Measure(printer, mode, meter, output, report);
            bench::MeasureDrawing(printer, meter, report);
        }
    }
    report.Print();
    return report.AllMet() ? 0 : 1;
}
