// Faults injected into a loaded module one call at a time: its allocations, spooler calls and
// file operations go through the sweep's stand-ins in its import table, which count them, fail
// the one the sweep is armed for (answering as the system answers such a failure, with its last
// error set), and keep the blocks and handles the module holds, so that a test sees what a
// failed call leaves behind.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "import_patch.h"

namespace kelm::test {

enum class FaultKind { Memory, Spooler, File };

// Which of the module's calls the sweep counts and fails.
struct FaultKinds {
    bool memory = true;
    bool spooler = true;
    bool files = true;
};

class FaultSweep {
public:
    // Patches every import of the module that the sweep knows, of the kinds asked for. One sweep
    // at a time in a process.
    explicit FaultSweep(HMODULE module, FaultKinds kinds = {});
    ~FaultSweep();
    FaultSweep(const FaultSweep&) = delete;
    FaultSweep& operator=(const FaultSweep&) = delete;

    // How many of the module's imports lead to the sweep.
    std::size_t patched() const { return patches_.size(); }

    // Counts the calls that could fail from now on, failing none.
    void Count();
    // Counts from now on and fails the call numbered `call` (from 1).
    void Arm(std::size_t call);
    // Stops counting; the calls counted since Count or Arm.
    std::size_t Disarm();

    // Whether the armed call came and failed, and the function that failed.
    bool failed() const;
    std::string failedFunction() const;
    // Whether the failed call was a read of an ini file, answered as though the file were
    // missing: the road may then answer as it does without the file.
    bool failedProfileRead() const;

    // The blocks the module allocated while patched and has not freed, and the handles it opened
    // (files, mappings and views, searches, printers) and has not closed. In the test program
    // itself only what it allocated and opened while counting.
    std::size_t liveBlocks() const;
    std::size_t liveHandles() const;

private:
    std::vector<std::unique_ptr<ImportPatch>> patches_;
};

// The calls of a road of `calls` to fail in turn: every one when there are at most `budget`,
// else the first `budget` / 2 and an even spread of the rest, the last call among them.
std::vector<std::size_t> FaultPoints(std::size_t calls, std::size_t budget);

}  // namespace kelm::test
