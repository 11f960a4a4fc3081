// The export of a printer's settings package: the package, a file for each preset and quality
// set and the list, compared byte for byte where their form is fixed, and the package taken in
// again by a second printer.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "package_fixture.h"
#include "platform/path_names.h"
#include "printer_config_keys.h"
#include "settings/environment/names.h"
#include "settings/provisioning/default_imports.h"
#include "settings/provisioning/provisioning.h"
#include "settings/settings_files/settings_file_conditions.h"
#include "settings/settings_files/settings_files.h"
#include "settings/stored_lists/custom_sizes.h"
#include "settings/stored_lists/stamps.h"
#include "stand_ins.h"
#include "wide_text.h"

namespace kelm::test {
namespace {

// Twelve presets take the last digit of the file names past 9: presets 10 and 11 end in A and B.
// Raising the count also means extending kDigits and changing the literal file counts and the
// check for a file ending in C further down.
constexpr int kPresets = 12;
constexpr int kQualitySets = 2;
// The package's code ends in 'Z': the quality files' code carries into the digit before.
constexpr wchar_t kPresetCode[] = L"KI9UGAZ";
constexpr wchar_t kQualityCode[] = L"KI9UGB0";
constexpr wchar_t kDigits[] = L"0123456789AB";

std::string Ansi(std::wstring_view text) { return WideToAnsi(text); }

// Sets up a printer with stored custom sizes, twelve listed presets and two listed quality sets,
// which Export then turns into a package. Doctest builds the fixture anew for each test case and
// for each pass through its subcases, so a test may damage the stored files without affecting the
// others.
struct ExportPrinter : PackagePrinter {
    // The folder has to be declared before the package path, because members are initialized in
    // the order of their declaration and the path is built from it.
    std::wstring folder = packagesFolder + L"\\20040517123456Office";
    std::wstring package = folder + L"\\KI9UGAZ1.ksb";

    ExportPrinter() {
        // CreateDirectoryW makes one level only, so the parent has to come first.
        CreateDirectoryW(packagesFolder.c_str(), nullptr);
        CreateDirectoryW(folder.c_str(), nullptr);
        // All sizes are saved up front, since an export fails at the first size whose section
        // cannot be read.
        for (int index = 0; index < kStoredFreeSizes; ++index)
            SaveFreeSize(context, index);
        SetListKey(L"Count", std::to_wstring(kPresets));
        for (int index = 0; index < kPresets; ++index) {
            const std::wstring number = std::to_wstring(index);
            const std::wstring stored = printer.printer.folder().File(L"Preset" + number + L".kst");
            // The number is appended to the digit 1 as text, so each preset has its own scale:
            // preset 0 has 10, preset 7 has 17 and preset 11 has 111. The later imports recognize
            // a preset by this value.
            std::string text =
                "[" + PrinterSection() + "]\r\nKstVersion=310\r\nkdmScaleH=1" + Ansi(number) + "\r\n";
            // Only the first preset has further sections. The blank line between them is there to
            // show that the export leaves it out.
            if (index == 0)
                text += "[condition]\r\nConditionOption1_1=Foo\r\n\r\n[disable]\r\nOther Driver=1\r\n";
            WriteText(stored, text);
            // A preset takes three keys: the bare one holds the path of the stored file, and those
            // with Name and Comment hold the texts that the export writes into the preset's own
            // file.
            SetListKey(L"PresetList" + number, stored);
            SetListKey(L"PresetList" + number + L"Name", L"Name" + number);
            SetListKey(L"PresetList" + number + L"Comment", L"Comment " + number);
        }
        SetListKey(L"QualityCount", std::to_wstring(kQualitySets));
        for (int index = 0; index < kQualitySets; ++index) {
            const std::wstring number = std::to_wstring(index);
            const std::wstring stored = printer.printer.folder().File(L"Quality" + number + L".ksq");
            WriteText(stored, "[" + PrinterSection() + "]\r\nKstVersion=310\r\nkdmUserPrintMacro=3" +
                                  Ansi(number) + "\r\n");
            // A quality set has a path and a name but no comment key.
            SetListKey(L"QualityList" + number, stored);
            SetListKey(L"QualityList" + number + L"Name", L"Fine " + number);
        }
    }

    // The dialog's order: the whole settings into the package's language section, then the rest.
    bool Export() {
        // REQUIRE ends the test if this save fails, so a false result from Export comes from the
        // export step alone.
        REQUIRE(SaveSettingsFile(context, package, {.flags = SettingsFileFlag::SaveToLanguageSection}));
        return ExportSettingsPackage(settingsFile, package, context);
    }

