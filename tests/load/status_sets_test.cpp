// Many status sets through the interface library on one driver context, as a program that
// follows its user's choices sets them: after the first sets, the library holds no more blocks
// and handles than before, whatever the process's heap does meanwhile.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>

#include "fault_sweep.h"
#include "interface_library.h"
#include "kelmapi.h"
#include "load_counts.h"
#include "own_machine_folder.h"
#include "process_usage.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

constexpr DWORD kCopiesTurn = 9;  // the sets take the copies 1 to this in turn

struct LibraryHoldings {
    std::size_t blocks;
    std::size_t handles;
};

TEST_CASE("status sets of the interface library give back every block and handle they take") {
    REQUIRE(UseOwnMachineWorkFolder({InterfaceLibrary()}));
    TestPrinter printer(L"status sets", kSetUpPrinter);
    REQUIRE(printer.ready());
    const std::string name = ToUtf8(printer.name());
    ScopedDriverContext context(name.c_str(), KELM_LEVEL_NEWEST);
    REQUIRE(context);
    int refused = 0;
    const auto setStatus = [&](int count) {
        for (int i = 0; i < count; ++i) {
            KELM_STATUS_VALUE record{};
            record.version = 1;
            record.value = 1 + static_cast<DWORD>(i) % kCopiesTurn;
            if (Interface().setStatus(context.get(), KELM_STATUS_COPIES, &record, nullptr, KELM_SET_APPLY) ==
                KELM_FAILED)
                ++refused;
        }
    };
    const int sets = CurrentLoadCounts().statusSets;
    setStatus(static_cast<int>(kCopiesTurn));

    // The sweep's stand-ins count what the library allocates and opens, failing nothing.
    FaultSweep sweep(InterfaceLibrary(), {.memory = true, .spooler = true, .files = true});
    REQUIRE(sweep.patched() > 0);
    sweep.Count();
    const auto holdings = [&] { return LibraryHoldings{sweep.liveBlocks(), sweep.liveHandles()}; };
    const ProcessUsage before = MeasureProcessUsage();
    setStatus(sets / 2);
    const LibraryHoldings middle = holdings();
    const ProcessUsage halfWay = MeasureProcessUsage();
    setStatus(sets - sets / 2);
    const LibraryHoldings after = holdings();
    const ProcessUsage last = MeasureProcessUsage();
    sweep.Disarm();

    MESSAGE(sets << " status sets; the library holds " << middle.blocks << " blocks and " << middle.handles
                 << " handles half way, " << after.blocks << " and " << after.handles
                 << " after; the process before: " << Describe(before) << "; half way: " << Describe(halfWay)
                 << "; after: " << Describe(last));
    CHECK(refused == 0);
    CHECK(after.blocks <= middle.blocks);
    CHECK(after.handles <= middle.handles);
    CHECK(last.handles <= before.handles);
}

}  // namespace
}  // namespace kelm::test
