// On a terminal server: what the check before a sheet, a job or a document does with the state of
// the user's copy.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>

#include "settings/setup/user_upgrade.h"
#include "test_files.h"
#include "upgrade_fixture.h"

namespace kelm::test {
namespace {

constexpr wchar_t kStamp[] = L"20260102080000";

struct TerminalPrinter : UpgradePrinter {
    TerminalPrinter() { REQUIRE(MakeProcessTerminalServer(handle())); }
};

TEST_CASE("the check copies the machine's settings for a user who has none") {
    TerminalPrinter printer;
    printer.Write(printer.machineIni, L"DrvInstTime", kStamp);
    CHECK(CheckUserSettingsUpgrade(printer.handle()));
    CHECK(printer.User(L"DrvInstTime") == kStamp);
}

TEST_CASE("without a stamp in either ini and without settings versions the user's copy is not upgraded") {
    TerminalPrinter printer;
    printer.MakeUserFolder();
    printer.Write(printer.userIni, L"Count", L"0");
    CHECK(CheckUserSettingsUpgrade(printer.handle()));
    CHECK(printer.User(L"DrvInstTime") == kAbsent);
    CHECK(printer.User(L"KstVersion") == kAbsent);
    CHECK_FALSE(Exists(printer.machineIni));
}

TEST_CASE("a user's copy without a stamp is set up again and stamped") {
    TerminalPrinter printer;
    printer.MakeUserFolder();
    printer.Write(printer.userIni, L"Count", L"0");
    printer.Write(printer.machineIni, L"DrvInstTime", kStamp);
    printer.Write(printer.machineIni, L"DrvInstType", L"1");
    CHECK(CheckUserSettingsUpgrade(printer.handle()));
    CHECK(printer.User(L"DrvInstType") == L"1");
    CHECK(printer.User(L"DrvInstVersion") == L"4.88");
    CHECK(printer.User(L"DrvInstTime").size() == std::wstring_view(kStamp).size());
    UserInstallState state = UserInstallState::CopyFromMachine;
    CHECK(GetUserInstallState(printer.handle(), state));
    CHECK(state == UserInstallState::UpToDate);
}

}  // namespace
}  // namespace kelm::test
