// The set-up that the spooler runs on a new printer (the initialise event, then the driver's
// default DEVMODE), through the user-interface library, with each of its calls failing in turn,
// each time on a printer and a machine work folder as they were before their first set-up.
#include <windows.h>

#include <doctest/doctest.h>

#include "own_machine_folder.h"
#include "setup_sweep.h"
#include "test_printer.h"
#include "ui_library.h"

namespace kelm::test {
namespace {

constexpr std::size_t kRuns = 90;

TEST_CASE("a set-up that fails at any call fails or sets up, and leaves every file whole") {
    REQUIRE(UseOwnMachineWorkFolder({UiLibrary()}));
    TestPrinter printer(L"setup faults");
    REQUIRE(printer.ready());
    SweepFirstSetUp(printer, {.name = "set-up",
                              .kinds = {.memory = true, .spooler = true, .files = true},
                              .folders = {OwnMachineWorkFolder()},
                              .budget = kRuns});
}

}  // namespace
}  // namespace kelm::test
