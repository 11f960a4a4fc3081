/*
 * Holds the driver's drawing time, its growth with the number of calls and its allocations against
 * fixed bounds, with a report row for each measure. MeasureDrawing builds a vector device from a
 * merged DEVMODE, prepares one plan for both the driver and GDI, and draws an untimed page with
 * each before timing. The call and allocation measures share that device; the glyph measure
 * follows on a second one, with text as bitmaps. A step that cannot be set up is reported as a
 * failure in place of its row.
 */
#include "drawing_bench.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "devmode_items.h"
#include "drawing_calls.h"
#include "driver_settings.h"
#include "engine_device.h"
#include "kelm/model_ids.h"
#include "timing.h"

namespace kelm::bench {
namespace {

using test::engine::EngineDevice;
using test::engine::RenderingLibrary;

constexpr std::size_t kCalls = 100000;
constexpr std::size_t kHalfCalls = kCalls / 2;
constexpr double kTimeBound = 0.5;
// Twice the work may take 2.2 times as long, a tenth above exact proportion; a quadratic cost
// would come out near 4.
constexpr double kLinearBound = 2.2;
// A handful: the records of 50,000 calls fill the display list several times over, and each
// refill takes the chunks its flush freed.
constexpr std::size_t kAllocationBound = 8;
constexpr std::size_t kFewGlyphs = 1000;
constexpr std::size_t kManyGlyphs = 2000;
constexpr std::size_t kGlyphRepeats = 8;
constexpr LONG kResolution = 600;
constexpr std::uint32_t kOff = 0;
constexpr std::uint32_t kOn = 1;

// An A4 portrait DEVMODE at 600 dpi in vector mode, as the driver merged it; with text as glyph
// bitmaps when asked (either switch asks, by whether the model offers the choice).
std::vector<std::uint8_t> VectorDevmode(const test::TestPrinter& printer, bool textAsBitmaps) {
    std::vector<std::uint8_t> devmode =
        print::DocumentPropertiesOf(printer.handle(), printer.name(), nullptr);
    // The fields below are written through a cast, so the buffer must hold a whole DEVMODEW. An
    // empty vector is the sign of failure on every path here.
    if (devmode.size() < sizeof(DEVMODEW))
        return {};
    DEVMODEW& fields = *reinterpret_cast<DEVMODEW*>(devmode.data());
    fields.dmPaperSize = DMPAPER_A4;
    fields.dmOrientation = DMORIENT_PORTRAIT;
    fields.dmPrintQuality = kResolution;
    // A public DEVMODE member counts only when its dmFields bit is set, so the three values above
    // need these bits.
    fields.dmFields |= DM_PAPERSIZE | DM_ORIENTATION | DM_PRINTQUALITY;
    if (!test::SetDevmodeItem(devmode, Item::kdmImagePrint, kOff))
        return {};
    if (textAsBitmaps && (!test::SetDevmodeItem(devmode, Item::kdmQualityFuncTextBitmap, kOn) ||
                          !test::SetDevmodeItem(devmode, Item::kdmHiddenFunc26, kOn)))
        return {};
    // The first call fetched settings without any input; this one hands the edited copy back, so
    // the device starts from the driver's own merge of the changes.
    return print::DocumentPropertiesOf(printer.handle(), printer.name(), &devmode);
}

// A vector device on the printer with its document started; check ready().
class VectorDevice {
public:
    VectorDevice(const test::TestPrinter& printer, bool textAsBitmaps)
        : devmode_(VectorDevmode(printer, textAsBitmaps)) {
        // Without a DEVMODE the device is never constructed, and started_ stays false.
        if (devmode_.empty())
            return;
        device_.emplace(
            RenderingLibrary::Instance(), printer.handle(),
            test::engine::DeviceOptions{.devmode = reinterpret_cast<const DEVMODEW*>(devmode_.data()),
                                        .deviceName = printer.name()});
        // A device that came up in raster mode is turned down, as its times would not be those of
        // vector drawing. StartDoc runs last, so started_ also tells the destructor whether there
        // is a document to end.
        started_ = device_->ready() && !device_->rasterMode() && device_->StartDoc(L"drawing bench", 0);
    }
    ~VectorDevice() {
        if (started_)
            device_->EndDoc();
    }
    VectorDevice(const VectorDevice&) = delete;
    VectorDevice& operator=(const VectorDevice&) = delete;

