// Without a terminal server: a local printer needs no upgrade and gets no stamp, and a connection
// brings the client work folder that its server names up to the driver's settings and driver
// versions.
#include <doctest/doctest.h>
#include <windows.h>
#include <winspool.h>

#include <string>

#include "platform/environment.h"
#include "settings/persistence/printer_data_values.h"
#include "settings/setup/user_upgrade.h"
#include "test_files.h"
#include "upgrade_fixture.h"

namespace kelm::test {
namespace {

constexpr wchar_t kSettingsVersion[] = L"310";
constexpr wchar_t kDriverVersion[] = L"4.88";

// The names in a folder, "." and ".." left out.
int EntriesIn(const std::wstring& folder) {
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    int count = 0;
    do {
        const std::wstring name = entry.cFileName;
        count += name != L"." && name != L"..";
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return count;
}

TEST_CASE("a local printer off a terminal server is up to date and gets no stamp") {
    UpgradePrinter printer;
    REQUIRE_FALSE(IsTerminalServerCached(printer.handle()));
    CHECK(CheckUserSettingsUpgrade(printer.handle()));
    CHECK(WriteInstallStamp(printer.handle(), InstallType::SetUp, StampFolder::FirstInstall));
    CHECK(WriteInstallStamp(printer.handle(), InstallType::SetUp, StampFolder::User));
    CHECK(EntriesIn(printer.machineFolder) == 0);
    CHECK(EntriesIn(printer.profileFolder) == 0);
}

// A connection whose server names a client work folder of the test's own.
struct ConnectionPrinter : UpgradePrinter {
    TestFolder server{L"client-base"};
    std::wstring clientFolder = server.File(L"_kelm");
    std::wstring clientIni = clientFolder + L"\\" + kSettingsIniName;
    ServerConnectionStandIn connection{handle()};

    ConnectionPrinter() {
        CreateDirectoryW(clientFolder.c_str(), nullptr);
        const std::wstring& base = server.path();
        REQUIRE(SetPrinterDataW(handle(), const_cast<LPWSTR>(PrinterDataName::kClientWorkFolder), REG_SZ,
                                reinterpret_cast<LPBYTE>(const_cast<wchar_t*>(base.c_str())),
                                static_cast<DWORD>((base.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS);
    }
    std::wstring Client(const wchar_t* key) const { return Read(clientIni, key); }
};

TEST_CASE("a connection whose client folder has the driver's versions is left as it is") {
    ConnectionPrinter printer;
    printer.Write(printer.clientIni, L"KstVersion", kSettingsVersion);
    printer.Write(printer.clientIni, L"DrvInstVersion", L"4.88");
    const std::string before = ReadText(printer.clientIni);
    CHECK(CheckUserSettingsUpgrade(printer.handle()));
    CHECK(ReadText(printer.clientIni) == before);
    CHECK(EntriesIn(printer.clientFolder) == 1);
}

struct ClientCase {
    const char* what;
    const wchar_t* settingsVersion;  // null: missing
    const wchar_t* driverVersion;
};

TEST_CASE("a connection's client folder of another version is upgraded and stamped") {
    const ClientCase cases[] = {
        {"the same settings version, another driver version", kSettingsVersion, L"4.80"},
        {"an older minor settings version: converted in place", L"305", kDriverVersion},
        {"no settings version: set up again", nullptr, nullptr},
        {"an older major settings version: set up again", L"250", kDriverVersion},
    };
    for (const ClientCase& row : cases) {
        INFO(row.what);
        ConnectionPrinter printer;
        printer.Write(printer.clientIni, L"Count", L"0");
        if (row.settingsVersion != nullptr)
            printer.Write(printer.clientIni, L"KstVersion", row.settingsVersion);
        if (row.driverVersion != nullptr)
            printer.Write(printer.clientIni, L"DrvInstVersion", row.driverVersion);
        CHECK(CheckUserSettingsUpgrade(printer.handle()));
        CHECK(printer.Client(L"KstVersion") == kSettingsVersion);
        CHECK(printer.Client(L"DrvInstVersion") == kDriverVersion);
        // Stamps of the terminal server are not written off one.
        CHECK(printer.Client(L"DrvInstTime") == kAbsent);
    }
}

TEST_CASE("a connection whose server names no usable client folder needs nothing") {
    UpgradePrinter printer;
    ServerConnectionStandIn connection(printer.handle());
    const std::wstring missing = printer.root.File(L"no such folder");
    SetPrinterDataW(printer.handle(), const_cast<LPWSTR>(PrinterDataName::kClientWorkFolder), REG_SZ,
                    reinterpret_cast<LPBYTE>(const_cast<wchar_t*>(missing.c_str())),
                    static_cast<DWORD>((missing.size() + 1) * sizeof(wchar_t)));
    CHECK(CheckClientSettingsUpgrade(printer.handle()));
    CHECK(EntriesIn(printer.machineFolder) == 0);
}

TEST_CASE("an upgrade of an explicit ini and section stamps that section") {
    UpgradePrinter printer;
    const std::wstring ini = printer.root.File(L"other.ini");
    printer.Write(ini, L"KstVersion", kSettingsVersion, L"Other section");
    printer.Write(ini, L"DrvInstVersion", L"4.10", L"Other section");
    CHECK(UpgradeClientSettings(printer.handle(), ini, L"Other section"));
    CHECK(printer.Read(ini, L"DrvInstVersion", L"Other section") == kDriverVersion);
    CHECK(printer.Read(ini, L"DrvInstVersion") == kAbsent);
}

}  // namespace
}  // namespace kelm::test
