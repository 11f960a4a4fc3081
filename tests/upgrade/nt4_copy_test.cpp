// Windows NT 4 on a terminal server: a user's first copy of the machine's settings goes to the
// user's folder beneath the system folder, which is made step by step.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>

#include "import_patch.h"
#include "platform/environment.h"
#include "platform/path_names.h"
#include "platform/system_paths.h"
#include "settings/setup/user_upgrade.h"
#include "test_files.h"
#include "upgrade_fixture.h"

namespace kelm::test {
namespace {

BOOL WINAPI SuiteIsTerminal(LPOSVERSIONINFOEXW info, DWORD type, DWORDLONG) {
    return type == VER_SUITENAME && info->wSuiteMask == VER_SUITE_TERMINAL;
}
const ImportPatch windowsNt4(GetModuleHandleW(nullptr), "kernel32.dll", "GetVersionExW",
                             &ReportWindowsNt<4, 0>);
const ImportPatch terminalSuite(GetModuleHandleW(nullptr), "kernel32.dll", "VerifyVersionInfoW",
                                &SuiteIsTerminal);

TEST_CASE("before Windows 2000 the first copy goes to the user's folder beneath the system folder") {
    REQUIRE(windowsNt4.active());
    UpgradePrinter printer;
    REQUIRE(IsTerminalServerCached(printer.handle()));
    const std::wstring system = GetSystemFolder();
    const std::wstring machineIni = system + L"\\" + kSettingsIniName;
    const std::wstring userFolder =
        system + L"\\tovek\\_kelm\\" + std::wstring(GetFileNamePart(printer.profileFolder));
    const std::wstring preset = printer.root.File(L"Nt4.ksd");
    WriteText(preset, "[Drv]\r\n");
    printer.Write(machineIni, L"Count", L"1");
    printer.Write(machineIni, L"PresetList0", preset.c_str());

    CHECK(CopyMachineListsToUser(printer.handle()));
    CHECK(printer.Read(userFolder + L"\\" + kSettingsIniName, L"PresetList0") == userFolder + L"\\Nt4.ksd");
    CHECK(ReadText(userFolder + L"\\Nt4.ksd") == "[Drv]\r\n");

    printer.Write(machineIni, nullptr, nullptr);
    CHECK(RemoveTree(userFolder));
}

}  // namespace
}  // namespace kelm::test
