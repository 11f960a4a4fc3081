// On a terminal server: the state of a user's copy of the settings that the install stamps of the
// user's and the machine's settings ini give, the stamps themselves, and the first copy of the
// machine's settings and lists into the user's work folder.
#include <doctest/doctest.h>
#include <windows.h>
#include <winspool.h>

#include <cstdint>
#include <string>

#include "settings/setup/user_upgrade.h"
#include "test_files.h"
#include "upgrade_fixture.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

constexpr std::size_t kTimeDigits = 14;

struct TerminalPrinter : UpgradePrinter {
    TerminalPrinter() { REQUIRE(MakeProcessTerminalServer(handle())); }

    UserInstallState State() const {
        UserInstallState state = UserInstallState::UpToDate;
        CHECK(GetUserInstallState(handle(), state));
        return state;
    }
};

// A stamp key written only when the row gives it.
void WriteIfGiven(const UpgradePrinter& printer, const std::wstring& ini, const wchar_t* key,
                  const wchar_t* value) {
    if (value != nullptr)
        printer.Write(ini, key, value);
}

void SetAdminChange(HANDLE printer, DWORD value) {
    REQUIRE(SetPrinterDataW(printer, const_cast<LPWSTR>(L"AdminChange"), REG_BINARY,
                            reinterpret_cast<LPBYTE>(&value), sizeof value) == ERROR_SUCCESS);
}

struct StateCase {
    const char* what;
    const wchar_t* userTime;
    const wchar_t* machineTime;
    const wchar_t* userFirst;
    const wchar_t* machineFirst;
    const wchar_t* machineType;
    const wchar_t* userVersion;
    DWORD adminChange;
    UserInstallState expected;
};

constexpr const wchar_t* kEarly = L"20260101120000";
constexpr const wchar_t* kLate = L"20260102080000";
constexpr const wchar_t* kLater = L"20260103080000";

const StateCase kStateCases[] = {
    {"no stamp in either ini", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
     UserInstallState::CompareVersions},
    {"the machine stamped, the user not", nullptr, kLate, nullptr, nullptr, L"1", nullptr, 0,
     UserInstallState::UserUnstamped},
    {"equal times", kLate, kLate, kEarly, kEarly, L"1", L"4.88", 0, UserInstallState::UpToDate},
    {"equal times, the user's first installation earlier", kLate, kLate, kEarly, kLate, L"1", L"4.88", 0,
     UserInstallState::CopyFromMachine},
    {"equal times, the user without a first installation", kLate, kLate, nullptr, kEarly, L"1", L"4.88", 0,
     UserInstallState::CopyFromMachine},
    {"equal times, the user's first installation later", kLate, kLate, kLate, kEarly, L"1", L"4.88", 0,
     UserInstallState::UpToDate},
    {"times compared on 14 characters", L"20260102080000 later", kLate, nullptr, nullptr, L"1", L"4.88", 0,
     UserInstallState::UpToDate},
    {"the user stamped later", kLater, kLate, nullptr, nullptr, L"1", L"4.88", 0, UserInstallState::UpToDate},
    {"the machine set up again later", kEarly, kLate, nullptr, nullptr, L"1", L"4.88", 0,
     UserInstallState::SetUpAgain},
    {"the machine provisioned later", kEarly, kLate, nullptr, nullptr, L"3", L"4.88", 0,
     UserInstallState::SetUpAgain},
    {"the machine converted later, the user's major smaller and minor larger", kEarly, kLate, nullptr,
     nullptr, L"2", L"3.99", 0, UserInstallState::CompareVersions},
    {"the machine converted later, the user's minor smaller", kEarly, kLate, nullptr, nullptr, L"2", L"4.87",
     0, UserInstallState::CompareVersions},
    {"the machine converted later, the minor read as a number", kEarly, kLate, nullptr, nullptr, L"2",
     L"4.100", 0, UserInstallState::UpToDate},
    {"the machine converted later, the user's version current", kEarly, kLate, nullptr, nullptr, L"2",
     L"4.88", 0, UserInstallState::UpToDate},
    {"the machine converted later, the user's major larger and minor smaller", kEarly, kLate, nullptr,
     nullptr, L"2", L"5.01", 0, UserInstallState::UpToDate},
    {"the machine converted later, the user without a version", kEarly, kLate, nullptr, nullptr, L"2",
     nullptr, 0, UserInstallState::CompareVersions},
    {"the machine converted later and first installed after the user's stamp", kEarly, kLater, nullptr, kLate,
     L"2", L"3.99", 0, UserInstallState::SetUpAgain},
    {"the machine converted later, the administrator changed the printer", kEarly, kLate, nullptr, nullptr,
     L"2", L"3.99", 1, UserInstallState::SetUpAgain},
    {"the machine stamped earlier, the administrator changed the printer", kLate, kEarly, nullptr, nullptr,
     L"2", L"3.99", 1, UserInstallState::UpToDate},
};

