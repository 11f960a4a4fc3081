// Driver-set files copied from the driver folder into place.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>

#include "platform/files.h"
#include "platform/system_paths.h"
#include "settings/environment/driver_files.h"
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

void WriteText(const std::wstring& path, std::string_view text) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    REQUIRE(file != INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

std::string ReadText(const std::wstring& path) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string text(256, '\0');
    DWORD read = 0;
    ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
    CloseHandle(file);
    text.resize(read);
    return text;
}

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
    HANDLE source = CreateFileW(drivers.File(L"TK00C171.ini").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    FILETIME time{};
    GetFileTime(source, nullptr, nullptr, &time);
    CloseHandle(source);
    HANDLE copy = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFileTime(copy, nullptr, nullptr, &time);
    CloseHandle(copy);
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
