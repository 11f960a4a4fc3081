// Process start-up and shut-down of the rendering library.
//
// The image's entry point is the C runtime's start-up, which sets up static objects and
// thread-local storage and then hands every reason to DllEntryPoint with the same arguments.
#include <windows.h>

#include "library_module.h"
#include "platform/driver_mutex.h"

namespace kelm::rendering {
namespace {

HINSTANCE gLibraryModule = nullptr;

}  // namespace

HINSTANCE LibraryModule() { return gLibraryModule; }

}  // namespace kelm::rendering

// Start-up is lazy: attach keeps the module handle and resets the driver mutex state, which
// creates the mutex on first use. Detach closes it. Always TRUE.
extern "C" BOOL WINAPI DllEntryPoint(HINSTANCE module, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) {
        kelm::rendering::gLibraryModule = module;
        kelm::InitDriverMutex();
    } else if (reason == DLL_PROCESS_DETACH) {
        kelm::CloseDriverMutex();
    }
    return TRUE;
}