    // This text closes the preset and quality files, is the whole of the settings file, and
    // supplies the last keys of the list and nearly the last of the package.
    std::string Scenario() {
        return "[ScenarioInstallData]\r\nDriverType=KELM\r\nKstFileOSVersion=1\r\nDriverVersion=4."
               "88\r\nDrvInst=" +
               Ansi(GetDriverName(context)) + "\r\n";
    }
    // Preset 3 gives KI9UGAZ3.ksd and preset 10 gives KI9UGAZA.ksd. The index must stay below 12,
    // the number of digits in kDigits.
    std::wstring PresetFile(int index) const {
        return folder + L"\\" + kPresetCode + kDigits[index] + L".ksd";
    }
    std::wstring QualityFile(int index) const {
        return folder + L"\\" + kQualityCode + kDigits[index] + L".ksq";
    }

    // The text of a section of a file, its header line included.
    static std::string SectionOf(const std::string& text, std::string_view name) {
        const std::optional<ImageSection> found = FindIniSectionInImage(text, name);
        // The marker keeps an absent section apart from one that is there but has no keys.
        return found ? text.substr(found->offset, found->length) : std::string("<missing>");
    }
};

TEST_CASE_FIXTURE(ExportPrinter, "an export writes the preset, quality and list files to the byte") {
    REQUIRE(Export());
    const std::string language = AnsiLanguage();
    // The stored file's printer section is renamed to the language, the name and comment from the
    // list are added at its end, the other sections follow, and the scenario section comes last.
    CHECK(ReadText(PresetFile(0)) ==
          "[" + language +
              "]\r\nKstVersion=310\r\nkdmScaleH=10\r\nsetname=Name0\r\nsetcomment=Comment 0\r\n"
              "[condition]\r\nConditionOption1_1=Foo\r\n[disable]\r\nOther Driver=1\r\n" +
              Scenario());
    // These presets have no further sections, so the scenario follows the comment directly. Preset
    // 11, for example, has kdmScaleH=111 and setname=Name11.
    for (int index = 1; index < kPresets; ++index) {
        const std::string number = std::to_string(index);
        CHECK(ReadText(PresetFile(index)) == "[" + language + "]\r\nKstVersion=310\r\nkdmScaleH=1" + number +
                                                 "\r\nsetname=Name" + number + "\r\nsetcomment=Comment " +
                                                 number + "\r\n" + Scenario());
    }
    for (int index = 0; index < kQualitySets; ++index) {
        const std::string number = std::to_string(index);
        CHECK(ReadText(QualityFile(index)) == "[" + language + "]\r\nKstVersion=310\r\nkdmUserPrintMacro=3" +
                                                  number + "\r\nqualityname=Fine " + number + "\r\n" +
                                                  Scenario());
    }
    // C is the digit after B, so this file would be a thirteenth preset.
    CHECK_FALSE(Exists(folder + L"\\" + kPresetCode + L"C.ksd"));

    std::string list =
        "[ScenarioInstallData]\r\nTOVEKKELMDriverFileList=1\r\nDefaultKst=" + Ansi(package) + "\r\n";
    // The entries count from 1 and run on from the presets to the quality sets: index 11 gives
    // OtherFiles12 for the last preset, and index 12 gives OtherFiles13 for the first quality set.
    for (int index = 0; index < kPresets + kQualitySets; ++index) {
        const std::wstring file = index < kPresets ? PresetFile(index) : QualityFile(index - kPresets);
        list += "OtherFiles" + std::to_string(index + 1) + "=" + Ansi(file) + "\r\n";
    }
    // The scenario's header is cut off because its keys continue the section that the list has
    // already opened.
    CHECK(ReadText(listFile) == list + Scenario().substr(std::string("[ScenarioInstallData]\r\n").size()));
    CHECK(ReadText(settingsFile) == Scenario());
}

TEST_CASE_FIXTURE(ExportPrinter,
                  "the package names its files and carries the configuration, sizes and stamps") {
    SUBCASE("without stamps") {}
    // Doctest runs the whole test once for each subcase, so the checks below see first no stamps
    // and then two. SaveStamp stores the current item values, which is why each text is set just
    // before its save.
    SUBCASE("with two stamps") {
        SetText(Item::wdmWmChar, L"A");
        SaveStamp(context, 0);
        SetText(Item::wdmWmChar, L"B");
        SaveStamp(context, 1);
    }
    const int stamps = GetStampCount(context);
    REQUIRE(Export());
    const std::string text = ReadText(package);
    const std::string language = AnsiLanguage();
    const std::string ini = ReadText(printer.iniPath);

    // The language section ends with the printer configuration and the package's own keys.
    std::string keys(kPrinterConfigText.substr(std::string("[KELMPrnSection]\r\n").size()));
    keys += "NumDeficonfiles=12\r\n";
    // Entries count from 1 but file names from 0, so Deficonfiles1 names KI9UGAZ0.ksd. No
    // backslash stands between %sysdir% and the name.
    for (int index = 0; index < kPresets; ++index)
        keys += "Deficonfiles" + std::to_string(index + 1) + "=%sysdir%" +
                Ansi(GetFileNamePart(PresetFile(index))) + "\r\n";
    keys +=
        "NumDefqualityfiles=2\r\nDefqualityfiles1=%sysdir%KI9UGB00.ksq\r\nDefqualityfiles2=%sysdir%KI9UGB01."
        "ksq\r\n";
    keys += "FreeSizeCount=10\r\nStampCount=" + std::to_string(stamps) + "\r\n";
    const std::string section = SectionOf(text, language);
    // Only the start and the end of the section are fixed here; the saved settings in between are
    // not spelled out.
    CHECK(section.starts_with("[" + language + "]\r\nKstVersion=310\r\nKstMachine=169\r\n"));
    CHECK(section.ends_with(keys));

    for (int index = 0; index < kStoredFreeSizes; ++index) {
        const std::string name = Ansi(FormatFreeSizeSection(context, index));
        // The sections must arrive in the package under the same name and with the same bytes as
        // in the printer's ini file.
        CHECK(SectionOf(text, name) == SectionOf(ini, name));
    }
    for (int index = 0; index < stamps; ++index) {
        const std::string name = Ansi(FormatStampSection(context, index));
        CHECK(SectionOf(text, name) == SectionOf(ini, name));
    }
    // The index equal to the count is one past the last stamp, so no section may exist for it.
    CHECK(SectionOf(text, Ansi(FormatStampSection(context, stamps))) == "<missing>");
    // Only in the package does the scenario section get this extra key, which holds the path of
    // the settings file.
    CHECK(text.ends_with(Scenario() + "DefaultKstName=" + Ansi(settingsFile) + "\r\n"));
}

TEST_CASE_FIXTURE(ExportPrinter, "an export stops at the first section it cannot read") {
    SUBCASE("a custom size that was never saved") {
        // Null for both key and value deletes the whole section, which leaves the last of the ten
        // sizes without one.
        WriteIniString(FormatFreeSizeSection(context, 9), nullptr, nullptr, printer.iniPath);
        CHECK_FALSE(Export());
        // These checks fix the order of the export: the settings file is already written when the
        // sizes are read, while the package's file entries and the preset files come later.
        CHECK(ReadText(settingsFile) == Scenario());
        CHECK(ReadText(package).find("NumDeficonfiles") == std::string::npos);
        CHECK_FALSE(Exists(PresetFile(0)));
    }
    SUBCASE("a preset file without the printer's section") {
        // The file exists but lacks the section that the export looks for. Presets 0 to 2 are
        // written before it is reached, and the quality sets would only come after the presets.
        WriteText(printer.printer.folder().File(L"Preset3.kst"), "[Other]\r\nkdmScaleH=5\r\n");
        CHECK_FALSE(Export());
        CHECK(Exists(PresetFile(2)));  // what was written stays
        CHECK_FALSE(Exists(PresetFile(3)));
        CHECK_FALSE(Exists(QualityFile(0)));
    }
    // This holds for both subcases: an export that stopped early leaves no list behind.
    CHECK_FALSE(Exists(listFile));
}

TEST_CASE_FIXTURE(ExportPrinter, "a second printer takes in the exported package") {
    SetItemValue(context, Item::kdmScaleH, 150);
    SetItemValue(context, Item::kdmPrinterMemory, 5);
    SetText(Item::wdmFreeSizeName, L"Cheque");
    SetItemValue(context, Item::wdmFreeSizeWidth, 4800);
    // The size is stored from the current item values, so its name and width have to be set first.
    // The same goes for the stamp below, and both must be stored before the export.
    SaveFreeSize(context, 3);
    SetText(Item::wdmWmChar, L"DRAFT");
    SaveStamp(context, 0);
    REQUIRE(Export());

    PersistencePrinter second;
    REQUIRE(second.printer.ready());
    PrinterContext other = second.Open();
    SetItemValue(other, Item::kdmLanguageID, kLanguage);
    ApplyPackageDeviceSettings(package, Language(), other);
    ImportPackageCustomSizes(package, Language(), other);
    ImportPackageStamps(package, Language(), other);
    CHECK(GetItemValue(other, Item::kdmScaleH) == 150);
    CHECK(GetItemValue(other, Item::kdmPrinterMemory) == 5);

    // The imported size is only in the second printer's stored list until this call brings it into
    // the item values that are checked.
    LoadFreeSize(other, 3);
    CHECK(Text(Item::wdmFreeSizeName, &other) == L"Cheque");
    CHECK(GetItemValue(other, Item::wdmFreeSizeWidth) == 4800);
    CHECK(GetStampCount(other) == 1);
    LoadStamp(other, 0);
    CHECK(Text(Item::wdmWmChar, &other) == L"DRAFT");

    const std::wstring preset = folder + L"\\" + kPresetCode + L"7.ksd";
    LoadSettingsFile(other, preset,
                     {.flags = SettingsFileFlag::PresetClass | SettingsFileFlag::LanguageSection});
    // 17 is the scale of preset 7, and it replaces the 150 taken from the package above.
    CHECK(GetItemValue(other, Item::kdmScaleH) == 17);
}

// The files of an exported package as an administrator ships them: in the driver folder, from
// which an installation copies them into place.
TEST_CASE_FIXTURE(ExportPrinter, "a second printer imports the exported presets and quality sets") {
    REQUIRE(Export());
    TestFolder drivers(L"drivers");
    DriverInfoStandIn driverInfo(drivers.path() + L"\\");
    // The package, twelve presets and two quality sets make 15 files to ship.
    std::vector<std::wstring> shipped{package};
    for (int index = 0; index < kPresets; ++index)
        shipped.push_back(PresetFile(index));
    for (int index = 0; index < kQualitySets; ++index)
        shipped.push_back(QualityFile(index));
    for (const std::wstring& file : shipped)
        REQUIRE(CopyFileW(file.c_str(), drivers.File(GetFileNamePart(file)).c_str(), FALSE));
    // The preset files are placed where the package's entries expand to.
    for (int index = 0; index < kPresets; ++index)
        DeleteFileW(work.File(GetFileNamePart(PresetFile(index))).c_str());

    PersistencePrinter second;
    REQUIRE(second.printer.ready());
    PrinterContext other = second.Open();
    SetItemValue(other, Item::kdmLanguageID, kLanguage);
    const std::wstring shippedPackage = drivers.File(GetFileNamePart(package));
    // As a set-up does: the files are put in place first, then listed.
    for (const std::uint32_t flags : {ImportFlag::CopyFiles, ImportFlag::RebuildList}) {
        // Both imports have to report success in each of the two passes, whether the pass copies
        // files or builds the list.
        CHECK(ImportDefaultPresets(shippedPackage, Language(), flags, other));
        CHECK(ImportDefaultQualitySets(shippedPackage, Language(), flags, other));
    }

    // The fallback text lets a key that was not written fail with a visible value instead of
    // passing as an empty one.
    auto listKey = [&](const std::wstring& key) {
        return ReadIniString(GetPrinterSectionName(other), key.c_str(), L"<absent>", 600, second.iniPath);
    };
    CHECK(listKey(L"Count") == std::to_wstring(kPresets));
    // List keys count from 0, so the twelfth file entry of the package becomes PresetList11. Its
    // name comes from the setname line that the export wrote into the preset's file.
    CHECK(listKey(L"PresetList11Name") == std::wstring(L"Name11"));
    CHECK(listKey(L"PresetList11Comment") == std::wstring(L"Comment 11"));
    CHECK(listKey(L"QualityCount") == std::to_wstring(kQualitySets));
    CHECK(listKey(L"QualityList1Name") == std::wstring(L"Fine 1"));
    // Applying by list index shows that the order survived as well: entry 7 must lead to the file
    // with scale 17.
    ApplyPresetByIndex(other, 7);
    CHECK(GetItemValue(other, Item::kdmScaleH) == 17);
}

}  // namespace
}  // namespace kelm::test
