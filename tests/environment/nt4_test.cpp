// Windows NT 4: the machine work folder is the system folder, the users' folders lie beneath it,
// and the spooler keeps its drivers under Version-2.
#include <doctest/doctest.h>
#include <windows.h>

#include "import_patch.h"
#include "platform/environment.h"
#include "platform/path_names.h"
#include "platform/system_paths.h"
#include "settings/environment/registry_settings.h"
#include "settings/environment/settings_paths.h"
#include "settings/environment/work_folder_setup.h"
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

const ImportPatch windowsNt4(GetModuleHandleW(nullptr), "kernel32.dll", "GetVersionExW",
                             &test::ReportWindowsNt<4, 0>);

TEST_CASE("the machine work folder is the system folder and a user's lies beneath it") {
    REQUIRE(windowsNt4.active());
    TestPrinter printer;
    REQUIRE(printer.ready());
    FakeRegistry registry;
    CHECK_FALSE(IsWindows2000OrLater());
    const std::wstring system = GetSystemFolder();
    PrinterContext context = ContextOn(printer.handle());
    CHECK(GetMachineWorkFolder(context) == system);
    CHECK(GetMachineWorkFolderOfPrinter(printer.handle()) == system);
    CHECK(FindMachineWorkFolder(context) == GetDefaultMachineWorkFolder());
    CHECK(GetSettingsIniPath(context) == system + L"\\TK2ET170.ini");
    const std::wstring profile = GetUserProfileFolder();
    REQUIRE(!profile.empty());
    CHECK(GetCurrentUserWorkFolder() ==
          system + L"\\tovek\\_kelm\\" + std::wstring(GetFileNamePart(profile)));
    CHECK_FALSE(ApplyWorkFolderSecurity(context));
}

TEST_CASE("the spooler's driver values come from the Version-2 key") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    FakeRegistry registry;
    const std::wstring key = L"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\" +
                             std::wstring(kBuildEnvironment) + L"\\Drivers\\Version-";
    registry.SetText(key + L"3\\KELM NT4", L"Driver", L"NEW.DLL");
    const PrinterContext context = ContextOn(printer.handle());
    CHECK(ReadSpoolerDriverValue(L"KELM NT4", context).empty());
    registry.SetText(key + L"2\\KELM NT4", L"Driver", L"TK2EE100.DLL");
    registry.SetText(key + L"2\\KELM NT4", L"Help File", L"TK2EE130.HLP");
    CHECK(ReadSpoolerDriverValue(L"KELM NT4", context) == L"TK2EE100.DLL");
    CHECK(ReadSpoolerHelpFile(L"KELM NT4", context) == L"TK2EE130.HLP");
}

}  // namespace
}  // namespace kelm
