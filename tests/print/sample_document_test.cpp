// The sample document goes through the driver in vector and in raster mode and comes out as a job
// whose every record is framed by the format: what `./dev print` shows is what the driver writes.
#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "decoder/stream_decoder.h"
#include "driver_settings.h"
#include "engine_device.h"
#include "output_recording.h"
#include "sample_document.h"
#include "test_printer.h"

namespace kelm::print {
namespace {

namespace decoder = ::test::decoder;
using test::engine::EngineDevice;
using test::engine::RenderingLibrary;

std::size_t CountRecords(const decoder::DecodedPage& page, std::uint8_t opcode) {
    return static_cast<std::size_t>(std::ranges::count_if(
        page.records,
        [opcode](const decoder::DisplayListRecord& record) { return record.opcode == opcode; }));
}

// A page without a begin record counts as not portrait, and so does a square one.
bool IsPortrait(const decoder::DecodedPage& page) {
    return page.begin && page.begin->width < page.begin->height;
}

TEST_CASE("the sample document prints in both modes as a well-framed job, the pages after the first turned") {
    RenderingLibrary& library = RenderingLibrary::Instance();
    REQUIRE(library.ready());
    // Each mode gets its own printer, recording and redirect, so the bytes decoded below come from
    // a single job.
    for (const bool raster : {false, true}) {
        CAPTURE(raster);
        test::TestPrinter printer(L"sample");
        REQUIRE(printer.ready());
        test::RecordingOutput output;
        REQUIRE(output.ready());
        test::CompanionRedirect redirect(library.module(), output.path());
        REQUIRE(redirect.active());
        // An empty argument list gives the default options, of which the test changes only the
        // mode.
        PrintOptions options = *ParsePrintOptions({}).options;
        options.raster = raster;
        std::string fault;
        const std::vector<std::uint8_t> devmode =
            OptionsDevmode(printer.handle(), printer.name(), options, fault);
        // doctest builds this text only when a check fails, so it also shows a fault that
        // PrintSamplePages writes later.
        INFO(fault);
        REQUIRE_FALSE(devmode.empty());

        // Declared outside the block because it is compared after the device is gone.
        std::size_t lastPageBands = 0;
        {
            // The block ends the device before the recording is read. The device is given a
            // pointer into the devmode's bytes, so that vector has to outlive it.
            EngineDevice device(
                library, printer.handle(),
                {.devmode = reinterpret_cast<const DEVMODEW*>(devmode.data()), .deviceName = printer.name()});
            REQUIRE(device.ready());
            CHECK(device.rasterMode() == raster);
            REQUIRE(device.StartDoc(L"sample", 0));
            REQUIRE(PrintSamplePages(device, printer.handle(), printer.name(), devmode, fault));
            // Read after the last page and before the document ends, for the comparison with that
            // page's image records.
            lastPageBands = device.bandOrigins().size();
            REQUIRE(device.EndDoc());
        }

        const decoder::DecodedJob job = decoder::DecodeStream(output.bytes());
        INFO(decoder::DescribeErrors(job));
        CHECK(job.Ok());
        // A wrong count must stop the test, because the checks below use the first and the last
        // page directly.
        REQUIRE(job.pages.size() == kSamplePages);
        CHECK(IsPortrait(job.pages[0]));
        for (std::size_t page = 1; page < job.pages.size(); ++page)
            CHECK_FALSE(IsPortrait(job.pages[page]));
        // Every page has images; in vector mode the document's fills, lines and curves are
        // drawing records.
        std::size_t rectangles = 0;
        // The drawing records are totalled over the whole job, so one page may lack a kind. Images
        // are checked page by page.
        std::size_t lines = 0;
        std::size_t curves = 0;
        for (const decoder::DecodedPage& page : job.pages) {
            CHECK(CountRecords(page, decoder::Opcode::Image) > 0);
            rectangles += CountRecords(page, decoder::Opcode::Rectangle);
            lines += CountRecords(page, decoder::Opcode::LinePath);
            curves += CountRecords(page, decoder::Opcode::BezierPath);
        }
        // These counts are checked in vector mode only; for raster the test compares images with
        // bands instead.
        if (!raster) {
            CHECK(rectangles > 0);
            CHECK(lines > 0);
            CHECK(curves > 0);
        }
        // A raster page is one image a band.
        if (raster)
            CHECK(CountRecords(job.pages.back(), decoder::Opcode::Image) == lastPageBands);
    }
}

}  // namespace
}  // namespace kelm::print
