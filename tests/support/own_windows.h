// The top-level windows of the test process, for the checks that a call opened none.
#pragma once

namespace kelm::test {

// The number of this process's top-level windows.
int CountOwnWindows();

}  // namespace kelm::test
