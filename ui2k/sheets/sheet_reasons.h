// What the document and the device sheet functions share: the service's record, the context it
// carries from INIT to DESTROY, and the answers to the reasons that need no settings.
#pragma once

#include <windows.h>

#include <compstui.h>

#include <memory>

#include "kelm/printer_context.h"
#include "sheets/sheet_fields.h"

namespace kelm::ui {

inline constexpr LONG kSheetDone = 1;
inline constexpr LONG kSheetFailed = -1;

// The context that INIT stored in the service's record; null before INIT or after DESTROY.
PrinterContext* SheetContextOf(const PROPSHEETUI_INFO& info);
// Hands the context to the service's record until DESTROY.
void KeepSheetContext(PROPSHEETUI_INFO& info, std::unique_ptr<PrinterContext> context);
// Takes the context back from the record, for DESTROY to close.
std::unique_ptr<PrinterContext> TakeSheetContext(PROPSHEETUI_INFO& info);

// The sheet fields that every sheet fills at INIT, of the service's record.
void TakeServiceFields(SheetFields& sheet, const PROPSHEETUI_INFO& info, SheetKind kind);

// Sets the record's Result, and, for a result of 1, tells the service that the settings changed.
void SetSheetResult(PROPSHEETUI_INFO& info, const SheetFields& sheet, bool changed);

// Tells the service the sheet's result is 1 (the settings changed); nothing without a service.
void ReportSheetChanged(const SheetFields& sheet);
// Asks the spooler to publish the printer's changed settings in the directory; its answer does
// not matter.
void UpdatePublishedPrinter(HANDLE printer);

// GET_INFO_HEADER (`parameter` the header to fill), SET_RESULT (`parameter` the result record),
// GET_ICON and the reasons the sheets do not know. The sheet's title is `printerName`, or the
// context's printer name when the caller gave none.
LONG AnswerOtherReason(PROPSHEETUI_INFO& info, LPARAM parameter, PrinterContext& context,
                       const wchar_t* printerName);

}  // namespace kelm::ui
