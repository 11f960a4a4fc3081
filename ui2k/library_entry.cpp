// Process start-up and shut-down of the user-interface library.
//
// The image's entry point is the C runtime's start-up, which sets up static objects and
// thread-local storage and then calls DllMain; DllMain hands every reason to the exported
// DllInitialize with the same arguments.
#include <windows.h>

#include "settings/lifetime/core_lifetime.h"

// Start-up is lazy: attach resets the driver mutex state, which creates the mutex on first use;
// the module handle is the image's own (LibraryModule). Detach frees the core's process-wide
// state. Always TRUE.
extern "C" BOOL WINAPI DllInitialize(HINSTANCE, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        kelm::StartCoreForProcess();
    } else if (reason == DLL_PROCESS_DETACH) {
        kelm::StopCoreForProcess(reserved != nullptr);
    }
    return TRUE;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    return DllInitialize(module, reason, reserved);
}
