// The set-up of a printer that an administrator provisions through KELM.ini, with each of its
// calls failing in turn, on a printer and folders as they were before its first set-up.
#include <windows.h>

#include <doctest/doctest.h>

#include "own_machine_folder.h"
#include "road_fixture.h"
#include "setup_sweep.h"
#include "test_printer.h"
#include "ui_library.h"

namespace kelm::test {
namespace {

constexpr std::size_t kRuns = 90;

// The provisioning marks: KELM.ini's, and the batch-install mark that says the printer is set up.
// File faults are left out: the set-up's file calls are swept on an unprovisioned printer.
TEST_CASE("a provisioned set-up that fails at any call fails or sets up, and leaves every file whole") {
    REQUIRE(UseOwnMachineWorkFolder({UiLibrary()}));
    TestPrinter printer(L"provisioned setup faults");
    REQUIRE(printer.ready());
    const ProvisioningSection provisioning(printer.name());
    REQUIRE(provisioning.active());
    REQUIRE(provisioning.Set(L"SetUserID", L"KELM01"));
    SweepFirstSetUp(printer, {.name = "provisioned set-up",
                              .kinds = {.memory = true, .spooler = true, .files = false},
                              .folders = {OwnMachineWorkFolder(), provisioning.folder()},
                              .budget = kRuns});
}

}  // namespace
}  // namespace kelm::test
