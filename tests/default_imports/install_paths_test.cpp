// The expansion of the file entries of packages and install lists on Windows 2000 and later:
// each beginning in both modes, the limits, and the entries that a package may name.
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

constexpr std::size_t kPathLimit = 260;

TEST_CASE_FIXTURE(ImportFixture, "each beginning of an entry expands in both modes") {
    REQUIRE(driverFolder.active());
    REQUIRE(IsWindows2000OrLater());
    const std::wstring system = GetSystemFolder();
    const std::wstring windows = GetWindowsFolder();
    const std::wstring driverFiles = driver.path() + L"\\";
    const std::wstring root = system.substr(0, 3);  // "C:\"
    const std::wstring failed = L"<failed>";
    struct Case {
        std::wstring path;
        std::wstring installFile;
        std::wstring settingsFile;
    };
    const Case cases[] = {
        {L"D:\\kept\\a.ksd", L"D:\\kept\\a.ksd", L"D:\\kept\\a.ksd"},
        {L"%windir%\\a.ksd", windows + L"\\a.ksd", driverFiles + L"a.ksd"},
        {L"%WinDir%\\sub\\a.ksd", windows + L"\\sub\\a.ksd", driverFiles + L"sub\\a.ksd"},
        {L"%sysdir%\\a.ksd", system + L"\\a.ksd", work.path() + L"\\a.ksd"},
        {L"%SYSDIR%a.ksd", system + L"\\a.ksd", work.path() + L"\\a.ksd"},
        {L"..\\a.ksd", windows + L"\\a.ksd", windows + L"\\a.ksd"},
        {L"..\\..\\a.ksd", root + L"a.ksd", root + L"a.ksd"},
        {L"..\\..\\..\\a.ksd", failed, failed},  // above the root of the system folder's drive
        {L".\\a.ksd", system + L"\\a.ksd", driverFiles + L"a.ksd"},
        {L"a.ksd", system + L"\\a.ksd", driverFiles + L"a.ksd"},
        {L"sub\\a.ksd", system + L"\\sub\\a.ksd", driverFiles + L"sub\\a.ksd"},
        {L"", failed, failed},
        {std::wstring(kPathLimit - 4, L'x') + L".ksd", failed, failed},
        {std::wstring(kPathLimit - 5, L'x') + L".ksd", failed, failed},  // fits, but not behind a folder
    };
    for (const Case& c : cases) {
        CAPTURE(ToUtf8(c.path));
        const std::optional<std::wstring> installFile =
            ExpandInstallPath(c.path, ExpandMode::InstallFile, context);
        const std::optional<std::wstring> settingsFile =
            ExpandInstallPath(c.path, ExpandMode::SettingsFile, context);
        CHECK(installFile.value_or(failed) == c.installFile);
        CHECK(settingsFile.value_or(failed) == c.settingsFile);
        CHECK(ExpandInstallFilePath(c.path, context) == installFile);
    }
}

TEST_CASE_FIXTURE(ImportFixture, "a package may name only preset and quality files, with a short extension") {
    REQUIRE(driverFolder.active());
    const std::wstring driverFiles = driver.path() + L"\\";
    struct Case {
        const wchar_t* entry;
        bool settingsFile;  // ExpandSettingsFilePath takes it
        bool defaultFile;   // ExpandDefaultFileEntry takes it
    };
    const Case cases[] = {
        {L"office.ksd", true, true},      {L"draft.KSQ", true, true},     {L"office.kst", true, false},
        {L"TK2EE100.dll", true, false},   {L"..\\win.ini", true, false},  {L"office.ksdx", false, false},
        {L".ksd", false, false},          {L"office", false, false},      {L"office.ksd.exe", true, false},
        {L"%sysdir%\\a.ksq", true, true}, {L"C:\\boot.ini", true, false},
    };
    for (const Case& c : cases) {
        CAPTURE(ToUtf8(c.entry));
        CHECK(ExpandSettingsFilePath(c.entry, context).has_value() == c.settingsFile);
        CHECK(ExpandDefaultFileEntry(c.entry, context).has_value() == c.defaultFile);
    }
    CHECK(ExpandDefaultFileEntry(L"office.ksd", context) == driverFiles + L"office.ksd");
}

TEST_CASE_FIXTURE(ImportFixture, "a package path without a drive is taken from the driver folder") {
    REQUIRE(driverFolder.active());
    CHECK(MakeDriverFolderPath(L"office.ksb", context) == driver.path() + L"\\office.ksb");
    CHECK(MakeDriverFolderPath(L"sub\\office.ksb", context) == driver.path() + L"\\sub\\office.ksb");
    CHECK(MakeDriverFolderPath(L"D:\\office.ksb", context) == L"D:\\office.ksb");
    const std::wstring tooLong(kPathLimit, L'x');
    CHECK(MakeDriverFolderPath(tooLong, context) == tooLong);
}

}  // namespace
}  // namespace kelm::test
