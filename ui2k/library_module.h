// The module handle of the user-interface library.
#pragma once

#include <windows.h>

namespace kelm::ui {

// The image this code is linked into: the library, or a test program that links its objects.
HINSTANCE LibraryModule();

}  // namespace kelm::ui
