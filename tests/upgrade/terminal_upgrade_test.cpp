// On a terminal server: what the check before a sheet, a job or a document does with the state of
// the user's copy.
#include <doctest/doctest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "settings/context/context_open.h"
#include "settings/resources/display_language.h"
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

// The section of the language-level settings, as the user's context names it.
std::wstring LanguageSection(HANDLE printer) {
    std::unique_ptr<PrinterContext> context = OpenPrinterContextEx(
        printer, printer, OpenFlag::NoLock | OpenFlag::NoRightsCheck, OpenMode::PropertySheets);
    REQUIRE(context != nullptr);
    std::wstring section(GetLanguageSectionName(*context));
    ClosePrinterContext(std::move(context));
    return section;
}

struct VersionCase {
    const char* what;
    const wchar_t* userVersion;  // null: missing
    const wchar_t* machineVersion;
    bool stamped;
};

TEST_CASE("an unstamped user's copy is upgraded by the settings versions of both copies") {
    const VersionCase cases[] = {
        {"the same settings version: re-imported", L"310", L"310", true},
        {"an older minor settings version: converted in place", L"305", L"310", true},
        {"the machine without a settings version: left as it is", L"305", nullptr, false},
        {"the user without a settings version: left as it is", nullptr, L"310", false},
    };
    for (const VersionCase& row : cases) {
        INFO(row.what);
        TerminalPrinter printer;
        printer.MakeUserFolder();
        const std::wstring preset = printer.userFolder + L"\\Mine.ksd";
        WriteText(preset, "[Drv]\r\n");
        printer.Write(printer.userIni, L"Count", L"1");
        printer.Write(printer.userIni, L"PresetList0", preset.c_str());
        const std::wstring language = LanguageSection(printer.handle());
        if (row.userVersion != nullptr)
            printer.Write(printer.userIni, L"KstVersion", row.userVersion, language);
        if (row.machineVersion != nullptr)
            printer.Write(printer.machineIni, L"KstVersion", row.machineVersion, language);
        const std::string userBefore = ReadText(printer.userIni);
        CHECK(UpgradeUserSettings(printer.handle(), UserInstallState::CompareVersions));
        CHECK((printer.User(L"DrvInstType") == L"1") == row.stamped);
        CHECK((printer.User(L"DrvInstVersion") == L"4.88") == row.stamped);
        CHECK((printer.User(L"DrvInstTime").size() == std::wstring_view(kStamp).size()) == row.stamped);
        if (!row.stamped)
            CHECK(ReadText(printer.userIni) == userBefore);
        CHECK(Exists(preset));
    }
}

}  // namespace
}  // namespace kelm::test
