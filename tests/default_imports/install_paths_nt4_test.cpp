// Before Windows 2000 a package's entries expand to the system folders in both modes.
#include <doctest/doctest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "import_fixture.h"
#include "platform/environment.h"
#include "platform/system_paths.h"
#include "settings/provisioning/default_imports.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

const ImportPatch windowsNt4(GetModuleHandleW(nullptr), "kernel32.dll", "GetVersionExW",
                             &ReportWindowsNt<4, 0>);

TEST_CASE_FIXTURE(ImportFixture, "settings-file entries expand as install-file entries do") {
    REQUIRE(windowsNt4.active());
    REQUIRE(driverFolder.active());
    CHECK_FALSE(IsWindows2000OrLater());
    const std::wstring system = GetSystemFolder();
    const std::wstring windows = GetWindowsFolder();
    struct Case {
        const wchar_t* path;
        std::wstring expanded;
    };
    const Case cases[] = {
        {L"%windir%\\a.ksd", windows + L"\\a.ksd"}, {L"%sysdir%\\a.ksd", system + L"\\a.ksd"},
        {L".\\a.ksd", system + L"\\a.ksd"},         {L"a.ksd", system + L"\\a.ksd"},
        {L"..\\a.ksd", windows + L"\\a.ksd"},       {L"D:\\a.ksd", L"D:\\a.ksd"},
    };
    for (const Case& c : cases) {
        CAPTURE(ToUtf8(c.path));
        CHECK(ExpandInstallPath(c.path, ExpandMode::SettingsFile, context).value_or(L"<failed>") ==
              c.expanded);
        CHECK(ExpandInstallPath(c.path, ExpandMode::InstallFile, context).value_or(L"<failed>") ==
              c.expanded);
        CHECK(ExpandDefaultFileEntry(c.path, context).value_or(L"<failed>") == c.expanded);
    }
}

}  // namespace
}  // namespace kelm::test
