// The model name from the install list, its entry in the model database and the installer
// programs of the install list.
#include <doctest/doctest.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/ini.h"
#include "platform/system_paths.h"
#include "settings/environment/model_registration.h"
#include "settings/environment/names.h"
#include "stand_ins.h"
#include "test_folder.h"
#include "test_model.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm {
namespace {

using test::ContextOn;
using test::DriverInfoStandIn;
using test::TestFolder;
using test::TestPrinter;

struct ModelFixture {
    TestPrinter printer;
    TestFolder drivers;
    DriverInfoStandIn driverFolder{drivers.path() + L"\\"};
    PrinterContext context = ContextOn(printer.handle());
    std::wstring model = L"KELM X1 " + test::UniqueTestName(L"model");

    ModelFixture() {
        REQUIRE(printer.ready());
        WriteIniString(L"Models", test::kTestDriverName, (L"  " + model).c_str(),
                       drivers.File(L"TK2ET172.ini"));
    }
};

TEST_CASE("the model name is the driver's key in the install list's Models section") {
    ModelFixture fixture;
    CHECK(GetModelName(fixture.context) == fixture.model);
    CHECK(fixture.context.work.modelName == fixture.model);
    WriteIniString(L"Models", test::kTestDriverName, std::wstring(40, L'm').c_str(),
                   fixture.drivers.File(L"TK2ET172.ini"));
    CHECK(GetModelName(fixture.context) == std::wstring(kModelNameChars - 1, L'm'));
    WriteIniString(L"Models", test::kTestDriverName, nullptr, fixture.drivers.File(L"TK2ET172.ini"));
    CHECK(GetModelName(fixture.context).empty());
    CHECK_FALSE(ReadModelInstallerEntries(fixture.context).has_value());
    CHECK_FALSE(RegisterModelInDatabaseIni(fixture.context));
}

TEST_CASE("the model database gets the installer's entries and the data library") {
    ModelFixture fixture;
    const std::wstring installer = fixture.drivers.File(L"TKINST.INI");
    WriteIniString(fixture.model, L"LoadDll32", L"kxload32.dll", installer);
    WriteIniString(fixture.model, L"Version32", L"2.10", installer);
    auto entries = ReadModelInstallerEntries(fixture.context);
    REQUIRE(entries.has_value());
    CHECK(entries->loadLibrary == L"kxload32.dll");
    CHECK(entries->version == L"2.10");

    const std::wstring database = MakeWindowsFilePath(L"tvkdb.ini");
    CHECK(RegisterModelInDatabaseIni(fixture.context));
    CHECK(ReadIniString(fixture.model, L"LoadDll", L"", 64, database) == L"kxload32.dll");
    CHECK(ReadIniString(fixture.model, L"ResDll", L"", 64, database) == L"Vox90dat.dll");
    CHECK(ReadIniString(fixture.model, L"Version", L"", 64, database) == L"2.10");
    WriteIniString(fixture.model, nullptr, nullptr, database);

    WriteIniString(fixture.model, L"Version32", nullptr, installer);
    CHECK(RegisterModelInDatabaseIni(fixture.context));
    CHECK(ReadIniString(fixture.model, L"Version", L"none", 64, database) == L"none");
    WriteIniString(fixture.model, nullptr, nullptr, database);

    fixture.context.model.dataLibraryName = L"";
    CHECK(RegisterModelInDatabaseIni(fixture.context));
    CHECK(ReadIniString(fixture.model, L"ResDll", L"none", 64, database) == L"none");
}

struct MarkerRun {
    unsigned long start = 0;
    unsigned long end = 0;
    std::wstring folder;
    unsigned show = 99;
    unsigned long flags = 0;
};

std::optional<MarkerRun> ReadMarkerLog(const std::wstring& program) {
    FILE* file = _wfopen((program + L".log").c_str(), L"r");
    if (file == nullptr)
        return std::nullopt;
    MarkerRun run;
    wchar_t folder[MAX_PATH] = {};
    int read = std::fwscanf(file, L"%lu\n%lu\n%259l[^\n]\n%u\n%lu", &run.start, &run.end, folder, &run.show,
                            &run.flags);
    std::fclose(file);
    if (read != 5)
        return std::nullopt;
    run.folder = folder;
    return run;
}

bool SameFolder(std::wstring first, std::wstring second) {
    for (std::wstring* folder : {&first, &second})
        while (!folder->empty() && folder->back() == L'\\')
            folder->pop_back();
    return _wcsicmp(first.c_str(), second.c_str()) == 0;
}

TEST_CASE("installer programs run hidden, one after another, system programs first") {
    ModelFixture fixture;
    const std::wstring marker = test::HostPathForWine(KELM_INSTALLER_MARKER);
    const std::wstring first = fixture.drivers.File(L"first.exe");
    const std::wstring second = fixture.drivers.File(L"second.exe");
    REQUIRE(CopyFileW(marker.c_str(), first.c_str(), FALSE));
    REQUIRE(CopyFileW(marker.c_str(), second.c_str(), FALSE));
    const std::wstring list = fixture.drivers.File(L"TK2ET172.ini");
    WriteIniString(L"Expand File", L"SystemDirfiles", L"1", list);
    WriteIniString(L"Expand File", L"SystemDir1", L"first.exe", list);
    WriteIniString(L"Expand File", L"DriverDirfiles", L"3", list);
    WriteIniString(L"Expand File", L"DriverDir1", L"missing.exe", list);
    WriteIniString(L"Expand File", L"DriverDir2", L"second.exe", list);

    RunInstallerPrograms(fixture.context);
    auto system = ReadMarkerLog(first);
    auto driver = ReadMarkerLog(second);
    REQUIRE(system.has_value());
    REQUIRE(driver.has_value());
    CHECK(system->end <= driver->start);
    CHECK(system->show == SW_HIDE);
    CHECK(driver->show == SW_HIDE);
    CHECK((system->flags & STARTF_USESHOWWINDOW) != 0);
    CHECK(SameFolder(system->folder, GetSystemFolder()));
    CHECK(SameFolder(driver->folder, fixture.drivers.path()));
}

TEST_CASE("an install list without program counts starts nothing") {
    ModelFixture fixture;
    const std::wstring program = fixture.drivers.File(L"first.exe");
    REQUIRE(CopyFileW(test::HostPathForWine(KELM_INSTALLER_MARKER).c_str(), program.c_str(), FALSE));
    WriteIniString(L"Expand File", L"SystemDir1", L"first.exe", fixture.drivers.File(L"TK2ET172.ini"));
    RunInstallerPrograms(fixture.context);
    CHECK_FALSE(ReadMarkerLog(program).has_value());
}

}  // namespace
}  // namespace kelm
