// The export of a printer's settings package: the package with the printer configuration, the
// custom sizes and the stamps, a file for each preset and quality set, and the list beside the
// settings file. Each file is assembled in memory and written once.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/path_names.h"
#include "platform/text.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/packages/package_file_text.h"
#include "settings/packages/package_layout.h"
#include "settings/packages/settings_packages.h"
#include "settings/resources/display_language.h"
#include "settings/settings_files/settings_file_engine.h"
#include "settings/settings_files/settings_file_io.h"
#include "settings/settings_files/settings_files.h"
#include "settings/stored_lists/custom_sizes.h"
#include "settings/stored_lists/presets.h"
#include "settings/stored_lists/quality_sets.h"
#include "settings/stored_lists/stamps.h"

namespace kelm {
namespace {

// The room of one section read whole from a file, in bytes of 8-bit text.
constexpr std::size_t kSectionLimit = 32767;
constexpr std::string_view kScenarioSection = "ScenarioInstallData";
constexpr std::string_view kConditionSection = "condition";
constexpr std::string_view kDisableSection = "disable";
constexpr std::string_view kSystemFolderMark = "%sysdir%";

// What every file of the export needs, read once.
struct ExportPlan {
    std::wstring folder;
    Base36Code code{};
    Base36Code qualityCode{};  // the code one up
    std::string languageSection;
    std::string printerSection;
    FileImage settingsIni;
    std::size_t presetCount = 0;
    std::size_t qualityCount = 0;
    int stampCount = 0;
    std::vector<IniKeyValue> scenario;
};

std::string Number(std::size_t value) { return std::to_string(value); }

std::vector<IniKeyValue> ScenarioKeys(PrinterContext& context) {
    const wchar_t* version = context.model.descriptionVersion;
    return {{"DriverType", "KELM"},
            {"KstFileOSVersion", "1"},
            {"DriverVersion", WideToAnsi(version != nullptr ? version : L"")},
            {"DrvInst", WideToAnsi(GetDriverName(context))}};
}

// A count of the settings ini, never below 0 nor above `limit`.
std::size_t ReadCount(std::string_view image, std::string_view section, std::string_view key, int limit) {
    SectionImage found(image, section);
    return static_cast<std::size_t>(std::clamp(found.ReadInt(key, 0), 0, limit));
}

std::string ReadListValue(const ExportPlan& plan, const std::wstring& key) {
    SectionImage list(plan.settingsIni.text, plan.printerSection);
    return std::string(list.ReadString(WideToAnsi(key)).value_or(""));
}

std::optional<ExportPlan> PlanExport(std::wstring_view packagePath, PrinterContext& context) {
    const std::optional<Base36Code> code = PackageCodeOf(packagePath);
    const std::wstring& iniPath = GetSettingsIniPath(context);
    if (!code || !context.settings || !IsAbsolutePath(iniPath))
        return std::nullopt;
    ExportPlan plan;
    plan.folder = GetFolderPart(packagePath);
    plan.code = *code;
    plan.qualityCode = *code;
    IncrementBase36Code(plan.qualityCode);
    plan.languageSection = WideToAnsi(SanitizeSectionName(GetLanguageSectionName(context)));
    plan.printerSection = WideToAnsi(SanitizeSectionName(GetPrinterSectionName(context)));
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, iniPath.c_str());
    plan.settingsIni = ReadFileImage(iniPath);
    if (plan.settingsIni.state == FileImage::State::Failed)
        return std::nullopt;
    // The digits of the file names number at most 36 files of each kind.
    const auto fileLimit = static_cast<int>(kBase36DigitCount);
    plan.presetCount = ReadCount(plan.settingsIni.text, plan.printerSection, "Count", fileLimit);
    plan.qualityCount = ReadCount(plan.settingsIni.text, plan.printerSection, "QualityCount", fileLimit);
    plan.stampCount = static_cast<int>(
        ReadCount(plan.settingsIni.text, plan.languageSection, "StampCount", kUncountedStamp));
    plan.scenario = ScenarioKeys(context);
    return plan;
}

std::wstring InFolder(const ExportPlan& plan, const std::wstring& name) { return plan.folder + L"\\" + name; }

bool WriteScenarioInstallData(std::wstring_view settingsFile, const ExportPlan& plan) {
    PackageFileText file;
    file.SetKeys(kScenarioSection, plan.scenario);
    return file.Write(settingsFile);
}

// "NumDeficonfiles" or "NumDefqualityfiles" and the files' entries, each in the system-folder
// form that an installation expands into the machine work folder.
void AddFileEntries(std::vector<IniKeyValue>& keys, std::string_view kind, std::size_t count,
                    const auto& fileName) {
    keys.push_back({"NumDef" + std::string(kind), Number(count)});
    for (std::size_t index = 0; index < count; ++index)
        keys.push_back({"Def" + std::string(kind) + Number(index + 1),
                        std::string(kSystemFolderMark) + WideToAnsi(fileName(index))});
}

bool WritePackageFile(std::wstring_view settingsFile, std::wstring_view packagePath, const ExportPlan& plan,
                      PrinterContext& context) {
    std::vector<IniKeyValue> keys = SettingsHeaderKeys(context, SettingsHeader::Full);
    std::vector<IniKeyValue> printerConfig = PrinterConfigKeys(context, SettingsFileFlag::PackageSection);
    keys.insert(keys.end(), printerConfig.begin(), printerConfig.end());
    AddFileEntries(keys, "iconfiles", plan.presetCount,
                   [&](std::size_t index) { return PresetFileName(plan.code, index); });
    AddFileEntries(keys, "qualityfiles", plan.qualityCount,
                   [&](std::size_t index) { return QualityFileName(plan.qualityCode, index); });
    keys.push_back({"FreeSizeCount", Number(kStoredFreeSizes)});
    keys.push_back({"StampCount", Number(static_cast<std::size_t>(plan.stampCount))});

    PackageFileText package;
    package.SetKeys(plan.languageSection, keys);
    std::vector<std::wstring> sections;
    sections.reserve(static_cast<std::size_t>(kStoredFreeSizes) + static_cast<std::size_t>(plan.stampCount));
    for (int index = 0; index < kStoredFreeSizes; ++index)
        sections.push_back(FormatFreeSizeSection(context, index));
    for (int index = 0; index < plan.stampCount; ++index)
        sections.push_back(FormatStampSection(context, index));
    for (const std::wstring& name : sections) {
        const std::string section = WideToAnsi(SanitizeSectionName(name));
        const std::string lines = ReadSectionLines(plan.settingsIni.text, section, kSectionLimit);
        if (lines.empty())
            return false;
        package.PutSection(section, lines);
    }
    std::vector<IniKeyValue> scenario = plan.scenario;
    scenario.push_back({"DefaultKstName", WideToAnsi(settingsFile)});
    package.SetKeys(kScenarioSection, scenario);
    return package.Write(packagePath);
}

// A stored file's printer section as the language section of a package file, with the list's
// texts for it; false when the stored file has no such section.
bool AddStoredSettings(PackageFileText& file, const ExportPlan& plan, const FileImage& stored,
                       std::vector<IniKeyValue> texts) {
    const std::string lines = ReadSectionLines(stored.text, plan.printerSection, kSectionLimit);
    if (lines.empty())
        return false;
    file.PutSection(plan.languageSection, lines);
    file.SetKeys(plan.languageSection, texts);
    return true;
}

FileImage ReadStoredFile(const ExportPlan& plan, const std::wstring& key) {
    const std::wstring path = AnsiToWide(ReadListValue(plan, key));
    if (!IsAbsolutePath(path))
        return {};
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str());
    return ReadFileImage(path);
}

