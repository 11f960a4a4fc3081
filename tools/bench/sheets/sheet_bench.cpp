// The bound of the document sheets: opening them through the property-sheet service, from INIT
// to the first page on screen and through DESTROY, takes at most twice a bare PropertySheetW of the
// same page templates whose pages do nothing.
//
//   kelm_sheet_bench
//
// Both sheets are closed with Cancel by a timer that the frame's activation starts, so that the
// first page has been painted when it fires. Prints a line for the measure and exits with 1 when
// the bound is missed or the measure cannot be made.
#include <windows.h>

#include <commctrl.h>
#include <compstui.h>
#include <prsht.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kelm/model.h"
#include "kelm/settings_buffer.h"
#include "report.h"
#include "test_printer.h"
#include "timing.h"
#include "ui2k/driver_interface.h"
#include "ui_library.h"

namespace kelm::bench {
namespace {

constexpr double kBound = 2.0;
constexpr wchar_t kLanguageLibrary[] = L"TK2EL1us.dll";
constexpr UINT kCloseDelayMs = 1;

using ServiceFunction = LONG(WINAPI*)(HWND, LONG(WINAPI*)(void*, LPARAM), LPARAM, DWORD*);

HWND gFrame = nullptr;
UINT_PTR gCloseTimer = 0;

void CALLBACK CloseSheet(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    gCloseTimer = 0;
    PostMessageW(gFrame, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
}

// The first window activated is the sheet's frame; once its first page has been painted, the
// timer presses Cancel.
LRESULT CALLBACK WatchActivation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && gCloseTimer == 0 && gFrame == nullptr) {
        gFrame = reinterpret_cast<HWND>(wParam);
        gCloseTimer = SetTimer(nullptr, 0, kCloseDelayMs, CloseSheet);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Runs `show` with the closing hook in place; true when a frame was shown and closed.
template <class Show>
bool ShowAndClose(Show show) {
    gFrame = nullptr;
    HHOOK hook = SetWindowsHookExW(WH_CBT, WatchActivation, nullptr, GetCurrentThreadId());
    show();
    UnhookWindowsHookEx(hook);
    return gFrame != nullptr;
}

INT_PTR CALLBACK TrivialPage(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The document-sheet pages of the model in table order.
std::vector<std::uint16_t> DocumentPageIds() {
    std::vector<std::uint16_t> ids;
    for (const PageRecord& page : GetModelDescriptor().pages)
        if ((page.kind & PageKind::DocumentSheet) != 0)
            ids.push_back(page.dialogId);
    return ids;
}

void Measure(test::TestPrinter& printer, Report& report) {
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    HMODULE service = LoadLibraryW((std::wstring(system) + L"\\compstui.dll").c_str());
    const auto common = service == nullptr ? nullptr
                                           : reinterpret_cast<ServiceFunction>(reinterpret_cast<void*>(
                                                 GetProcAddress(service, "CommonPropertySheetUIW")));
    auto* sheets = test::UiExport<test::DrvDocumentPropertySheetsFunction>("DrvDocumentPropertySheets");
    HMODULE language = LoadLibraryW(test::PackageFile(kLanguageLibrary).c_str());
    if (common == nullptr || sheets == nullptr || language == nullptr) {
        report.Fail("the property-sheet service, the sheets or the language library");
        return;
    }
    std::wstring name = printer.name();
    std::vector<std::uint8_t> output(kelm::kDevmodeSize);
    const auto ours = [&] {
        ui::DocumentPropertyHeader header{.cbSize = sizeof(header),
                                          .reserved = 0,
                                          .hPrinter = printer.handle(),
                                          .pszPrinterName = name.data(),
                                          .pdmIn = nullptr,
                                          .pdmOut = reinterpret_cast<DEVMODEW*>(output.data()),
                                          .cbOut = 0,
                                          .fMode = DM_IN_PROMPT | DM_OUT_BUFFER};
        DWORD result = 0;
        return ShowAndClose([&] { common(nullptr, sheets, reinterpret_cast<LPARAM>(&header), &result); });
    };
    std::vector<PROPSHEETPAGEW> pages;
    for (std::uint16_t id : DocumentPageIds()) {
        PROPSHEETPAGEW& page = pages.emplace_back();
        page.dwSize = sizeof(page);
        page.dwFlags = PSP_HASHELP;
        page.hInstance = language;
        page.pszTemplate = MAKEINTRESOURCEW(id);
        page.pfnDlgProc = TrivialPage;
    }
    const auto reference = [&] {
        PROPSHEETHEADERW header{};
        header.dwSize = sizeof(header);
        header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_PROPTITLE;
        header.hInstance = language;
        header.pszCaption = name.c_str();
        header.nPages = static_cast<UINT>(pages.size());
        header.ppsp = pages.data();
        return ShowAndClose([&] { PropertySheetW(&header); });
    };
    if (!ours() || !reference()) {
        report.Fail("the document sheets or the bare property sheet did not show");
        return;
    }
    const MedianSeconds time = TimeSideBySide(ours, reference);
    const double ratio = time.ours / time.reference;
    report.Add({"document sheets opened and closed", Milliseconds(time.ours),
                Milliseconds(time.reference) + " bare sheet", ratio, "<= 2", ratio <= kBound});
}

}  // namespace
}  // namespace kelm::bench

int main() {
    using namespace kelm;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    bench::Report report;
    test::TestPrinter printer(L"sheet bench", test::kSetUpPrinter);
    if (!printer.ready())
        report.Fail("no printer on the test driver");
    else
        bench::Measure(printer, report);
    report.Print();
    return report.AllMet() ? 0 : 1;
}
