// The module handle of the rendering library, kept from process attach on.
#pragma once

#include <windows.h>

namespace kelm::rendering {

// The library's own module handle, or null before process attach.
HINSTANCE LibraryModule();

// Process attach keeps the module handle here; a test program that links the library's objects
// gives its own.
void KeepLibraryModule(HINSTANCE module);

}  // namespace kelm::rendering
