// The set-up that the spooler runs on a new printer, swept with its calls failing in turn.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "fault_sweep.h"
#include "test_printer.h"

namespace kelm::test {

// Each run on a printer and a machine work folder as they were before their first set-up: the
// initialise event, then the driver's default DEVMODE, which a pending provisioning hands the
// set-up.
struct SetupSweep {
    const char* name;
    FaultKinds kinds;
    std::vector<std::wstring> folders;
    std::size_t budget;
};

void SweepFirstSetUp(TestPrinter& printer, const SetupSweep& sweep);

}  // namespace kelm::test
