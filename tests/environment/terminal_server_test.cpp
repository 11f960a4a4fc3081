// On a terminal server each user keeps the settings files in a work folder of their own, except
// in the conversion and printer-event entry points.
#include <doctest/doctest.h>
#include <windows.h>

#include "import_patch.h"
#include "platform/environment.h"
#include "settings/environment/settings_paths.h"
#include "settings/environment/work_folders.h"
#include "stand_ins.h"
#include "test_model.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm {
namespace {

using test::ContextOn;
using test::FakeRegistry;
using test::ImportPatch;
using test::TestPrinter;

// Windows XP on a terminal server, from before the first question of the process.
BOOL WINAPI SuiteIsTerminal(LPOSVERSIONINFOEXW info, DWORD type, DWORDLONG) {
    return type == VER_SUITENAME && info->wSuiteMask == VER_SUITE_TERMINAL;
}
const ImportPatch windowsXp(GetModuleHandleW(nullptr), "kernel32.dll", "GetVersionExW",
                            &test::ReportWindowsNt<5, 1>);
const ImportPatch terminalSuite(GetModuleHandleW(nullptr), "kernel32.dll", "VerifyVersionInfoW",
                                &SuiteIsTerminal);

HMODULE WINAPI NoLibrary(LPCWSTR) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

TEST_CASE("the settings ini is the user's, unless the context converts or handles a printer event") {
    REQUIRE(windowsXp.active());
    TestPrinter printer;
    REQUIRE(printer.ready());
    FakeRegistry registry;
    CHECK(IsTerminalServerCached(printer.handle()));
    const std::wstring user = GetCurrentUserWorkFolder();
    REQUIRE(!user.empty());
    const std::wstring machine = GetDefaultMachineWorkFolder();

    PrinterContext sheets = ContextOn(printer.handle(), OpenMode::PropertySheets);
    CHECK(GetSettingsIniPath(sheets) == user + L"\\TK2ET170.ini");
    CHECK(GetSettingsIniPath(sheets) == user + L"\\TK2ET170.ini");
    CHECK(MakeStoredSettingsFilePath(L"Draft.ini", sheets) == user + L"\\Draft.ksr");

    PrinterContext conversion =
        ContextOn(printer.handle(), OpenMode::PropertySheets | OpenMode::ConversionOrEvent);
    CHECK(GetSettingsIniPath(conversion) == machine + L"\\TK2ET170.ini");
    CHECK(MakeStoredSettingsFilePath(L"Draft.ini", conversion) == machine + L"\\Draft.ksr");

    PrinterContext fixed = ContextOn(printer.handle());
    fixed.model.settingsIniName = L"E:\\fixed\\TK2ET170.ini";
    CHECK(GetSettingsIniPath(fixed) == L"E:\\fixed\\TK2ET170.ini");
}

TEST_CASE("without a user profile the settings ini falls back to the machine folder, stored files do not") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    FakeRegistry registry;
    ImportPatch noUserEnv(GetModuleHandleW(nullptr), "kernel32.dll", "LoadLibraryW", &NoLibrary);
    REQUIRE(noUserEnv.active());
    CHECK(GetCurrentUserWorkFolder().empty());
    PrinterContext sheets = ContextOn(printer.handle());
    CHECK(GetSettingsIniPath(sheets) == GetDefaultMachineWorkFolder() + L"\\TK2ET170.ini");
    PrinterContext fresh = ContextOn(printer.handle());
    CHECK(MakeStoredSettingsFilePath(L"Draft.ini", fresh).empty());
}

}  // namespace
}  // namespace kelm
