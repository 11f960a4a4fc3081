// The merge of an application's DEVMODE into the printer's, through the user-interface library,
// with each of its calls failing in turn.
#include <windows.h>

#include <doctest/doctest.h>
#include <cstring>
#include <string>
#include <vector>

#include "fault_road.h"
#include "own_machine_folder.h"
#include "test_printer.h"
#include "ui_library.h"

namespace kelm::test {
namespace {

// Sweeps a single DrvDocumentProperties call that takes an application's changed DEVMODE and
// writes the merged one to a guarded buffer. The call lambda leaves its return value in result and
// the merged bytes in out, and the answer lambda checks and copies them, which SweepRoad asks for
// only after a run that did not fail.
constexpr short kChangedCopies = 3;

TEST_CASE("a merge that fails at any call answers failure or the merged DEVMODE and leaks nothing") {
    REQUIRE(UseOwnMachineWorkFolder({UiLibrary()}));
    TestPrinter printer(L"merge faults", kSetUpPrinter);
    REQUIRE(printer.ready());
    auto* properties = UiExport<DrvDocumentPropertiesFunction>("DrvDocumentProperties");
    REQUIRE(static_cast<bool>(properties));

    std::vector<std::uint8_t> incoming = ApplicationDevmode(printer);
    REQUIRE(!incoming.empty());
    auto* in = reinterpret_cast<DEVMODEW*>(incoming.data());
    in->dmCopies = kChangedCopies;
    in->dmPaperSize = DMPAPER_A3;
    in->dmOrientation = DMORIENT_LANDSCAPE;
    // A DEVMODE member counts only when its dmFields bit is set, so the three changes need their
    // bits.
    in->dmFields |= DM_COPIES | DM_PAPERSIZE | DM_ORIENTATION;
    GuardedDevmode out(incoming.size());
    std::wstring name = printer.name();
    LONG result = 0;

    SweepRoad({
        .name = "merge",
        .module = UiLibrary(),
        .call =
            [&] {
                // Clears what the previous run merged, or a run that wrote nothing could still
                // match the expected bytes.
                std::memset(out.bytes(), 0, out.size());
                result = properties(nullptr, printer.handle(), name.data(), out.get(), in,
                                    DM_IN_BUFFER | DM_OUT_BUFFER);
                return result < 0;
            },
        .answer =
            [&] {
                // The road counts only negative results as failure, so a 0 or IDCANCEL gets here
                // and is caught.
                CHECK(result == IDOK);
                CHECK(out.guardIntact());
                return std::vector<std::uint8_t>(out.bytes(), out.bytes() + out.size());
            },
        .folders = {OwnMachineWorkFolder()},
        .printer = name,
    });
}

}  // namespace
}  // namespace kelm::test
