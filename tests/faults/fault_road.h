// A road of the driver run again and again while one of its calls fails in turn: each run answers
// its failure value or what the road answers without faults, leaves every stored file as it was,
// as a whole run leaves it or whole, and, over the sweep, the library holds no more blocks,
// handles or GDI objects than before.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fault_sweep.h"
#include "folder_state.h"

namespace kelm::test {

// What one run answered: a failure, or the bytes the road gave.
struct RoadAnswer {
    bool failed = false;
    std::vector<std::uint8_t> bytes;
    bool operator==(const RoadAnswer&) const = default;
};

// What a run may change and must never leave cut: files of folders and a printer's data values.
struct StoredState {
    FolderState files;
    std::map<std::wstring, std::vector<std::uint8_t>> printerData;
};

struct FaultRoad {
    const char* name = "";
    HMODULE module = nullptr;  // whose imports fail
    FaultKinds kinds = {};
    // Runs the road while the sweep counts: only the driver's calls, nothing of the test's that
    // allocates where the module is the test program itself. True when the road answered failure.
    std::function<bool()> call = {};
    // The road's answer, read after the call, with no fault armed.
    std::function<std::vector<std::uint8_t>()> answer = {};
    // Puts back what a run changed, before each run; none: the road changes nothing it reads.
    std::function<void()> reset = {};
    // The folders and the printer whose stored state the road writes.
    std::vector<std::wstring> folders = {};
    std::wstring printer = {};
    // A failed run leaves the answer as it was before the run: a refused change puts all back.
    bool failureKeepsAnswer = false;
    std::size_t budget = 200;  // runs with a fault at most; above it the calls are sampled
};

// The values of the printer's data as the spooler keeps them.
std::map<std::wstring, std::vector<std::uint8_t>> ReadPrinterData(const std::wstring& printer);

// Sweeps the road; each fault that breaks a rule is a failed check naming the call that failed.
// The number of calls of the road without faults.
std::size_t SweepRoad(const FaultRoad& road);

}  // namespace kelm::test
