// The package's user-interface library made to see Windows XP on a terminal server, from before
// its first question: the library keeps both answers for the process, so a program that needs
// them holds one of these at namespace scope.
#pragma once

#include <windows.h>

#include "import_patch.h"
#include "ui_library.h"

namespace kelm::test {

inline BOOL WINAPI ReportWindowsXpVersion(LPOSVERSIONINFOW info) {
    info->dwMajorVersion = 5;
    info->dwMinorVersion = 1;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    return TRUE;
}

// Only the terminal suite is asked, and it is there.
inline BOOL WINAPI ReportTerminalSuite(LPOSVERSIONINFOEXW info, DWORD type, DWORDLONG) {
    return type == VER_SUITENAME && info->wSuiteMask == VER_SUITE_TERMINAL;
}

struct UiLibraryOnTerminalServerXp {
    ImportPatch windowsXp{UiLibrary(), "kernel32.dll", "GetVersionExW", &ReportWindowsXpVersion};
    ImportPatch terminalSuite{UiLibrary(), "kernel32.dll", "VerifyVersionInfoW", &ReportTerminalSuite};

    bool active() const { return windowsXp.active() && terminalSuite.active(); }
};

}  // namespace kelm::test
