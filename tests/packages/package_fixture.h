// A printer of the test's own whose machine work folder is a test folder, with a settings file
// beside its settings ini, and the names a package of it is given.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "engine_fixture.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "settings/packages/settings_packages.h"
#include "settings/resources/display_language.h"
#include "settings/stored_lists/presets.h"
#include "test_files.h"

namespace kelm::test {

struct PackagePrinter : EnginePrinter {
    std::wstring settingsFile = printer.printer.folder().File(L"Office.kst");
    std::wstring listFile = printer.printer.folder().File(L"Office.lst");
    std::wstring packagesFolder = work.File(L"kelm");

    std::wstring Language() { return std::wstring(GetLanguageSectionName(context)); }
    std::string AnsiLanguage() { return WideToAnsi(Language()); }
    std::string PrinterSection() { return WideToAnsi(GetPrinterSectionName(context)); }

    std::wstring Key(std::wstring_view section, const wchar_t* key, const std::wstring& file) const {
        return ReadIniString(section, key, L"<absent>", 1025, file);
    }
    void SetKey(std::wstring_view section, const wchar_t* key, std::wstring_view value,
                const std::wstring& file) const {
        const std::wstring text(value);
        WriteIniString(section, key, text.c_str(), file);
    }
    void SetListKey(std::wstring_view key, std::wstring_view value) {
        const std::wstring keyText(key);
        SetKey(GetPrinterSectionName(context), keyText.c_str(), value, printer.iniPath);
    }
};

}  // namespace kelm::test
