// Driver-set files copied from the driver folder into place.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>

#include "platform/files.h"
#include "platform/system_paths.h"
#include "settings/environment/driver_files.h"
#include "stand_ins.h"
#include "test_files.h"
#include "test_folder.h"
#include "test_model.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm {
namespace {

using test::ContextOn;
using test::DriverInfoStandIn;
using test::ReadText;
using test::SetWriteTime;
using test::TestFolder;
using test::TestPrinter;
using test::WriteText;
using test::WriteTimeOf;

TEST_CASE("an absolute target is filled from the driver folder, by its own name or the source name") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    TestFolder drivers;
    TestFolder place;
    DriverInfoStandIn driverFolder(drivers.path() + L"\\");
    PrinterContext context = ContextOn(printer.handle());
    WriteText(drivers.File(L"TK00C171.ini"), "list");
    WriteText(drivers.File(L"shipped.ini"), "shipped");

    const std::wstring target = place.File(L"TK00C171.ini");
    CHECK(InstallDriverFile(target, L"", InstallMode::Refresh, context));
    CHECK(ReadText(target) == "list");
    WriteText(target, "edited");  // same name, but the time is set back to the source's below
    SetWriteTime(target, WriteTimeOf(drivers.File(L"TK00C171.ini")));
    CHECK_FALSE(InstallDriverFile(target, L"", InstallMode::Refresh, context));
    CHECK(ReadText(target) == "edited");

    CHECK(
        InstallDriverFile(place.File(L"renamed.ini"), L"shipped.ini", InstallMode::CopyWhenMissing, context));
    CHECK(ReadText(place.File(L"renamed.ini")) == "shipped");
    CHECK_FALSE(InstallDriverFile(place.File(L"none.ini"), L"", InstallMode::CopyWhenMissing, context));
}

TEST_CASE("a target without a drive goes to the system folder") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    TestFolder drivers;
    DriverInfoStandIn driverFolder(drivers.path() + L"\\");
    PrinterContext context = ContextOn(printer.handle());
    const std::wstring name = test::UniqueTestName(L"kelmfile") + L".dat";
    WriteText(drivers.File(name), "system");
    const std::wstring target = MakeSystemFilePath(name);
    CHECK(InstallDriverFile(name, L"", InstallMode::CopyWhenMissing, context));
    CHECK(ReadText(target) == "system");
    DeleteFileW(target.c_str());
    WriteText(drivers.File(L"other.dat"), "other");
    CHECK(InstallDriverFileToSystem(name, L"other.dat", InstallMode::Refresh, context));
    CHECK(ReadText(target) == "other");
    DeleteFileW(target.c_str());
}

}  // namespace
}  // namespace kelm
