// The module handle of the user-interface library, kept from process attach on.
#pragma once

#include <windows.h>

namespace kelm::ui {

// The library's own module handle, or null before process attach.
HINSTANCE LibraryModule();

}  // namespace kelm::ui
