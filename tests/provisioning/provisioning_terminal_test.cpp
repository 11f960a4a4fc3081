// On a terminal server a package named in the settings ini is applied again; every user can write
// that file, so the spooler takes the package only when KELM.ini or the install list names it too.
#include <doctest/doctest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "import_patch.h"
#include "kelm/model_ids.h"
#include "list_printer.h"
#include "model/items/item_access.h"
#include "platform/environment.h"
#include "platform/ini.h"
#include "provisioning_fixture.h"
#include "settings/provisioning/provisioning.h"
#include "stand_ins.h"

namespace kelm::test {
namespace {

constexpr std::uint32_t kProvisionedImport = 0x101;

// Windows XP on a terminal server, from before the first question of the process.
BOOL WINAPI SuiteIsTerminal(LPOSVERSIONINFOEXW info, DWORD type, DWORDLONG) {
    return type == VER_SUITENAME && info->wSuiteMask == VER_SUITE_TERMINAL;
}
const ImportPatch windowsXp(GetModuleHandleW(nullptr), "kernel32.dll", "GetVersionExW",
                            &ReportWindowsNt<5, 1>);
const ImportPatch terminalSuite(GetModuleHandleW(nullptr), "kernel32.dll", "VerifyVersionInfoW",
                                &SuiteIsTerminal);

TEST_CASE("the spooler takes the settings ini's package only when an administrator's file names it") {
    REQUIRE(windowsXp.active());
    struct Case {
        const char* label;
        bool spooler;
        const wchar_t* appliedName;    // KELM.ini's DefaultKstName, or null
        const wchar_t* installListed;  // the install list's DefaultKst, or null
        bool applied;
    };
    const Case cases[] = {
        {"a user's own process", false, nullptr, nullptr, true},
        {"the spooler, named nowhere else", true, nullptr, nullptr, false},
        {"the spooler, another package applied", true, L"other.ksb", nullptr, false},
        {"the spooler, the package KELM.ini applied", true, L"office.ksb", nullptr, true},
        {"the spooler, the install list's package", true, nullptr, L"office.ksb", true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.label);
        ProvisionedPrinter printer;
        REQUIRE(printer.ready());
        REQUIRE(IsTerminalServerCached(printer.printer.handle()));
        const std::wstring installList = printer.File(L"install.ini");
        printer.context.model.installListName = installList.c_str();
        const std::wstring package = printer.File(L"office.ksb");
        WriteIniFile(package, {"[us]", "kdmUIModeChange=1", "NumDeficonfiles=0"});
        WriteIniString(printer.printer.name(), L"DefaultKst", package.c_str(), printer.settingsIni);
        printer.provisioning.Set(L"Other", L"kept");  // nothing pending
        if (c.appliedName != nullptr)
            printer.provisioning.Set(L"DefaultKstName", printer.File(c.appliedName).c_str());
        if (c.installListed != nullptr)
            WriteIniString(L"us", L"DefaultKst", printer.File(c.installListed).c_str(), installList);

        std::optional<SpoolerAccount> spooler;
        if (c.spooler)
            spooler.emplace();
        CHECK(IsRunningAsSpooler() == c.spooler);
        CHECK(ApplyProvisionedPackage(kProvisionedImport, printer.context).applied == c.applied);
        CHECK(GetItemValue(printer.context, Item::kdmUIModeChange) == (c.applied ? 1u : 0u));
        CHECK((printer.provisioning.Get(L"BatchInstallDone") == L"1") == c.applied);
    }
}

}  // namespace
}  // namespace kelm::test