TEST_CASE("the state of a user's copy follows the install stamps of both settings ini") {
    for (const StateCase& row : kStateCases) {
        INFO(row.what);
        TerminalPrinter printer;
        printer.MakeUserFolder();
        printer.Write(printer.userIni, L"Count", L"0");
        WriteIfGiven(printer, printer.userIni, L"DrvInstTime", row.userTime);
        WriteIfGiven(printer, printer.userIni, L"DrvFirstInstTime", row.userFirst);
        WriteIfGiven(printer, printer.userIni, L"DrvInstVersion", row.userVersion);
        WriteIfGiven(printer, printer.machineIni, L"DrvInstTime", row.machineTime);
        WriteIfGiven(printer, printer.machineIni, L"DrvFirstInstTime", row.machineFirst);
        WriteIfGiven(printer, printer.machineIni, L"DrvInstType", row.machineType);
        if (row.adminChange != 0)
            SetAdminChange(printer.handle(), row.adminChange);
        CHECK(printer.State() == row.expected);
    }
}

TEST_CASE("a user without a settings ini of their own copies the machine's") {
    TerminalPrinter printer;
    printer.Write(printer.machineIni, L"DrvInstTime", kLate);
    CHECK(printer.State() == UserInstallState::CopyFromMachine);
    CHECK_FALSE(Exists(printer.userIni));
}

TEST_CASE("a stamp records the time, type and driver version in the settings ini of its folder") {
    TerminalPrinter printer;
    SYSTEMTIME before{};
    GetLocalTime(&before);
    CHECK(WriteInstallStamp(printer.handle(), InstallType::SetUp, StampFolder::FirstInstall));
    const std::wstring time = printer.Machine(L"DrvInstTime");
    CHECK(time.size() == kTimeDigits);
    CHECK(time.substr(0, 4) == std::to_wstring(before.wYear));
    CHECK(printer.Machine(L"DrvFirstInstTime") == time);
    CHECK(printer.Machine(L"DrvInstType") == L"1");
    CHECK(printer.Machine(L"DrvInstVersion") == L"4.88");
    CHECK_FALSE(Exists(printer.userIni));

    printer.Write(printer.machineIni, L"DrvFirstInstTime", kEarly);
    CHECK(WriteInstallStamp(printer.handle(), InstallType::Converted, StampFolder::Machine));
    CHECK(printer.Machine(L"DrvInstType") == L"2");
    CHECK(printer.Machine(L"DrvFirstInstTime") == kEarly);

    printer.MakeUserFolder();
    printer.Write(printer.userIni, L"DrvFirstInstTime", kEarly);  // as the first copy took it
    CHECK(WriteInstallStamp(printer.handle(), InstallType::SetUp, StampFolder::User));
    CHECK(printer.User(L"DrvInstType") == L"1");
    CHECK(printer.User(L"DrvInstVersion") == L"4.88");
    CHECK(printer.User(L"DrvFirstInstTime") == kEarly);
    CHECK(printer.User(L"DrvInstTime").size() == kTimeDigits);
    // The user's stamp is as late as the machine's: nothing to do.
    CHECK(printer.State() == UserInstallState::UpToDate);
}

