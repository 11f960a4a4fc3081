// The bound of the document sheets: opening them through the property-sheet service, from INIT
// to the first page on screen, and their DESTROY take at most twice the opening of a bare
// PropertySheetW of the same page templates whose pages do nothing.
//
//   kelm_sheet_bench
//
// A sheet counts as open when a timer that the frame's activation starts fires: timers come after
// the pending paints, so the first page has been painted. The timer presses Cancel. The system's
// own tear-down of the frame after that (about 2 s under Wine without a window manager, the same
// for both sheets) is not counted; the sheets' DESTROY is, timed around the sheet function. Prints
// a line for the measure and exits with 1 when the bound is missed or the measure cannot be made.
#include <windows.h>

#include <commctrl.h>
#include <compstui.h>
#include <prsht.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "kelm/model.h"
#include "kelm/settings_buffer.h"
#include "report.h"
#include "test_printer.h"
#include "ui2k/driver_interface.h"
#include "ui_library.h"

namespace kelm::bench {
namespace {

constexpr double kBound = 2.0;
constexpr wchar_t kLanguageLibrary[] = L"TK2EL1us.dll";
constexpr UINT kCloseDelayMs = 1;
constexpr int kRuns = 7;

using Clock = std::chrono::steady_clock;

using ServiceFunction = LONG(WINAPI*)(HWND, LONG(WINAPI*)(void*, LPARAM), LPARAM, DWORD*);

HWND gFrame = nullptr;
UINT_PTR gCloseTimer = 0;
Clock::time_point gShown;
test::DrvDocumentPropertySheetsFunction* gSheets = nullptr;
double gDestroySeconds = 0;
double gInitSeconds = 0;

void CALLBACK CloseSheet(HWND, UINT, UINT_PTR timer, DWORD) {
    gShown = Clock::now();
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

// The library's sheet function with its INIT and DESTROY timed.
LONG WINAPI TimedSheets(void* sheetInfo, LPARAM parameter) {
    const WORD reason = sheetInfo != nullptr ? static_cast<PROPSHEETUI_INFO*>(sheetInfo)->Reason : 0;
    const Clock::time_point start = Clock::now();
    const LONG answer = gSheets(sheetInfo, parameter);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (reason == PROPSHEETUI_REASON_DESTROY)
        gDestroySeconds += seconds;
    else if (reason == PROPSHEETUI_REASON_INIT)
        gInitSeconds += seconds;
    return answer;
}

// Runs `show` with the closing hook in place: the seconds from the start until the sheet was on
// screen, plus those of a DESTROY; a negative answer when no frame was shown.
template <class Show>
double ShowAndClose(Show show) {
    gFrame = nullptr;
    gDestroySeconds = 0;
    gInitSeconds = 0;
    HHOOK hook = SetWindowsHookExW(WH_CBT, WatchActivation, nullptr, GetCurrentThreadId());
    const Clock::time_point start = Clock::now();
    show();
    UnhookWindowsHookEx(hook);
    if (gFrame == nullptr)
        return -1;
    return std::chrono::duration<double>(gShown - start).count() + gDestroySeconds;
}

double Median(std::vector<double> seconds) {
    std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
    return seconds[seconds.size() / 2];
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
    gSheets = test::UiExport<test::DrvDocumentPropertySheetsFunction>("DrvDocumentPropertySheets");
    HMODULE language = LoadLibraryW(test::PackageFile(kLanguageLibrary).c_str());
    if (common == nullptr || gSheets == nullptr || language == nullptr) {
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
        return ShowAndClose(
            [&] { common(nullptr, TimedSheets, reinterpret_cast<LPARAM>(&header), &result); });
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
    // The first run of each warms what is loaded once.
    if (ours() < 0 || reference() < 0) {
        report.Fail("the document sheets or the bare property sheet did not show");
        return;
    }
    std::vector<double> oursSeconds;
    std::vector<double> referenceSeconds;
    std::vector<double> initSeconds;
    std::vector<double> destroySeconds;
    for (int run = 0; run < kRuns; ++run) {
        oursSeconds.push_back(ours());
        initSeconds.push_back(gInitSeconds);
        destroySeconds.push_back(gDestroySeconds);
        referenceSeconds.push_back(reference());
    }
    const double oursMedian = Median(oursSeconds);
    const double referenceMedian = Median(referenceSeconds);
    const double ratio = oursMedian / referenceMedian;
    report.Add({"document sheets opened and destroyed", Milliseconds(oursMedian),
                Milliseconds(referenceMedian) + " bare sheet", ratio, "<= 2", ratio <= kBound});
    // Where the time goes: the context's opening and the pages' creation at INIT, and the commit
    // or discard at DESTROY; the rest is the pages' dialogs and their first refresh.
    report.Add({"  of which INIT", Milliseconds(Median(initSeconds)), "", std::nullopt, "", true});
    report.Add({"  of which DESTROY", Milliseconds(Median(destroySeconds)), "", std::nullopt, "", true});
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
