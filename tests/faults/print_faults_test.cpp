// A page printed through the rendering library on the stand-in engine, with each call of the job
// failing in turn: the job fails, or its stream is the one printed without faults.
#include <windows.h>

#include <doctest/doctest.h>
#include <string>
#include <vector>

#include "engine_device.h"
#include "engine_services.h"
#include "fault_road.h"
#include "output_recording.h"
#include "rendering_library.h"
#include "scene.h"
#include "test_printer.h"

namespace kelm::test {
namespace {

// Prints the same one-page text job again and again into a recording, which is the answer that
// SweepRoad compares byte for byte. The library, printer, recording and redirect live for the
// whole sweep, while PrintPage makes a new engine device for each run.
constexpr DWORD kJobId = 7;
constexpr SYSTEMTIME kJobTime = {2026, 3, 2, 4, 10, 30, 0, 0};
constexpr std::size_t kRuns = 150;

// True only when every step succeeds: the first one that fails ends the job, and the steps after
// it are not called.
bool PrintPage(engine::RenderingLibrary& library, const TestPrinter& printer) {
    engine::EngineDevice device(library, printer.handle(), {.deviceName = printer.name()});
    if (!device.ready() || !device.StartDoc(L"fault job", kJobId) || !device.StartPage())
        return false;
    const engine::Scene scene = engine::TextScene(static_cast<int>(device.gdiInfo().ulHorzRes),
                                                  static_cast<int>(device.gdiInfo().ulVertRes));
    return device.Draw(scene) && device.SendPage() && device.EndDoc();
}

TEST_CASE("a page whose job fails at any call prints whole or fails, and leaks nothing") {
    TestPrinter printer(L"print faults", kSetUpPrinter);
    REQUIRE(printer.ready());
    engine::RenderingLibrary& library = engine::RenderingLibrary::Instance();
    REQUIRE(library.ready());
    RecordingOutput recording;
    REQUIRE(recording.ready());
    CompanionRedirect redirect(library.module(), recording.path());
    REQUIRE(redirect.active());
    // Holds the clock still for all runs, so that a time written into the stream cannot make two
    // whole jobs differ.
    engine::SetFixedLocalTime(kJobTime);

    SweepRoad({
        .name = "print",
        .module = library.module(),
        .kinds = {.memory = true, .spooler = true, .files = true},
        .call =
            [&] {
                recording.reset();
                // PrintPage answers true for success, but a road answers true for failure.
                return !PrintPage(library, printer);
            },
        .answer = [&] { return recording.bytes(); },
        .printer = printer.name(),
        .budget = kRuns,
    });
    // The fixed time is not tied to an object's lifetime, so it is lifted here.
    engine::SetFixedLocalTime(std::nullopt);
}

}  // namespace
}  // namespace kelm::test
