// A program that is not ours reaches the document sheets: Wine's notepad, its Print dialog on a
// printer of the test driver, and that dialog's Properties button.
#include <windows.h>

#include <commctrl.h>
#include <dlgs.h>
#include <doctest/doctest.h>
#include <prsht.h>

#include <functional>
#include <string>
#include <vector>

#include "test_printer.h"

namespace kelm::test {
namespace {

// Together with the poll interval this allows 200 looks, so a window that never comes ends the
// wait after about 20 seconds.
constexpr DWORD kWaitMs = 20000;
constexpr DWORD kPollMs = 100;
// notepad's File > Print command
constexpr WPARAM kNotepadPrint = 0x104;
constexpr int kLandscapeRadio = 2027;

struct Windows {
    DWORD process = 0;
    std::vector<HWND> found;
};

// Hidden windows are passed over, and TRUE is answered for each window so that the enumeration
// goes on to the last one.
BOOL CALLBACK CollectWindow(HWND window, LPARAM parameter) {
    auto& windows = *reinterpret_cast<Windows*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == windows.process && IsWindowVisible(window))
        windows.found.push_back(window);
    return TRUE;
}

std::vector<HWND> TopWindowsOf(DWORD process) {
    // EnumWindows returns only after its last callback, so the record can live on the stack and
    // travel as the LPARAM.
    Windows windows{.process = process, .found = {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows.found;
}

std::wstring TitleOf(HWND window) {
    wchar_t title[256]{};
    GetWindowTextW(window, title, 256);
    return title;
}

// The first visible top-level window of the process that `wanted` accepts, waited for.
HWND WaitForWindow(DWORD process, const std::function<bool(HWND)>& wanted) {
    for (DWORD waited = 0; waited < kWaitMs; waited += kPollMs) {
        for (HWND window : TopWindowsOf(process))
            if (wanted(window))
                return window;
        Sleep(kPollMs);
    }
    for (HWND window : TopWindowsOf(process))
        MESSAGE("window: " << std::string(TitleOf(window).begin(), TitleOf(window).end()));
    // Null means that the time ran out; the callers check for it before they use the handle.
    return nullptr;
}

// Owns the started process. The destructor also runs when a REQUIRE throws, so a failed test
// leaves no notepad behind.
class Notepad {
public:
    Notepad() {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        // CreateProcessW may write into its command line, so it gets a writable string and not a
        // literal.
        std::wstring command = L"notepad.exe";
        started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &process_);
    }
    ~Notepad() {
        if (!started_)
            return;
        // A wait of zero only asks whether the process has already ended; one that still runs is
        // terminated.
        if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0)
            TerminateProcess(process_.hProcess, 0);
        // Termination is asynchronous, so its end is waited for before the handles are closed.
        WaitForSingleObject(process_.hProcess, kWaitMs);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    bool started() const { return started_ != FALSE; }
    DWORD id() const { return process_.dwProcessId; }

private:
    PROCESS_INFORMATION process_{};
    BOOL started_ = FALSE;
};

}  // namespace

TEST_CASE("Wine's notepad reaches the document sheets through its Print dialog's Properties") {
    const TestPrinter printer(L"notepad", kSetUpPrinter);
    REQUIRE(printer.ready());
    // Declared after the printer and so destroyed before it: notepad is gone when the printer's
    // destructor runs.
    Notepad notepad;
    REQUIRE(notepad.started());
    HWND main = WaitForWindow(notepad.id(), [](HWND window) {
        wchar_t name[64]{};
        GetClassNameW(window, name, 64);
        return std::wstring(name) == L"Notepad";
    });
    REQUIRE(main != nullptr);

    // Posted, because the Print dialog is modal: a sent command would not return until the dialog
    // closed.
    PostMessageW(main, WM_COMMAND, kNotepadPrint, 0);
    HWND print = WaitForWindow(
        notepad.id(), [&](HWND window) { return window != main && GetDlgItem(window, cmb4) != nullptr; });
    REQUIRE(print != nullptr);
    HWND printers = GetDlgItem(print, cmb4);
    // The index -1 starts the search at the top of the list, and only a whole name matches, so a
    // printer whose name merely begins alike is not chosen.
    const LRESULT index = SendMessageW(printers, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(printer.name().c_str()));
    REQUIRE(index != CB_ERR);
    SendMessageW(printers, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL does not notify the parent, so the dialog is told of the new choice by hand.
    // Without this it would not learn that another printer is selected.
    SendMessageW(print, WM_COMMAND, MAKEWPARAM(cmb4, CBN_SELCHANGE), reinterpret_cast<LPARAM>(printers));
    // Posted for the same reason as the Print command: the Properties button opens another modal
    // window.
    PostMessageW(print, WM_COMMAND, MAKEWPARAM(psh2, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(print, psh2)));

    HWND sheet = WaitForWindow(notepad.id(), [&](HWND window) { return window != main && window != print; });
    REQUIRE(sheet != nullptr);
    // Wine's DocumentPropertiesW puts the driver's sheets under a frame of its own, titled
    // "Options"; the frame's first page is the basic page.
    HWND tabs = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETTABCONTROL, 0, 0));
    REQUIRE(tabs != nullptr);
    // The sheet lives in notepad's process. These messages carry only numbers and window handles,
    // no pointers, so they work from here.
    CHECK(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0) >= 1);
    HWND page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    REQUIRE(page != nullptr);
    CHECK(GetDlgItem(page, kLandscapeRadio) != nullptr);
    PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    CHECK(WaitForWindow(notepad.id(), [&](HWND window) { return window == print; }) == print);
    // The dialog is cancelled before the main window is asked to close; the destructor ends
    // notepad if it still runs after that.
    PostMessageW(print, WM_COMMAND, IDCANCEL, 0);
    PostMessageW(main, WM_CLOSE, 0, 0);
}

}  // namespace kelm::test
