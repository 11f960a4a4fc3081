// A machine work folder of the test program's own: the machine settings ini there (stamps, stored
// lists, colour profiles) is shared by every printer, and other programs rewrite it whole.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kelm::test {

// From the first call on, the driver's registry, as `modules` read it, names a machine work folder
// of this program's own, for the rest of the process; later calls change nothing. False when it
// could not be put in place.
bool UseOwnMachineWorkFolder(std::vector<HMODULE> modules);

// The folder that UseOwnMachineWorkFolder put in place; empty before the first call.
std::wstring OwnMachineWorkFolder();

}  // namespace kelm::test
