// What a refused file or a trial load leaves of the selected quality set's file.
#include <doctest/doctest.h>
#include <windows.h>

#include <string>

#include "kelm/model_ids.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "platform/ini.h"
#include "settings/environment/settings_paths.h"
#include "settings/settings_files/settings_files.h"
#include "settings/stored_lists/presets.h"
#include "settings/stored_lists/quality_sets.h"
#include "wrapper_fixture.h"

namespace kelm::test {
namespace {

constexpr std::uint32_t kUserMacroOn = 1;     // kdmUseUserMacro
constexpr std::uint32_t kFirstSetMacro = 32;  // kdmUserPrintMacro of quality set 0

// Changes only the first match and requires that there is one, so a text without the expected key
// stops the test instead of passing on as an unchanged copy.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    REQUIRE(at != std::string::npos);
    return text.replace(at, from.size(), to);
}

TEST_CASE(
    "a refused file and a trial load leave the selected quality set's file; an accepted load saves it") {
    WrapperPrinter printer;
    PrinterContext& context = *printer.context;
    const std::wstring settingsIni = GetSettingsIniPath(context);
    const std::wstring section = GetPrinterSectionName(context);
    const std::wstring qualityFile = printer.File(L"quality0.ksq");
    REQUIRE(WriteIniString(section, L"QualityList0", qualityFile.c_str(), settingsIni));
    REQUIRE(WriteIniString(section, L"QualityCount", L"1", settingsIni));
    SetItemValue(context, Item::wdmBrightnessText, 5);
    SaveQualitySetByIndex(context, 0);
    // Set 0 is stored with brightness 5 before its macro is selected, so the settings file saved
    // next is written with that set selected and the value still 5.
    SetItemValue(context, Item::kdmUseUserMacro, kUserMacroOn);
    SetItemValue(context, Item::kdmUserPrintMacro, kFirstSetMacro);

    const std::wstring path = printer.File(L"quality.kst");
    REQUIRE(SaveSettingsFile(context, path, {}));
    const std::wstring refused = printer.File(L"refused.kst");
    // Only the version differs from the accepted file: 410 has major version 4 where 310 has 3, so
    // the refusal can have no other cause.
    WriteText(refused, Replaced(FileText(path), "KstVersion=310", "KstVersion=410"));
    // The set's file now holds another value than the settings file.
    const std::string edited =
        Replaced(FileText(qualityFile), "\r\nwdmBrightnessText=5\r\n", "\r\nwdmBrightnessText=3\r\n");
    WriteText(qualityFile, edited);

    // The call returns true even for the refused file, so the outcome has to be read from
    // GetSettingsFileResult.
    CHECK(LoadSettingsFile(context, refused, {}));
    CHECK(GetSettingsFileResult(context) == SettingsFileResult::HeaderRefused);
    CHECK(FileText(qualityFile) == edited);
    // The quiet load is the trial: it ends as Done, yet the set's file must still say 3.
    LoadSettingsFile(context, path, {SettingsFileFlag::Quiet});
    CHECK(GetSettingsFileResult(context) == SettingsFileResult::Done);
    CHECK(FileText(qualityFile) == edited);

    // This load comes last because it changes the set's file. Without Quiet the same settings file
    // puts 5 back in place of 3, and comparing the whole text shows that no other line changed.
    LoadSettingsFile(context, path, {});
    CHECK(GetSettingsFileResult(context) == SettingsFileResult::Done);
    CHECK(FileText(qualityFile) ==
          Replaced(edited, "\r\nwdmBrightnessText=3\r\n", "\r\nwdmBrightnessText=5\r\n"));
}

}  // namespace
}  // namespace kelm::test
