// Process start-up and shut-down of the rendering library.
//
// The image's entry point is the C runtime's start-up, which sets up static objects and
// thread-local storage and then hands every reason to DllEntryPoint with the same arguments.
#include <windows.h>

#include "library_module.h"
#include "settings/lifetime/core_lifetime.h"

// Start-up is lazy: attach keeps the module handle and resets the driver mutex state, which
// creates the mutex on first use. Detach frees the core's process-wide state. Always TRUE.
extern "C" BOOL WINAPI DllEntryPoint(HINSTANCE module, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        kelm::rendering::KeepLibraryModule(module);
        kelm::StartCoreForProcess();
    } else if (reason == DLL_PROCESS_DETACH) {
        kelm::StopCoreForProcess(reserved != nullptr);
    }
    return TRUE;
}