    bool ready() const { return started_; }
    // Dereferences the optional unchecked, as do the two sizes below, so ready() must have been
    // true.
    EngineDevice& get() { return *device_; }
    LONG width() const { return static_cast<LONG>(device_->gdiInfo().ulHorzRes); }
    LONG height() const { return static_cast<LONG>(device_->gdiInfo().ulVertRes); }

private:
    // Declared before device_, whose options point into this buffer: it is filled first and freed
    // last.
    std::vector<std::uint8_t> devmode_;
    std::optional<EngineDevice> device_;
    bool started_ = false;
};

void MeasureCalls(DriverCalls& ours, const MetafileCalls& reference, Report& report) {
    const MedianSeconds seconds =
        TimeSideBySide([&] { return ours.Page(kCalls); }, [&] { return reference.Record(kCalls); });
    // With 40 ms for the driver and 100 ms for the metafile the ratio is 0.4, which meets the
    // bound.
    const double ratio = seconds.ours / seconds.reference;
    report.Add({"100,000 drawing calls, vector page", Milliseconds(seconds.ours),
                "memory metafile " + Milliseconds(seconds.reference), ratio, "<= 0.5", ratio <= kTimeBound});
    // The half page takes the reference's place here: 43 ms against 20 ms gives 2.15 and passes,
    // 45 ms gives 2.25 and misses.
    const MedianSeconds halves =
        TimeSideBySide([&] { return ours.Page(kCalls); }, [&] { return ours.Page(kHalfCalls); });
    const double growth = halves.ours / halves.reference;
    report.Add({"100,000 calls against 50,000", Milliseconds(halves.ours),
                "50,000 calls " + Milliseconds(halves.reference), growth, "<= 2.2", growth <= kLinearBound});
}

void MeasureAllocations(EngineDevice& device, DriverCalls& ours, LibraryHeapMeter& meter, Report& report) {
    if (!device.StartPage() || !ours.Draw(0, kHalfCalls)) {
        report.Fail("the first half of a metered page");
        return;
    }
    // The count is read in the middle of an open page, so what the first half had to allocate is
    // left out.
    const std::size_t before = meter.Allocations();
    // SendPage lies inside the metered span, so blocks allocated while the page is finished count
    // as well.
    if (!ours.Draw(kHalfCalls, kCalls) || !device.SendPage()) {
        report.Fail("the second half of a metered page");
        return;
    }
    const std::size_t allocations = meter.Allocations() - before;
    report.Add({"allocations over the last 50,000 calls", Report::Format("%zu", allocations), "-",
                std::nullopt, "<= 8", allocations <= kAllocationBound});
}

void MeasureGlyphs(const test::TestPrinter& printer, Report& report) {
    VectorDevice device(printer, true);
    if (!device.ready()) {
        report.Fail("no vector device with text as bitmaps");
        return;
    }
    // At five glyphs to a string and eight repeats, the two plans hold 1,600 and 3,200 strings:
    // twice the glyphs also means twice the calls.
    const DrawingPlan few = GlyphPlan(device.width(), device.height(), kFewGlyphs, kGlyphRepeats);
    const DrawingPlan many = GlyphPlan(device.width(), device.height(), kManyGlyphs, kGlyphRepeats);
    DriverCalls fewCalls(device.get(), few);
    DriverCalls manyCalls(device.get(), many);
    // Both pages are drawn once before the timing, which shows that they can be drawn and keeps
    // first-use work out of the figures.
    if (!fewCalls.ready() || !manyCalls.ready() || !fewCalls.Page(few.texts.size()) ||
        !manyCalls.Page(many.texts.size())) {
        report.Fail("a page of glyph bitmaps");
        return;
    }
    const MedianSeconds seconds = TimeSideBySide([&] { return manyCalls.Page(many.texts.size()); },
                                                 [&] { return fewCalls.Page(few.texts.size()); });
    const double growth = seconds.ours / seconds.reference;
    report.Add({"2,000 distinct glyphs against 1,000", Milliseconds(seconds.ours),
                "1,000 glyphs " + Milliseconds(seconds.reference), growth, "<= 2.2", growth <= kLinearBound});
}

}  // namespace

void MeasureDrawing(const test::TestPrinter& printer, LibraryHeapMeter& meter, Report& report) {
    {
        // The enclosing block ends this document and destroys its device before MeasureGlyphs
        // starts another on the same printer.
        VectorDevice device(printer, false);
        if (!device.ready()) {
            report.Fail("no vector device at 600 dpi");
            return;
        }
        const DrawingPlan plan = MixedPlan(device.width(), device.height());
        DriverCalls ours(device.get(), plan);
        const MetafileCalls reference(plan);
        if (!ours.ready() || !reference.ready() || !ours.Page(kCalls) || !reference.Record(kCalls).valid()) {
            report.Fail("a page of drawing calls");
            return;
        }
        MeasureCalls(ours, reference, report);
        MeasureAllocations(device.get(), ours, meter, report);
    }
    MeasureGlyphs(printer, report);
}

}  // namespace kelm::bench
