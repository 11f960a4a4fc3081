// Corrupt DEVMODEs through the rendering library as GDI hands them over: at DrvEnablePDEV, again
// at DrvStartDoc (which takes the device's saved copy in once more) and at a ResetDC. Each is
// the printer's own spoilt (one byte, the two size fields or the versions) and holds exactly the
// bytes its size fields claim, ending at a no-access page; the reset comes between two pages of a
// document. A device either is refused or prints well-framed pages; none is left behind.
#include <doctest/doctest.h>

#include <algorithm>

#include "devmode_spoil.h"
#include "engine_surfaces.h"
#include "job/escapes.h"
#include "kelm/settings_buffer.h"
#include "stream_decoder.h"
#include "sweep_fixture.h"
#include "sweep_scale.h"

namespace kelm::test {
namespace {

namespace decoder = ::test::decoder;

constexpr std::size_t kRounds = 300;
// Every this many rounds the corrupt DEVMODE also comes through a ResetDC.
constexpr std::size_t kResetEvery = 3;
// A device the engine could use: a page size and a resolution.
bool IsSound(const engine::EngineDevice& device) {
    const GDIINFO& info = device.gdiInfo();
    return info.ulHorzRes > 0 && info.ulVertRes > 0 && info.ulLogPixelsX > 0 && info.ulLogPixelsY > 0;
}

bool InPassThroughMode(engine::EngineDevice& device) {
    std::uint16_t escape = rendering::Escape::PassThrough;
    return device.Escape(rendering::Escape::QueryEscSupport, sizeof escape, &escape, 0, nullptr) == 1;
}

void PrintPage(engine::EngineDevice& device) {
    engine::Scene scene;
    scene.Add(engine::SolidFill{{10, 10, 60, 40}, RGB(0, 0, 0)});
    CHECK(device.StartPage());
    CHECK(device.Draw(scene));
    CHECK(device.SendPage());
}

// The recorded job is well framed and has its pages; in pass-through mode a page has no framing
// of its own, so only the framing is checked.
void CheckJob(const SweptPrinter& swept, bool passThrough, std::size_t pages) {
    const decoder::DecodedJob job =
        decoder::DecodeStream(swept.recording.bytes(), {.passThrough = passThrough});
    INFO(decoder::DescribeErrors(job));
    CHECK(job.Ok());
    if (!passThrough)
        CHECK(job.pages.size() == pages);
}

// One document of one page; when it starts, it must end as a well-framed job.
void PrintDocument(SweptPrinter& swept, engine::EngineDevice& device) {
    swept.recording.reset();
    const bool passThrough = InPassThroughMode(device);
    if (!device.StartDoc(L"Corrupt settings", 1))
        return;
    PrintPage(device);
    REQUIRE(device.EndDoc());
    CheckJob(swept, passThrough, 1);
}

// A document of the printer's own settings whose second page follows a ResetDC to `devmode`;
// a refused reset leaves the device as it was.
void PrintAcrossReset(SweptPrinter& swept, const DEVMODEW* devmode) {
    engine::EngineDevice device(swept.library, swept.printer.handle());
    REQUIRE(device.ready());
    swept.recording.reset();
    const bool passThroughBefore = InPassThroughMode(device);
    REQUIRE(device.StartDoc(L"Corrupt reset", 1));
    PrintPage(device);
    if (device.Reset(devmode))
        CHECK(IsSound(device));
    const bool passThrough = passThroughBefore || InPassThroughMode(device);
    PrintPage(device);
    REQUIRE(device.EndDoc());
    CheckJob(swept, passThrough, 2);
}

}  // namespace

TEST_CASE("Corrupt DEVMODEs at enabling, at the start of a document and at a reset") {
    SweptPrinter swept(L"rendering corrupt devmodes");
    REQUIRE(swept.ready());
    const std::vector<std::uint8_t> own = PrinterDevmode(swept.printer.handle());
    REQUIRE(own.size() == kDevmodeSize);
    FencedBytes room(kLargestClaim);
    std::mt19937 random(kRenderingSweepSeed);
    const std::size_t rounds = SweepRounds(kRounds);
    for (std::size_t round = 0; round < rounds; ++round) {
        const auto spoilt = static_cast<Spoilt>(round % kSpoiltKinds);
        const std::vector<std::uint8_t> corrupt = Spoil(own, spoilt, random() % own.size(), random);
        CAPTURE(kRenderingSweepSeed);
        CAPTURE(round);
        const std::span<std::uint8_t> placed = room.Place(corrupt);
        engine::DeviceOptions options;
        options.devmode = reinterpret_cast<const DEVMODEW*>(placed.data());
        {
            engine::EngineDevice device(swept.library, swept.printer.handle(), options);
            if (device.ready()) {
                CHECK(IsSound(device));
                PrintDocument(swept, device);
            }
        }
        if (round % kResetEvery == 0)
            PrintAcrossReset(swept, options.devmode);
        CHECK(std::ranges::equal(placed, corrupt));
        const engine::LiveObjects live = engine::CountLiveObjects();
        CHECK(live.surfaces == 0);
        CHECK(live.lockedSurfaces == 0);
        CHECK(live.palettes == 0);
    }
    ReportSweepRounds("rendering DEVMODEs", rounds);
}

}  // namespace kelm::test