bool WritePackagePresetFiles(const ExportPlan& plan) {
    for (std::size_t index = 0; index < plan.presetCount; ++index) {
        const int slot = static_cast<int>(index);
        const FileImage stored = ReadStoredFile(plan, FormatPresetKey(slot));
        PackageFileText file;
        if (!AddStoredSettings(
                file, plan, stored,
                {{"setname", ReadListValue(plan, FormatPresetKey(slot, PresetKeyPart::Name))},
                 {"setcomment", ReadListValue(plan, FormatPresetKey(slot, PresetKeyPart::Comment))}}))
            return false;
        for (std::string_view name : {kConditionSection, kDisableSection}) {
            const std::string lines = ReadSectionLines(stored.text, name, kSectionLimit);
            if (!lines.empty())
                file.PutSection(name, lines);
        }
        file.SetKeys(kScenarioSection, plan.scenario);
        if (!file.Write(InFolder(plan, PresetFileName(plan.code, index))))
            return false;
    }
    return true;
}

bool WritePackageQualityFiles(const ExportPlan& plan) {
    for (std::size_t index = 0; index < plan.qualityCount; ++index) {
        const std::wstring key = FormatQualitySetKey(static_cast<int>(index));
        const FileImage stored = ReadStoredFile(plan, key);
        PackageFileText file;
        if (!AddStoredSettings(file, plan, stored, {{"qualityname", ReadListValue(plan, key + L"Name")}}))
            return false;
        file.SetKeys(kScenarioSection, plan.scenario);
        if (!file.Write(InFolder(plan, QualityFileName(plan.qualityCode, index))))
            return false;
    }
    return true;
}

// The list's section is written whole, so that no entry of an earlier export stays in it.
bool WritePackageList(std::wstring_view settingsFile, std::wstring_view packagePath, const ExportPlan& plan) {
    const std::wstring listPath = ReplaceFileExtension(settingsFile, kListExtension);
    if (listPath.empty())
        return false;
    SectionText lines;
    bool fits = lines.AppendKeyLine("TOVEKKELMDriverFileList", "1") &&
                lines.AppendKeyLine(WideToAnsi(kSettingsPackageKey), WideToAnsi(packagePath));
    std::size_t entry = 0;
    for (std::size_t index = 0; index < plan.presetCount; ++index)
        fits = fits && lines.AppendKeyLine("OtherFiles" + Number(++entry),
                                           WideToAnsi(InFolder(plan, PresetFileName(plan.code, index))));
    for (std::size_t index = 0; index < plan.qualityCount; ++index)
        fits =
            fits && lines.AppendKeyLine("OtherFiles" + Number(++entry),
                                        WideToAnsi(InFolder(plan, QualityFileName(plan.qualityCode, index))));
    for (const IniKeyValue& key : plan.scenario)
        fits = fits && lines.AppendKeyLine(key.key, key.value);
    if (!fits)
        return false;
    PackageFileText list;
    list.PutSection(kScenarioSection, lines.Text());
    return list.Write(listPath);
}

}  // namespace

bool ExportSettingsPackage(std::wstring_view settingsFile, std::wstring_view packagePath,
                           PrinterContext& context) {
    const std::optional<ExportPlan> plan = PlanExport(packagePath, context);
    if (!plan)
        return false;
    return WriteScenarioInstallData(settingsFile, *plan) &&
           WritePackageFile(settingsFile, packagePath, *plan, context) && WritePackagePresetFiles(*plan) &&
           WritePackageQualityFiles(*plan) && WritePackageList(settingsFile, packagePath, *plan);
}

}  // namespace kelm
