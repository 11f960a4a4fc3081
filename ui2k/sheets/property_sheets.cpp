/*
 * Connects the driver's sheets to the system's common property-sheet service. The service is
 * loaded for one call and calls back through the guarded sheet functions, which forward to the
 * device or document procedure. During INIT that procedure has its pages built from the context's
 * page table and handed over through the service's callback. Each page carries the context's
 * address, so the context must outlive the pages.
 */
#include "sheets/property_sheets.h"

#include <commctrl.h>
#include <prsht.h>

#include <compstui.h>

#include <string>

#include "engine/page_procedures.h"
#include "engine/sheet_work.h"
#include "model/rules/rule_queries.h"
#include "platform/entry_guard.h"
#include "platform/handles.h"
#include "settings/resources/resource_libraries.h"
#include "sheets/sheet_reasons.h"

namespace kelm::ui {
namespace {

constexpr wchar_t kServiceLibrary[] = L"compstui.dll";
constexpr char kServiceEntry[] = "CommonPropertySheetUIW";
// Negative like the service's own failures, so a caller needs only one test for below zero.
constexpr LONG kServiceMissing = -1;

using ServiceFunction = LONG(WINAPI*)(HWND owner, SheetFunction function, LPARAM parameter, DWORD* result);

// The service's library in the system folder; a library of that name elsewhere on the search
// path is never taken.
std::wstring ServiceLibraryPath() {
    std::wstring path(MAX_PATH, L'\0');
    const UINT length = GetSystemDirectoryW(path.data(), static_cast<UINT>(path.size()));
    // GetSystemDirectoryW answers 0 on failure and the size it needs when the buffer is too short.
    // With 260 characters, an answer of 260 or more therefore means that nothing usable was
    // written.
    if (length == 0 || length >= path.size())
        return {};
    path.resize(length);
    // Only a root folder comes back with its backslash, so one is added for the usual path and
    // never doubled.
    if (path.back() != L'\\')
        path += L'\\';
    return path + kServiceLibrary;
}

struct LibraryRelease {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using OwnedLibrary = std::unique_ptr<std::remove_pointer_t<HMODULE>, LibraryRelease>;

// One page of the sheet from its dialog template in the language resource library; null when the
// template cannot be had.
HPROPSHEETPAGE CreatePage(PrinterContext& context, const PageRecord& record, HMODULE languageLibrary) {
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof(page);
    page.dwFlags = PSP_HASHELP;
    page.hInstance = languageLibrary;
    page.pszTemplate = MAKEINTRESOURCEW(record.dialogId);
    page.pfnDlgProc = SheetPageDialogProc;
    // The dialog procedure gets the context from here; the page borrows it and does not own it.
    page.lParam = reinterpret_cast<LPARAM>(&context);
    return CreatePropertySheetPageW(&page);
}

}  // namespace

LONG WINAPI DocumentSheetFunction(void* sheetInfo, LPARAM parameter) {
    return Guarded(LONG{-1}, [&] { return DocumentPropertySheets(sheetInfo, parameter); });
}

LONG WINAPI DeviceSheetFunction(void* sheetInfo, LPARAM parameter) {
    return Guarded(LONG{-1}, [&] { return DevicePropertySheets(sheetInfo, parameter); });
}

int AddPropertyPages(PrinterContext& context, std::uint32_t kindMask) {
    if (context.tables == nullptr)
        return 0;
    SheetWork& work = Sheet(context);
    const SheetFields& sheet = work.sheet;
    if (sheet.callback == nullptr || sheet.handle == nullptr)
        return 0;
    // Cleared before a page exists, so the close commits only what is accepted in this sheet.
    work.engine.accepted = false;
    HMODULE languageLibrary = GetLanguageResourceLibrary(context);
    int added = 0;
    for (const PageRecord& record : context.tables->pages) {
        // The kinds are bits: one bit shared with kindMask is enough for the row to be considered.
        if ((record.kind & kindMask) == 0 || IsOptionHiddenBySymbol(context, record.symbol))
            continue;
        HPROPSHEETPAGE page = CreatePage(context, record, languageLibrary);
        if (page == nullptr)
            continue;
        // A page the service takes belongs to the service. A refused one is still ours and would
        // leak if not destroyed here.
        if (sheet.callback(sheet.handle, CPSFUNC_ADD_HPROPSHEETPAGE, reinterpret_cast<LPARAM>(page), 0) != 0)
            ++added;
        else
            DestroyPropertySheetPage(page);
    }
    return added;
}

LONG CallCommonPropertySheetUI(HWND owner, SheetFunction function, LPARAM parameter, DWORD* result) {
    const std::wstring path = ServiceLibraryPath();
    if (path.empty())
        return kServiceMissing;
    // Stays loaded until this function returns, which is after the service has finished running
    // its code.
    const OwnedLibrary library(LoadLibraryW(path.c_str()));
    if (!library)
        return kServiceMissing;
    const auto service = reinterpret_cast<ServiceFunction>(
        reinterpret_cast<void*>(GetProcAddress(library.get(), kServiceEntry)));
    if (service == nullptr)
        return kServiceMissing;
    return service(owner, function, parameter, result);
}

}  // namespace kelm::ui
