// A status set through the interface library, with each of its calls failing in turn: a refused
// set puts everything back, so the context's settings after it are the old ones or the new.
#include <windows.h>

#include <doctest/doctest.h>
#include <string>
#include <vector>

#include "fault_road.h"
#include "interface_library.h"
#include "kelmapi.h"
#include "own_machine_folder.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

// The two counts must differ, or a set that was undone would look like one that went through.
constexpr DWORD kOldCopies = 1;
constexpr DWORD kNewCopies = 7;

// The braces zero the record, so fields other than the version and the value go in as 0.
KELM_STATUS_VALUE Copies(DWORD copies) {
    KELM_STATUS_VALUE record{};
    record.version = 1;
    record.value = copies;
    return record;
}

TEST_CASE("a status set that fails at any call refuses or sets, and the settings stay whole") {
    REQUIRE(UseOwnMachineWorkFolder({InterfaceLibrary()}));
    TestPrinter printer(L"status faults", kSetUpPrinter);
    REQUIRE(printer.ready());
    const std::string name = ToUtf8(printer.name());
    ScopedDriverContext context(name.c_str(), KELM_LEVEL_NEWEST);
    REQUIRE(context);
    // Without a buffer the call returns the size in bytes, which the vector for the answers is
    // made to.
    const LONG devmodeSize = Interface().getDevmode(context.get(), KELM_DEVMODE_CURRENT, nullptr);
    REQUIRE(devmodeSize > 0);
    std::vector<std::uint8_t> devmode(static_cast<std::size_t>(devmodeSize));
    KELM_STATUS_VALUE record{};
    LONG result = 0;

    SweepRoad({
        .name = "status set",
        .module = InterfaceLibrary(),
        .call =
            [&] {
                // Built anew for each run, since the library gets its address: nothing that one
                // call leaves in it reaches the next.
                record = Copies(kNewCopies);
                result = Interface().setStatus(context.get(), KELM_STATUS_COPIES, &record, nullptr,
                                               KELM_SET_APPLY);
                // Only KELM_FAILED counts as a failure; with any other result the set is taken as
                // done.
                return result == KELM_FAILED;
            },
        .answer =
            [&] {
                // The answer is the whole current DEVMODE and not just the copies, so a change
                // left half made in another field can show too.
                CHECK(Interface().getDevmode(context.get(), KELM_DEVMODE_CURRENT,
                                             reinterpret_cast<DEVMODEW*>(devmode.data())) > 0);
                return devmode;
            },
        .reset =
            [&] {
                // Goes back to 1 copy through the same call, so that the next run has a real
                // change to make, from 1 to 7.
                KELM_STATUS_VALUE old = Copies(kOldCopies);
                REQUIRE(Interface().setStatus(context.get(), KELM_STATUS_COPIES, &old, nullptr,
                                              KELM_SET_APPLY) != KELM_FAILED);
            },
        .folders = {OwnMachineWorkFolder()},
        .printer = printer.name(),
        .failureKeepsAnswer = true,
    });
}

}  // namespace
}  // namespace kelm::test
