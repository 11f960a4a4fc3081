// The module handle of the rendering library, kept from process attach on.
#pragma once

#include <windows.h>

namespace kelm::rendering {

// The library's own module handle, or null before process attach.
HINSTANCE LibraryModule();

}  // namespace kelm::rendering
