/*
 * Carries a printer context through the property-sheet service's callbacks and answers the
 * callbacks that need no settings. The context travels as a raw pointer in the record's UserData:
 * KeepSheetContext gives up ownership, SheetContextOf only borrows, and TakeSheetContext restores
 * ownership. TakeServiceFields must run before ReportSheetChanged can reach the service, because
 * it copies the callback and handle used there.
 */
#include "sheets/sheet_reasons.h"

#include <winspool.h>

#include "library_module.h"
#include "platform/spooler.h"
#include "settings/context/context_open.h"
#include "settings/environment/names.h"

namespace kelm::ui {
namespace {

// An icon of the service's own set, which it finds without the library's instance.
constexpr ULONG_PTR kSheetIconId = 64082;
// PSUIHDRF_PROPTITLE lets the service add its own "Properties" wording, so pTitle needs only the
// printer name.
constexpr WORD kInfoHeaderFlags = PSUIHDRF_NOAPPLYNOW | PSUIHDRF_PROPTITLE;
constexpr LPARAM kSheetChanged = 1;
constexpr DWORD kPublishedPrinterLevel = 7;

void FillInfoHeader(PROPSHEETUI_INFO_HEADER& header, PrinterContext& context, const wchar_t* printerName) {
    header.Flags = kInfoHeaderFlags;
    header.pTitle =
        const_cast<wchar_t*>(printerName != nullptr ? printerName : GetPrinterName(context).c_str());
    header.hInst = LibraryModule();
    header.IconID = kSheetIconId;
}

}  // namespace

PrinterContext* SheetContextOf(const PROPSHEETUI_INFO& info) {
    return reinterpret_cast<PrinterContext*>(info.UserData);
}

void KeepSheetContext(PROPSHEETUI_INFO& info, std::unique_ptr<PrinterContext> context) {
    info.UserData = reinterpret_cast<ULONG_PTR>(context.release());
}

// Clearing UserData keeps a second take from deleting the context twice: it gets null instead.
std::unique_ptr<PrinterContext> TakeSheetContext(PROPSHEETUI_INFO& info) {
    std::unique_ptr<PrinterContext> context(SheetContextOf(info));
    info.UserData = 0;
    return context;
}

// Fields taken from the caller, such as callerMode and mayChange, stay untouched here.
void TakeServiceFields(SheetFields& sheet, const PROPSHEETUI_INFO& info, SheetKind kind) {
    sheet.callback = info.pfnComPropSheet;
    sheet.handle = info.hComPropSheet;
    sheet.appliedNow = false;
    sheet.kind = kind;
}

void ReportSheetChanged(const SheetFields& sheet) {
    if (sheet.callback != nullptr)
        sheet.callback(sheet.handle, CPSFUNC_SET_RESULT, 0, kSheetChanged);
}

void UpdatePublishedPrinter(HANDLE printer) {
    PRINTER_INFO_7W published{.pszObjectGUID = nullptr, .dwAction = DSPRINT_UPDATE};
    ForgetSpoolerReads();
    SetPrinterW(printer, kPublishedPrinterLevel, reinterpret_cast<BYTE*>(&published), 0);
}

// With `changed` false only the record is set to 0; the service's callback is not called.
void SetSheetResult(PROPSHEETUI_INFO& info, const SheetFields& sheet, bool changed) {
    info.Result = changed ? 1 : 0;
    if (changed)
        ReportSheetChanged(sheet);
}

LONG AnswerOtherReason(PROPSHEETUI_INFO& info, LPARAM parameter, PrinterContext& context,
                       const wchar_t* printerName) {
    switch (info.Reason) {
        case PROPSHEETUI_REASON_GET_INFO_HEADER:
            if (parameter != 0)
                FillInfoHeader(*reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(parameter), context, printerName);
            return kSheetDone;
        // Copies the reported result into this record, so a reported 1 gives Result 1; with a zero
        // parameter, Result keeps its earlier value.
        case PROPSHEETUI_REASON_SET_RESULT:
            if (parameter != 0)
                info.Result =
                    static_cast<ULONG_PTR>(reinterpret_cast<const SETRESULT_INFO*>(parameter)->Result);
            return kSheetDone;
        case PROPSHEETUI_REASON_GET_ICON:
            return kSheetFailed;
        default:
            return kSheetDone;
    }
}

}  // namespace kelm::ui
