// Names of the printer and its driver, and the paths of its settings and install files.
#include <doctest/doctest.h>
#include <windows.h>
#include <winspool.h>

#include <algorithm>

#include "platform/ini.h"
#include "platform/spooler.h"
#include "platform/system_paths.h"
#include "settings/environment/names.h"
#include "settings/environment/registry_settings.h"
#include "settings/environment/settings_paths.h"
#include "settings/environment/work_folders.h"
#include "stand_ins.h"
#include "test_folder.h"
#include "test_model.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm {
namespace {

using test::ContextOn;
using test::FakeRegistry;
using test::TestFolder;
using test::TestPrinter;

std::wstring RealDriverFolder(HANDLE printer) {
    auto info = GetPrinterDriverInfo<DRIVER_INFO_3W>(printer);
    REQUIRE(info);
    std::wstring path = info->pDriverPath;
    return path.substr(0, path.rfind(L'\\') + 1);
}

TEST_CASE("the printer and driver names are read once and fall back to the model's driver name") {
    TestPrinter printer(L"names", {.nameSuffix = L" [2nd floor]"});
    REQUIRE(printer.ready());
    PrinterContext context = ContextOn(printer.handle());
    CHECK(GetPrinterName(context) == printer.name());
    CHECK(GetDriverName(context) == test::kTestDriverName);
    context.printer = nullptr;  // cached: the spooler is not asked again
    CHECK(GetPrinterName(context) == printer.name());
    CHECK(GetDriverName(context) == test::kTestDriverName);
    CHECK(CopyPrinterName(printer.handle()) == printer.name());
    CHECK(CopyDriverName(printer.handle(), context.model) == test::kTestDriverName);

    PrinterContext unknown = ContextOn(nullptr);
    CHECK(GetPrinterName(unknown).empty());
    CHECK(GetDriverName(unknown) == L"US");
    CHECK(CopyDriverName(nullptr, unknown.model) == L"US");
    CHECK(GetBatchInstallDoneKey() == L"BatchInstallDone");
}

TEST_CASE("a printer name with brackets becomes a section the settings ini can hold") {
    TestPrinter printer(L"section", {.nameSuffix = L" [2nd floor]"});
    REQUIRE(printer.ready());
    TestFolder folder;
    PrinterContext context = ContextOn(printer.handle());
    const std::wstring ini = folder.File(L"TK2ET170.ini");
    CHECK(WriteIniString(GetPrinterName(context), L"kdmCopies", L"2", ini));
    std::wstring section = printer.name();
    std::replace(section.begin(), section.end(), L'[', L',');
    std::replace(section.begin(), section.end(), L']', L',');
    CHECK(section.ends_with(L" ,2nd floor,"));
    CHECK(ReadIniInt(section, L"kdmCopies", 0, ini) == 2);
}

TEST_CASE("install files lie in the driver folder unless the model names them with a drive") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    PrinterContext context = ContextOn(printer.handle());
    const std::wstring drivers = RealDriverFolder(printer.handle());
    CHECK(GetDriverDirectory(context) == drivers);
    CHECK(GetDriverDirectoryOrSpool(printer.handle()) == drivers);
    CHECK(GetInstallListPath(context) == drivers + L"TK2ET172.ini");
    CHECK(CopyInstallListPath(printer.handle(), context.model) == drivers + L"TK2ET172.ini");
    CHECK(GetInstallerIniPath(context) == drivers + L"TKINST.INI");
    CHECK(MakeDriverFilePath(L"TK2EM169.KMD", printer.handle()) == drivers + L"TK2EM169.KMD");
    context.model.installListName = L"D:\\lists\\TK2ET172.ini";
    CHECK(GetInstallListPath(context) == L"D:\\lists\\TK2ET172.ini");

    PrinterContext unknown = ContextOn(nullptr);
#if defined(_WIN64)
    const wchar_t* spool = L"\\spool\\drivers\\x64\\3\\";
#else
    const wchar_t* spool = L"\\spool\\drivers\\w32x86\\2\\";
#endif
    CHECK(GetDriverDirectory(unknown) == GetSystemFolder() + spool);
    CHECK(MakeDriverFilePath(L"TK2EM169.KMD", nullptr).empty());
}

TEST_CASE("the settings ini lies in the machine work folder, or where the model's absolute name says") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    FakeRegistry registry;
    PrinterContext context = ContextOn(printer.handle());
    const std::wstring machine = GetDefaultMachineWorkFolder();
    CHECK(GetSettingsIniPath(context) == machine + L"\\TK2ET170.ini");
    CHECK(context.work.settingsIniPath == machine + L"\\TK2ET170.ini");
    CHECK(MakeStoredSettingsFilePath(L"C:\\elsewhere\\Fine Lines.ini", context) ==
          machine + L"\\Fine Lines.ksr");
    CHECK(MakeMachineWorkFilePath(L"TK00C170.ini", context) == machine + L"\\TK00C170.ini");
    CHECK(CopySettingsIniPath(SettingsIniOwner::Machine, printer.handle(), context.model) ==
          machine + L"\\TK2ET170.ini");

    registry.SetText(kDriverKey, kMachineWorkFolderValue, L"D:\\Admin\\_kelm");
    CHECK(GetSettingsIniPath(context) == L"D:\\Admin\\_kelm\\TK2ET170.ini");
    context.model.settingsIniName = L"E:\\fixed\\TK2ET170.ini";
    CHECK(GetSettingsIniPath(context) == L"E:\\fixed\\TK2ET170.ini");

    const std::wstring user = GetCurrentUserWorkFolder();
    REQUIRE(!user.empty());
    context.model.settingsIniName = L"TK2ET170.ini";
    CHECK(CopySettingsIniPath(SettingsIniOwner::CurrentUser, printer.handle(), context.model) ==
          user + L"\\TK2ET170.ini");
}

}  // namespace
}  // namespace kelm
