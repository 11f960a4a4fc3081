// Process start-up and shut-down of the interface library for other programs.
//
// The image's entry point is the C runtime's start-up, which sets up static objects and
// thread-local storage and then hands every reason to DllMain with the same arguments.
#include <windows.h>

// Start-up is lazy: nothing is created at attach. Always TRUE.
extern "C" BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD /*reason*/, LPVOID /*reserved*/) {
    return TRUE;
}
