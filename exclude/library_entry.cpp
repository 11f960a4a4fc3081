// Process start-up and shut-down of the interface library for other programs.
//
// The image's entry point is the C runtime's start-up, which sets up static objects and
// thread-local storage and then hands every reason to DllMain with the same arguments.
#include <windows.h>

#include "platform/driver_mutex.h"

// Start-up is lazy: attach only resets the driver mutex state, which creates the mutex on first
// use. Detach closes it. Always TRUE.
extern "C" BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD reason, LPVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) {
        kelm::InitDriverMutex();
    } else if (reason == DLL_PROCESS_DETACH) {
        kelm::CloseDriverMutex();
    }
    return TRUE;
}