// A preset or quality file in `folder` with a text of its own.
std::wstring ListFile(const std::wstring& folder, const wchar_t* name) {
    const std::wstring path = folder + L"\\" + name;
    WriteText(path, "[Drv]\r\nfile=" + ToUtf8(name) + "\r\n");
    return path;
}

TEST_CASE("the first copy takes the machine ini and every preset and quality file into the user's folder") {
    TerminalPrinter printer;
    const TestFolder elsewhere(L"lists-elsewhere");
    printer.Write(printer.machineIni, L"DrvInstTime", kLate);
    printer.Write(printer.machineIni, L"Count", L"2");
    printer.Write(printer.machineIni, L"PresetList0", ListFile(printer.machineFolder, L"Office.ksd").c_str());
    printer.Write(printer.machineIni, L"PresetList0Name", L"Office");
    printer.Write(printer.machineIni, L"PresetList1", ListFile(elsewhere.path(), L"Draft.ksd").c_str());
    printer.Write(printer.machineIni, L"QualityCount", L"1");
    printer.Write(printer.machineIni, L"QualityList0", ListFile(printer.machineFolder, L"Photo.ksq").c_str());
    REQUIRE(printer.State() == UserInstallState::CopyFromMachine);

    CHECK(CopyMachineListsToUser(printer.handle()));
    CHECK(printer.User(L"DrvInstTime") == kLate);
    CHECK(printer.User(L"PresetList0Name") == L"Office");
    CHECK(printer.User(L"PresetList0") == printer.userFolder + L"\\Office.ksd");
    CHECK(printer.User(L"PresetList1") == printer.userFolder + L"\\Draft.ksd");
    CHECK(printer.User(L"QualityList0") == printer.userFolder + L"\\Photo.ksq");
    CHECK(ReadText(printer.userFolder + L"\\Draft.ksd") == "[Drv]\r\nfile=Draft.ksd\r\n");
    CHECK(ReadText(printer.userFolder + L"\\Photo.ksq") == "[Drv]\r\nfile=Photo.ksq\r\n");
    // The machine's lists stay as they were.
    CHECK(printer.Machine(L"PresetList1") == elsewhere.File(L"Draft.ksd"));
    CHECK(printer.State() == UserInstallState::UpToDate);
}

TEST_CASE(
    "list entries of the machine ini that name no plain settings file, or lie beyond the lists, are not "
    "copied") {
    TerminalPrinter printer;
    printer.Write(printer.machineIni, L"Count", L"2147483647");
    printer.Write(printer.machineIni, L"PresetList0", (printer.machineFolder + L"\\..").c_str());
    printer.Write(printer.machineIni, L"PresetList1", L"C:stream");
    printer.Write(printer.machineIni, L"PresetList2", ListFile(printer.machineFolder, L"Secret.txt").c_str());
    printer.Write(printer.machineIni, L"PresetList3", ListFile(printer.machineFolder, L"Mine.KST").c_str());
    printer.Write(printer.machineIni, L"PresetList16",
                  ListFile(printer.machineFolder, L"Beyond.ksd").c_str());
    printer.Write(printer.machineIni, L"QualityCount", L"-3");

    CHECK(CopyMachineListsToUser(printer.handle()));
    CHECK(printer.User(L"PresetList0") == printer.machineFolder + L"\\..");
    CHECK(printer.User(L"PresetList1") == L"C:stream");
    // Only settings files are copied: any other file stays where it is, for the user's own rights.
    CHECK(printer.User(L"PresetList2") == printer.machineFolder + L"\\Secret.txt");
    CHECK_FALSE(Exists(printer.userFolder + L"\\Secret.txt"));
    CHECK(printer.User(L"PresetList3") == printer.userFolder + L"\\Mine.KST");
    CHECK(Exists(printer.userFolder + L"\\Mine.KST"));
    CHECK(printer.User(L"PresetList16") == printer.machineFolder + L"\\Beyond.ksd");
    CHECK_FALSE(Exists(printer.userFolder + L"\\Beyond.ksd"));
}

}  // namespace
}  // namespace kelm::test
