// Documents printed through the package's rendering library, as an application prints them, come
// out of the printer's port as streams the decoder reads without a fault; a raster page replays
// to the picture GDI draws of the same scene.
#include <windows.h>
#include <winspool.h>

#include <doctest/doctest.h>

#include "decoder/page_replay.h"
#include "decoder/stream_decoder.h"
#include "decoder_checks.h"
#include "devmode_items.h"
#include "engine_device.h"
#include "kelm/model_ids.h"
#include "scene.h"
#include "test_files.h"
#include "test_printer.h"

namespace test::decoder {
namespace {

namespace engine = kelm::test::engine;

constexpr int kTrueColour = 24;

// The printer's DEVMODE as an application gets it, with raster mode set as asked.
std::vector<std::uint8_t> Devmode(kelm::test::TestPrinter& printer, bool rasterMode) {
    std::vector<std::uint8_t> devmode = kelm::test::ApplicationDevmode(printer);
    REQUIRE_FALSE(devmode.empty());
    // The item is written into the copy of the DEVMODE held here, so the choice counts for jobs
    // opened with these bytes.
    REQUIRE(kelm::test::SetDevmodeItem(devmode, kelm::Item::kdmImagePrint, rasterMode ? 1 : 0));
    return devmode;
}

// What one print run leaves for the checks: the decoded stream, and the scene with the page size
// it was made for, so that GDI can draw the same page again.
struct PrintedJob {
    DecodedJob decoded;
    engine::Scene scene;
    int width = 0;
    int height = 0;
};

PrintedJob PrintScene(bool rasterMode, int pages) {
    REQUIRE(kelm::test::InstallTestDriver());
    kelm::test::TestPrinter printer(L"decoded");
    REQUIRE(printer.ready());
    // Declared outside the block below because the options only point into these bytes, which must
    // outlive the job.
    std::vector<std::uint8_t> devmode = Devmode(printer, rasterMode);
    PrintedJob printed;
    {
        engine::DeviceOptions options;
        options.devmode = reinterpret_cast<DEVMODEW*>(devmode.data());
        engine::PrintJob job(printer.name(), options);
        REQUIRE(job.ready());
        // Makes sure the setting reached the device; otherwise a test could pass on a stream of
        // the other mode.
        REQUIRE(job.device().rasterMode() == rasterMode);
        // The quotes are there for CheckFraming: each turns into one blank, so two blanks stand
        // before `report` and one after it.
        REQUIRE(job.Start(L"Quarterly \"report\""));
        // The scene is laid out for the page size the device reports, so it can be made only once
        // the job is open. Each page prints this same scene.
        printed.width = static_cast<int>(job.device().gdiInfo().ulHorzRes);
        printed.height = static_cast<int>(job.device().gdiInfo().ulVertRes);
        printed.scene = engine::SampleScene(printed.width, printed.height);
        for (int page = 0; page < pages; ++page)
            REQUIRE(job.PrintPage(printed.scene));
        REQUIRE(job.Finish());
    }
    // Read after the job is finished and destroyed, but while `printer`, which supplies the path,
    // still exists.
    printed.decoded = DecodeStream(kelm::test::ReadBytes(printer.outputPath()));
    return printed;
}

void CheckFraming(const PrintedJob& printed, std::size_t pages) {
    const DecodedJob& job = printed.decoded;
    CheckOk(job);
    CHECK_FALSE(job.jobStartTexts.empty());
    // The document name's quotes became blanks.
    CHECK(job.jobName == "Quarterly  report ");
    // A wrong count ends the test here, before a caller picks a page by index.
    REQUIRE(job.pages.size() == pages);
    for (const DecodedPage& page : job.pages) {
        // Required, not just checked, because the next lines dereference it.
        REQUIRE(page.begin);
        CHECK(page.begin->width == static_cast<std::uint32_t>(printed.width));
        CHECK(page.begin->height == static_cast<std::uint32_t>(printed.height));
        CHECK(page.endText);
    }
}

TEST_CASE("a document of two pages in vector mode decodes whole and replays every record it has") {
    const PrintedJob printed = PrintScene(false, 2);
    CheckFraming(printed, 2);
    // Looks only for records the replay had to leave out; the drawn picture is not compared in
    // this test.
    for (const DecodedPage& page : printed.decoded.pages)
        CHECK(ReplayPage(page).notReplayed.empty());
}

TEST_CASE("a raster page replays to the picture GDI draws of its scene") {
    const PrintedJob printed = PrintScene(true, 1);
    CheckFraming(printed, 1);
    Raster raster = ReplayPage(printed.decoded.pages.at(0));
    // Repacks the replay as the picture type that PictureDifference compares; the pixels are
    // moved, so `raster` is not used for them again. CheckFraming has already matched the page's
    // stated size to the one GDI draws at.
    const engine::Picture replayed{static_cast<int>(raster.width), static_cast<int>(raster.height),
                                   std::move(raster.pixels)};
    CHECK(engine::PictureDifference(
              engine::DrawSceneWithGdi(printed.scene, printed.width, printed.height, kTrueColour),
              replayed) == "");
}

}  // namespace
}  // namespace test::decoder
