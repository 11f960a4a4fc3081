// A context whose machine work folder is a test folder of its own, whose driver's help file and
// user locale are the test's choice, and whose settings ini and install list lie in that folder.
#pragma once

#include <windows.h>

#include <string>

#include "import_patch.h"
#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/items/item_access.h"
#include "option_db_builder.h"
#include "platform/environment.h"
#include "platform/ini.h"
#include "settings/environment/registry_settings.h"
#include "settings/user_code/user_code.h"
#include "stand_ins.h"
#include "test_folder.h"

namespace kelm::test {

// The default that Read hands to ReadIniString, so that a missing key can be told from one stored
// empty.
inline constexpr wchar_t kAbsent[] = L"<absent>";
inline constexpr wchar_t kHelpDriver[] = L"KELM First Run Driver";

// The user's locale as GetUserDefaultLCID and GetLocaleInfoW (LOCALE_ICOUNTRY) answer it.
class LocaleStandIn {
public:
    // A null module name gives the test program itself, so it is the program's own imports from
    // kernel32.dll that are patched.
    LocaleStandIn()
        : lcid_(GetModuleHandleW(nullptr), "kernel32.dll", "GetUserDefaultLCID", &UserLcid),
          info_(GetModuleHandleW(nullptr), "kernel32.dll", "GetLocaleInfoW", &LocaleInfo) {
        // Kept in a static because LocaleInfo is a plain callback without an object; it passes
        // other queries on through this pointer.
        real = info_.original<decltype(GetLocaleInfoW)>();
    }
    // False if either import could not be patched. Tests that depend on the locale require it
    // first, or they would read the machine's own.
    bool active() const { return lcid_.active() && info_.active(); }

    // Static, so a value set by one test outlives its fixture; a test sets the locale and country
    // it depends on.
    static inline LCID lcid = 0x0409;
    static inline std::wstring country = L"1";

private:
    static LCID WINAPI UserLcid() { return lcid; }
    static int WINAPI LocaleInfo(LCID locale, LCTYPE type, LPWSTR data, int size) {
        if (locale != LOCALE_USER_DEFAULT || type != LOCALE_ICOUNTRY)
            return real(locale, type, data, size);
        // The size counts characters with the terminator: country 44 needs 3, and a buffer of 2
        // gets 0.
        if (size < static_cast<int>(country.size() + 1))
            return 0;
        country.copy(data, country.size());
        data[country.size()] = L'\0';
        return static_cast<int>(country.size() + 1);
    }
    static inline decltype(GetLocaleInfoW)* real = nullptr;
    ImportPatch lcid_;
    ImportPatch info_;
};

struct FirstRunFixture {
    TestFolder work;
    FakeRegistry registry;
    LocaleStandIn locale;
    std::wstring userCodeIni = work.File(kUserCodeIniName);
    std::wstring settingsIni = work.File(L"TK2ET170.ini");
    std::wstring installList = work.File(L"TK2ET172.ini");
    std::wstring section = L"KELM First Run [1]";
    PrinterContext context = Open();

    FirstRunFixture() {
        registry.SetText(kDriverKey, kMachineWorkFolderValue, work.path());
        registry.AddKey(HelpFileKey());
    }

    // A context without a printer: its names and paths are the fixture's.
    PrinterContext Open() const {
        // The model gets bare pointers into the fixture's strings, so a context from here must not
        // outlive the fixture, and the two paths must not change while it is used.
        PrinterContext opened = MakeContextWith(nullptr);
        opened.work.printerName = section;
        opened.work.driverName = kHelpDriver;
        opened.model.settingsIniName = settingsIni.c_str();
        opened.model.installListName = installList.c_str();
        opened.model.driverType = 1;                   // export
        opened.work.useMutex = false;                  // machine-wide; other test programs check it meanwhile
        SetItemValue(opened, Item::kdmLanguageID, 1);  // "us"
        return opened;
    }

    static std::wstring HelpFileKey() {
        return std::wstring(L"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\") +
               kBuildEnvironment + L"\\Drivers\\" + (IsWindows2000OrLater() ? L"Version-3" : L"Version-2") +
               L"\\" + kHelpDriver;
    }
    // An empty name serves the tests as a driver without a help file.
    void SetHelpFile(const wchar_t* name) { registry.SetText(HelpFileKey(), L"Help File", name); }

    std::wstring Read(const std::wstring& path, std::wstring_view sectionName, const wchar_t* key) const {
        return ReadIniString(sectionName, key, kAbsent, 300, path);
    }
    std::wstring Key(const wchar_t* key) const { return Read(userCodeIni, section, key); }
    void SetKey(const wchar_t* key, const wchar_t* value) const {
        REQUIRE(WriteIniString(section, key, value, userCodeIni));
    }
};

}  // namespace kelm::test
