// The spooler's entry points of the user-interface library. Each forwards to the routine that does
// the work; running out of memory there becomes the entry point's failure value.
#include <windows.h>

#include <new>

#include "device_capabilities.h"

extern "C" DWORD WINAPI DrvDeviceCapabilities(HANDLE printer, PWSTR deviceName, WORD capability, VOID* output,
                                              DEVMODEW* devmode) {
    try {
        return kelm::ui::AnswerDeviceCapabilities(printer, deviceName, capability, output, devmode);
    } catch (const std::bad_alloc&) {
        return GDI_ERROR;
    }
}
