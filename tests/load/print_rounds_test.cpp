// Many open-print-close rounds of the rendering library on one printer, as a long-running
// application prints: the device enabled, a document of one page, the device disabled. After a
// first round, which may make what the library keeps for the process, the rounds give back every
// handle and GDI object they take, and the heap stops growing.
#include <doctest/doctest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine_device.h"
#include "fault_sweep.h"
#include "load_counts.h"
#include "output_recording.h"
#include "process_usage.h"
#include "rendering_library.h"
#include "scene.h"
#include "test_printer.h"

namespace kelm::test {
namespace {

constexpr int kPageSize = 400;  // pixels of the scene's square
constexpr DWORD kJobId = 7;
// What may differ between two measurements with nothing held: the system's services (the
// spooler's and GDI's caches) move by a few blocks from round to round. A leak of a single small
// block a round shows as a multiple of this over the rounds.
constexpr std::size_t kHeapSlackBytes = 16 * 1024;
constexpr std::size_t kBlockSlack = 64;

struct Round {
    engine::RenderingLibrary& library;
    const TestPrinter& printer;
    const engine::Scene& scene;
    const RecordingOutput& recording;
    CompanionRedirect& redirect;
};

// One round; the recording and the redirect's list of requests forget it afterwards.
bool PrintRound(const Round& round) {
    const TestPrinter& printer = round.printer;
    bool printed = false;
    {
        engine::EngineDevice device(round.library, printer.handle(), {.deviceName = printer.name()});
        printed = device.ready() && device.StartDoc(L"print rounds", kJobId) && device.StartPage() &&
                  device.Draw(round.scene) && device.SendPage() && device.EndDoc();
    }
    round.recording.reset();
    round.redirect.forgetRequests();
    return printed;
}

TEST_CASE("open-print-close rounds of the rendering library give back all they take") {
    const LoadCounts& counts = CurrentLoadCounts();
    TestPrinter printer(L"print rounds", kSetUpPrinter);
    REQUIRE(printer.ready());
    engine::RenderingLibrary& library = engine::RenderingLibrary::Instance();
    RecordingOutput recording;
    REQUIRE(library.ready());
    REQUIRE(recording.ready());
    CompanionRedirect redirect(library.module(), recording.path());
    REQUIRE(redirect.active());
    const engine::Scene scene = engine::TextScene(kPageSize, kPageSize);
    const Round round{library, printer, scene, recording, redirect};

    REQUIRE(PrintRound(round));
    // The sweep's stand-ins count what the library itself allocates and opens, failing nothing:
    // its holdings tell its own blocks from the system's caches that the heap holds too.
    FaultSweep sweep(library.module(), {.memory = true, .spooler = true, .files = true});
    REQUIRE(sweep.patched() > 0);
    sweep.Count();
    int failed = 0;
    const auto printRounds = [&](int count) {
        for (int i = 0; i < count; ++i)
            failed += PrintRound(round) ? 0 : 1;
    };
    const DWORD start = GetTickCount();
    const ProcessUsage before = MeasureProcessUsage();
    printRounds(counts.printRounds / 2);
    const ProcessUsage middle = MeasureProcessUsage();
    const std::size_t middleBlocks = sweep.liveBlocks();
    const std::size_t middleHandles = sweep.liveHandles();
    printRounds(counts.printRounds - counts.printRounds / 2);
    const ProcessUsage after = MeasureProcessUsage();
    const std::size_t afterBlocks = sweep.liveBlocks();
    const std::size_t afterHandles = sweep.liveHandles();
    sweep.Disarm();
    const DWORD elapsed = GetTickCount() - start;

    MESSAGE(counts.printRounds << " rounds in " << elapsed << " ms; before: " << Describe(before)
                               << "; half way: " << Describe(middle) << "; after: " << Describe(after)
                               << "; the library's own blocks half way " << middleBlocks << ", after "
                               << afterBlocks);
    CHECK(failed == 0);
    CHECK(afterBlocks <= middleBlocks);
    CHECK(afterHandles <= middleHandles);
    // The system's caches (of fonts, of the printer's handle) settle within the first rounds and
    // then keep their size, so the heap is held to the second half; a leak grows in both. The
    // count of blocks moves by a few hundred either way as the system's own lists come and go, so
    // it is held to the larger of the two counts before it.
    CHECK(after.heapBytes <= middle.heapBytes + kHeapSlackBytes);
    CHECK(after.heapBlocks <= std::max(before.heapBlocks, middle.heapBlocks) + kBlockSlack);
    CHECK(after.handles <= before.handles);
    CHECK(after.gdiObjects <= before.gdiObjects);
    CHECK(after.userObjects <= before.userObjects);
    CHECK(after.firstFreeTlsSlot <= before.firstFreeTlsSlot);
}

}  // namespace
}  // namespace kelm::test
