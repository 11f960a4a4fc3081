// The stand-in job-control library as a test drives it. The library lies beside the test
// programs; a module that loads the system folder's TVKJC32.DLL through its LoadLibraryW import
// gets the stand-in instead. The test keeps the library loaded, so that its state outlives the
// loads and frees of the code under test.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "import_patch.h"
#include "job_control_stand_in_state.h"

namespace kelm::test {

class JobControlStandIn {
public:
    // Loads the stand-in, empties its state, grants versions 0x101 and 0x102, and patches
    // `module`'s LoadLibraryW (the test program's by default, where the statically linked core
    // imports it).
    explicit JobControlStandIn(HMODULE module = GetModuleHandleW(nullptr));
    ~JobControlStandIn();
    JobControlStandIn(const JobControlStandIn&) = delete;
    JobControlStandIn& operator=(const JobControlStandIn&) = delete;

    bool ready() const { return state_ != nullptr && patch_ && patch_->active(); }
    job_control::State& state() { return *state_; }

    // The interface versions the library grants from now on.
    void Grant(std::initializer_list<std::uint32_t> versions);
    // The library holds `text` for the kind; the datum's row, for statuses of the test's choice.
    job_control::Datum& Hold(std::uint32_t data, std::wstring_view text);
    // The row of a kind the library does not hold (its answers are no value).
    job_control::Datum& Row(std::uint32_t data);

    std::vector<job_control::Call> Calls() const;
    std::vector<job_control::Call> CallsTo(std::uint32_t slot) const;
    void ForgetCalls() { state_->callCount = 0; }

    // Every path the patched module asked LoadLibraryW for TVKJC32.DLL.
    const std::vector<std::wstring>& requestedPaths() const;

private:
    HMODULE library_ = nullptr;
    job_control::State* state_ = nullptr;
    std::unique_ptr<ImportPatch> patch_;
};

}  // namespace kelm::test
