// The spool and work folders of a provisioning section: what each value writes, and that every
// key is consumed with the file's last-write time kept.
#include <doctest/doctest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/system_paths.h"
#include "settings/environment/work_folder_setup.h"
#include "settings/environment/work_folders.h"
#include "settings/setup/printer_setup.h"
#include "setup_fixture.h"
#include "test_files.h"
#include "test_model.h"

namespace kelm::test {
namespace {

constexpr wchar_t kSection[] = L"Office [2nd floor]";

struct ProvisioningFixture : SetupFixture {
    TestFolder place{L"provisioned"};
    std::wstring ini = place.File(L"KELM.ini");

    void Section(const wchar_t* key, const std::optional<std::wstring>& value) {
        if (value)
            Write(ini, kSection, key, *value);
    }
    void Date() { SetWriteTime(ini, kOldTime); }
    void CheckConsumed(std::initializer_list<const wchar_t*> keys) {
        for (const wchar_t* key : keys) {
            CAPTURE(std::wstring(key));
            CHECK(Read(ini, kSection, key) == kAbsent);
        }
        CHECK(WriteTimeOf(ini) == kOldTime);
    }
    std::optional<std::wstring> Registry(const wchar_t* name) const {
        return registry.GetText(kDriverKey, name);
    }
};

struct SpoolCase {
    const char* what;
    std::optional<std::wstring> folder;
    std::optional<std::wstring> forAll;
    std::optional<std::wstring> registry;  // the machine-wide "SpoolDirectory"; nothing: not written
    std::optional<std::wstring> printerData;
};

TEST_CASE(
    "a provisioned spool folder goes machine-wide with ON, else to the printer, and its keys are consumed") {
    TestFolder spool{L"spool"};
    const std::wstring existing = spool.path();
    const std::wstring viaDrive = L"%SystemDrive%" + existing.substr(2);
    const std::wstring missing = spool.File(L"none");
    const std::vector<SpoolCase> cases{
        {"existing, ON", existing, L"ON", existing, std::nullopt},
        {"existing, no switch", existing, std::nullopt, std::nullopt, existing},
        {"existing, OFF", existing, L"OFF", std::nullopt, existing},
        {"system drive, on", viaDrive, L"on", existing, std::nullopt},
        {"missing folder", missing, L"ON", std::nullopt, std::nullopt},
        {"empty, ON", L"", L"ON", L"", std::nullopt},
        {"empty, no switch", L"", std::nullopt, std::nullopt, std::nullopt},
        {"no folder key", std::nullopt, L"ON", std::nullopt, std::nullopt},
    };
    for (const SpoolCase& test : cases) {
        CAPTURE(test.what);
        ProvisioningFixture f;
        f.Write(f.ini, kSection, L"Other", L"kept");
        f.Section(L"SpoolDirectory", test.folder);
        f.Section(L"SpoolDirectoryAll", test.forAll);
        f.Date();
        PrinterContext context = ContextOn(f.printer.handle());
        ProvisionSpoolFolder(f.ini, kSection, context);
        CHECK(f.Registry(kSpoolFolderValue) == test.registry);
        CHECK(f.DataText(L"SpoolDirectory") == test.printerData);
        if (test.printerData)  // the text with its terminator
            CHECK(f.Data(L"SpoolDirectory")->size() == (test.printerData->size() + 1) * sizeof(wchar_t));
        f.CheckConsumed({L"SpoolDirectory", L"SpoolDirectoryAll"});
        CHECK(f.Read(f.ini, kSection, L"Other") == L"kept");
    }
}

struct WorkCase {
    const char* what;
    std::wstring folder;
    std::optional<std::wstring> registry;  // "_KELMDirectory"; nothing: not written
};

TEST_CASE("a provisioned work folder that exists gets _kelm, also at a drive's root or after a backslash") {
    TestFolder base{L"workbase"};
    const std::wstring windows = GetWindowsFolder();
    const std::wstring underWindows = UniqueTestName(L"kelmroot");
    REQUIRE(CreateDirectoryW((windows + L"\\" + underWindows).c_str(), nullptr));
    const std::vector<WorkCase> cases{
        {"under the Windows folder", L"%SYSTEMROOT%\\" + underWindows,
         windows + L"\\" + underWindows + L"\\_kelm"},
        {"missing under the Windows folder", L"%SystemRoot%\\" + underWindows + L"x", std::nullopt},
        {"a folder", base.path(), base.path() + L"\\_kelm"},
        {"a trailing backslash", base.path() + L"\\", base.path() + L"\\_kelm"},
        {"a drive's root", windows.substr(0, 3), windows.substr(0, 3) + L"_kelm"},
        {"a missing folder", base.File(L"none"), std::nullopt},
        {"empty", L"", L""},
    };
    for (const WorkCase& test : cases) {
        CAPTURE(test.what);
        ProvisioningFixture f;
        f.registry.SetText(kDriverKey, kMachineWorkFolderValue, L"before");
        f.Write(f.ini, kSection, L"KELMDirectory", test.folder);
        f.Date();
        ProvisionWorkFolder(f.printer.handle(), kSection, f.ini);
        CHECK(f.Registry(kMachineWorkFolderValue) == test.registry.value_or(L"before"));
        f.CheckConsumed({L"KELMDirectory", L"KELMDirectoryClient"});
    }
    RemoveDirectoryW((windows + L"\\" + underWindows).c_str());
}

TEST_CASE(
    "a client work folder goes to printer data as written, and only for a printer that is no connection") {
    const std::wstring client = L"%USERPROFILE%\\clients";
    {
        ProvisioningFixture f;
        f.Write(f.ini, kSection, L"KELMDirectoryClient", client);
        f.Date();
        ProvisionWorkFolder(f.printer.handle(), kSection, f.ini);
        CHECK(f.DataText(L"_KELMDirectoryClient") == client);
        CHECK(f.Registry(kMachineWorkFolderValue) == f.printer.folder().path());  // "*": absent
        f.CheckConsumed({L"KELMDirectoryClient"});
    }
    {
        ProvisioningFixture f;
        ServerConnectionStandIn connection(f.printer.handle());
        f.Write(f.ini, kSection, L"KELMDirectoryClient", client);
        ProvisionWorkFolder(f.printer.handle(), kSection, f.ini);
        CHECK_FALSE(f.Data(L"_KELMDirectoryClient").has_value());
        CHECK(f.Read(f.ini, kSection, L"KELMDirectoryClient") == client);
    }
    {
        // Without the file nothing is read, and nothing creates it.
        ProvisioningFixture f;
        ProvisionWorkFolder(f.printer.handle(), kSection, f.ini);
        CHECK(GetFileAttributesW(f.ini.c_str()) == INVALID_FILE_ATTRIBUTES);
    }
}

TEST_CASE("the default work folder stays while the printer's work folder is that folder or lies inside it") {
    TestPrinter printer{L"inuse"};
    REQUIRE(printer.ready());
    FakeRegistry registry;
    const std::wstring folder = GetDefaultMachineWorkFolder();
    REQUIRE_FALSE(folder.empty());
    const bool created = CreateDirectoryW(folder.c_str(), nullptr) != FALSE;
    const std::wstring marker = folder + L"\\" + UniqueTestName(L"inuse") + L".ini";
    WriteText(marker, "[kept]\r\n");
    std::wstring upper = folder;
    CharUpperW(upper.data());
    for (const std::wstring& inUse : {folder, upper + L"\\", folder + L"\\inner"}) {
        CAPTURE(inUse);
        registry.SetText(kDriverKey, kMachineWorkFolderValue, inUse);
        CHECK_FALSE(DeleteDefaultMachineWorkFolder(ContextOn(printer.handle())));
        CHECK(GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES);
    }
    DeleteFileW(marker.c_str());
    if (created)
        RemoveDirectoryW(folder.c_str());
}

}  // namespace
}  // namespace kelm::test
