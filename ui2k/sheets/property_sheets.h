// The document and device property sheets, shown by the system's common property-sheet service.
#pragma once

#include <windows.h>

#include <cstdint>

#include "kelm/printer_context.h"

namespace kelm::ui {

// The sheet functions the service calls with a PROPSHEETUI_INFO: 1 done, -1 failure or GET_ICON.
// DrvDocumentPropertySheets without sheet information is the merge without a sheet.
LONG DocumentPropertySheets(void* sheetInfo, LPARAM parameter);
LONG DevicePropertySheets(void* sheetInfo, LPARAM parameter);
// PrinterProperties: the device sheets; FALSE when the service cannot be loaded.
BOOL ShowPrinterProperties(HWND owner, HANDLE printer);

// The sheet functions in the form the service calls them, each with the export guard: running out
// of memory answers -1.
LONG WINAPI DocumentSheetFunction(void* sheetInfo, LPARAM parameter);
LONG WINAPI DeviceSheetFunction(void* sheetInfo, LPARAM parameter);

// Adds a page for each page row of the kinds in `kindMask` that the rules do not hide; the number
// of pages the service took.
int AddPropertyPages(PrinterContext& context, std::uint32_t kindMask);

using SheetFunction = LONG(WINAPI*)(void* sheetInfo, LPARAM parameter);
// The service's own answer, or -1 when it cannot be loaded; `result` is left as it was then. The
// service is loaded from the system folder for the call and freed after it.
LONG CallCommonPropertySheetUI(HWND owner, SheetFunction function, LPARAM parameter, DWORD* result);

}  // namespace kelm::ui
