// Printer questions asked of the spooler: information blocks, connections, the administrator's
// change mark and the terminal-server marker library.
#include <doctest/doctest.h>
#include <windows.h>
#include <winspool.h>

#include "import_patch.h"
#include "platform/environment.h"
#include "platform/spooler.h"
#include "stand_ins.h"
#include "test_folder.h"
#include "test_printer.h"
#include "wide_text.h"

namespace kelm {
namespace {

using test::DriverInfoStandIn;
using test::ImportPatch;
using test::ServerConnectionStandIn;
using test::TestFolder;
using test::TestPrinter;

TEST_CASE("printer and driver information come whole after the size probe, or not at all") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    auto info = GetPrinterInfo<PRINTER_INFO_2W>(printer.handle());
    REQUIRE(info);
    CHECK(std::wstring_view(info->pPrinterName) == printer.name());
    auto driver = GetPrinterDriverInfo<DRIVER_INFO_3W>(printer.handle());
    REQUIRE(driver);
    CHECK(std::wstring_view(driver->pName) == test::kTestDriverName);
    CHECK_FALSE(GetPrinterInfo<PRINTER_INFO_2W>(nullptr));
    CHECK_FALSE(GetPrinterDriverInfo<DRIVER_INFO_3W>(nullptr));
    CHECK(HasPrinterAttribute(printer.handle(), info->Attributes) == (info->Attributes != 0));
    CHECK_FALSE(HasPrinterAttribute(nullptr, ~0u));
}

TEST_CASE("the connection answer belongs to the printer asked about") {
    TestPrinter local(L"local");
    TestPrinter connection(L"connection");
    REQUIRE(local.ready());
    REQUIRE(connection.ready());
    ServerConnectionStandIn server(connection.handle());
    CHECK_FALSE(IsClientPrinterHandle(local.handle()));
    CHECK(IsClientPrinterHandle(connection.handle()));
    CHECK_FALSE(IsClientPrinterHandle(local.handle()));
    CHECK(IsLocalPrinterHandle(local.handle()));
    CHECK_FALSE(IsLocalPrinterHandle(connection.handle()));
    CHECK_FALSE(IsClientPrinterHandle(nullptr));
}

TEST_CASE("AdminChange counts when it was read and is nonzero") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    std::uint32_t value = 77;
    CHECK_FALSE(ReadAdminChange(printer.handle(), &value));
    CHECK(value == 77);
    for (DWORD stored : {DWORD{1}, DWORD{0}}) {
        REQUIRE(SetPrinterDataW(printer.handle(), const_cast<LPWSTR>(L"AdminChange"), REG_DWORD,
                                reinterpret_cast<LPBYTE>(&stored), sizeof stored) == ERROR_SUCCESS);
        CHECK(ReadAdminChange(printer.handle(), &value) == (stored != 0));
        CHECK(value == stored);
    }
    CHECK_FALSE(ReadAdminChange(printer.handle()));
}

OSVERSIONINFOW reportedVersion{};
BOOL WINAPI ReportVersion(LPOSVERSIONINFOW info) {
    info->dwMajorVersion = reportedVersion.dwMajorVersion;
    info->dwMinorVersion = reportedVersion.dwMinorVersion;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    return TRUE;
}
BOOL WINAPI SuiteIsNotTerminal(LPOSVERSIONINFOEXW, DWORD, DWORDLONG) { return FALSE; }

TEST_CASE("later than Windows XP the marker library in the driver folder tells a terminal server") {
    TestPrinter printer;
    REQUIRE(printer.ready());
    TestFolder drivers;
    const HMODULE program = GetModuleHandleW(nullptr);
    ImportPatch version(program, "kernel32.dll", "GetVersionExW", &ReportVersion);
    ImportPatch suite(program, "kernel32.dll", "VerifyVersionInfoW", &SuiteIsNotTerminal);
    DriverInfoStandIn driverFolder(drivers.path() + L"\\");
    reportedVersion.dwMajorVersion = 6;
    reportedVersion.dwMinorVersion = 1;
    CHECK_FALSE(IsTerminalServer(printer.handle()));
    REQUIRE(CopyFileW(test::HostPathForWine(KELM_TERMINAL_MARKER).c_str(),
                      drivers.File(L"TK00C150.dll").c_str(), FALSE));
    CHECK(IsTerminalServer(printer.handle()));
    CHECK_FALSE(IsTerminalServer(nullptr));  // without a printer only the suite mask counts
    reportedVersion.dwMajorVersion = 5;
    reportedVersion.dwMinorVersion = 1;
    CHECK_FALSE(IsTerminalServer(printer.handle()));
}

}  // namespace
}  // namespace kelm
