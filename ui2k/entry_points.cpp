// The exports of the user-interface library. Each passes its arguments unchanged to the routine
// that does the work and gives back its result; out of memory becomes the export's failure value
// through the driver's one export guard.
#include <windows.h>

#include "device_capabilities.h"
#include "devmode_conversion.h"
#include "document_events.h"
#include "document_properties.h"
#include "driver_interface.h"
#include "job_check.h"
#include "platform/entry_guard.h"
#include "platform/spooler_reads.h"
#include "printer_events.h"
#include "sheets/property_sheets.h"

namespace {

using kelm::Guarded;

// Kept apart from zero and the positive results, which carry answers of their own in the exports
// that use it.
constexpr LONG kLongFailure = -1;
constexpr int kDocumentEventFailure = -1;

}  // namespace

using namespace kelm::ui;

extern "C" LONG WINAPI DrvDocumentPropertySheets(void* sheetInfo, LPARAM parameter) {
    return Guarded(kLongFailure, [&] { return DocumentPropertySheets(sheetInfo, parameter); });
}

extern "C" LONG WINAPI DrvDevicePropertySheets(void* sheetInfo, LPARAM parameter) {
    return Guarded(kLongFailure, [&] { return DevicePropertySheets(sheetInfo, parameter); });
}

extern "C" BOOL WINAPI PrinterProperties(HWND owner, HANDLE printer) {
    return Guarded(BOOL{FALSE}, [&] { return ShowPrinterProperties(owner, printer); });
}

extern "C" LONG WINAPI DrvDocumentProperties(HWND owner, HANDLE printer, wchar_t* deviceName,
                                             DEVMODEW* output, DEVMODEW* input, DWORD mode) {
    // The answer may be a buffer size or the button that closed the dialog, both positive, so -1
    // can't be mistaken for either.
    return Guarded(kLongFailure,
                   [&] { return AnswerDocumentProperties(owner, printer, deviceName, output, input, mode); });
}

extern "C" LONG WINAPI DrvAdvancedDocumentProperties(HWND owner, HANDLE printer, wchar_t* deviceName,
                                                     DEVMODEW* output, DEVMODEW* input) {
    // Unlike DrvDocumentProperties, this export reports failure as 0, so the two failure values
    // must not be merged.
    return Guarded(
        LONG{0}, [&] { return AnswerAdvancedDocumentProperties(owner, printer, deviceName, output, input); });
}

extern "C" DWORD WINAPI DrvDeviceCapabilities(HANDLE printer, wchar_t* deviceName, WORD capability,
                                              void* output, DEVMODEW* devmode) {
    // An answer shows no window, so what the spooler says holds for the whole call.
    return Guarded(DWORD{GDI_ERROR}, [&] {
        // The scope needs a name: an unnamed temporary would end at its own semicolon, before the
        // answer is worked out. Inside the lambda it also ends when an exception leaves the call.
        const kelm::SpoolerReadScope reads;
        return AnswerDeviceCapabilities(printer, deviceName, capability, output, devmode);
    });
}

extern "C" BOOL WINAPI DevQueryPrintEx(DevQueryPrintInfo* info) {
    // FALSE is also QueryPrintJob's own refusal, so the caller can't tell running out of memory
    // from a job that was turned down.
    return Guarded(BOOL{FALSE}, [&] { return QueryPrintJob(info); });
}

extern "C" BOOL WINAPI DrvConvertDevMode(wchar_t* printerName, DEVMODEW* input, DEVMODEW* output, LONG* size,
                                         DWORD mode) {
    // The guard replaces only the return value; anything already written through `output` or
    // `size` stays written.
    return Guarded(BOOL{FALSE}, [&] { return ConvertDevmode(printerName, input, output, size, mode); });
}

// The unnamed parameters must stay in the signature: under WINAPI on 32-bit x86 the callee removes
// the arguments from the stack, so the list has to match the caller's. The failure value is -1
// because 0 means an unsupported event.
extern "C" int WINAPI DrvDocumentEvent(HANDLE printer, HDC dc, int event, ULONG /*inputSize*/,
                                       void* /*input*/, ULONG /*outputSize*/, void* /*output*/) {
    return Guarded(kDocumentEventFailure, [&] { return AnswerDocumentEvent(printer, dc, event); });
}

extern "C" BOOL WINAPI DrvPrinterEvent(wchar_t* printerName, int event, DWORD /*flags*/,
                                       LPARAM /*parameter*/) {
    // Only the name and the event reach the routine, so its answer can't depend on the flags or
    // the parameter.
    return Guarded(BOOL{FALSE}, [&] { return AnswerPrinterEvent(printerName, event); });
}

extern "C" BOOL WINAPI DrvUpgradePrinter(DWORD level, BYTE* info) {
    // The cast itself reads nothing. `level` tells which layout `info` has, so it travels along
    // and has to be checked before the record is read.
    return Guarded(BOOL{FALSE},
                   [&] { return UpgradePrinter(level, reinterpret_cast<const DriverUpgradeInfo1*>(info)); });
}
