// The exports of the user-interface library. Each passes its arguments unchanged to the routine
// that does the work and gives back its result; out of memory becomes the export's failure value
// through the driver's one export guard.
#include <windows.h>

#include "device_capabilities.h"
#include "document_properties.h"
#include "driver_interface.h"
#include "job_check.h"
#include "platform/entry_guard.h"

namespace {

using kelm::Guarded;

constexpr LONG kLongFailure = -1;

}  // namespace

using namespace kelm::ui;

extern "C" LONG WINAPI DrvDocumentPropertySheets(void* sheetInfo, LPARAM parameter) {
    return Guarded(kLongFailure, [&] { return DocumentPropertySheets(sheetInfo, parameter); });
}

extern "C" LONG WINAPI DrvDocumentProperties(HWND owner, HANDLE printer, wchar_t* deviceName,
                                             DEVMODEW* output, DEVMODEW* input, DWORD mode) {
    return Guarded(kLongFailure,
                   [&] { return AnswerDocumentProperties(owner, printer, deviceName, output, input, mode); });
}

extern "C" LONG WINAPI DrvAdvancedDocumentProperties(HWND owner, HANDLE printer, wchar_t* deviceName,
                                                     DEVMODEW* output, DEVMODEW* input) {
    return Guarded(
        LONG{0}, [&] { return AnswerAdvancedDocumentProperties(owner, printer, deviceName, output, input); });
}

extern "C" DWORD WINAPI DrvDeviceCapabilities(HANDLE printer, wchar_t* deviceName, WORD capability,
                                              void* output, DEVMODEW* devmode) {
    return Guarded(DWORD{GDI_ERROR}, [&] {
        return AnswerDeviceCapabilities(printer, deviceName, capability, output, devmode);
    });
}

extern "C" BOOL WINAPI DevQueryPrintEx(DevQueryPrintInfo* info) {
    return Guarded(BOOL{FALSE}, [&] { return QueryPrintJob(info); });
}
