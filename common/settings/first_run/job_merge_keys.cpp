// The job-merge keys of a printer's section in the settings ini, taken from the install list's
// language section, and the keys that name the default package and ask for a preset refresh.
#include <string>
#include <string_view>

#include "platform/environment.h"
#include "platform/ini.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/first_run/first_run_defaults.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/resources/display_language.h"

namespace kelm {
namespace {

enum class MergeKeyKind {
    FromInstallList,  // copied from the install list
    DefaultPackage,   // the path of the default package
    PresetRefresh,    // "1" when only the empty keys were filled
};

struct MergeKeyRow {
    const wchar_t* name;
    MergeKeyKind kind;
};

constexpr MergeKeyRow kMergeKeys[] = {
    {L"MergeKey", MergeKeyKind::FromInstallList},
    {L"MergeSubKey", MergeKeyKind::FromInstallList},
    {L"MergeFilePath", MergeKeyKind::FromInstallList},
    {L"MergeFileName", MergeKeyKind::FromInstallList},
    {L"DrvDefJobMergeFileName", MergeKeyKind::FromInstallList},
    {L"DrvDefJobMergeFileExt", MergeKeyKind::FromInstallList},
    {L"DrvDefJobMergePath", MergeKeyKind::FromInstallList},
    {L"APIJobMergeFileName", MergeKeyKind::FromInstallList},
    {L"APIJobMergePath", MergeKeyKind::FromInstallList},
    {L"APIUseFlag", MergeKeyKind::FromInstallList},
    {L"DriverJobMergeFileName", MergeKeyKind::FromInstallList},
    {L"DriverJobMergePath", MergeKeyKind::FromInstallList},
    {L"SAVEPrnMethod", MergeKeyKind::FromInstallList},
    {L"SAVEACT_FILEMERGEPRINT", MergeKeyKind::FromInstallList},
    {L"APIAPLName", MergeKeyKind::FromInstallList},
    {L"APIAPLInfo", MergeKeyKind::FromInstallList},
    {L"DefaultKst", MergeKeyKind::DefaultPackage},
    {L"PresetRefresh", MergeKeyKind::PresetRefresh},
};

// The install list keeps the driver's default merge folder once for each system generation.
constexpr std::wstring_view kSystemPathKey = L"DrvDefJobMergePath";
constexpr std::wstring_view kWindows2000Suffix = L"2k";
constexpr std::wstring_view kWindowsNtSuffix = L"nt";
constexpr std::size_t kMergeValueChars = 1025;
constexpr wchar_t kRefreshOn[] = L"1";
constexpr wchar_t kRefreshOff[] = L"0";

std::wstring InstallListKey(std::wstring_view name) {
    std::wstring key(name);
    if (name == kSystemPathKey)
        key += IsWindows2000OrLater() ? kWindows2000Suffix : kWindowsNtSuffix;
    return key;
}

bool CopyMergeKeysFromInstallList(PrinterContext& context, bool fillEmptyOnly) {
    const std::wstring settingsIni = GetSettingsIniPath(context);
    const std::wstring printerName = GetPrinterName(context);
    const std::wstring languageSection(GetLanguageSectionName(context));
    if (settingsIni.empty() || printerName.empty() || languageSection.empty())
        return false;
    const std::wstring installList = GetInstallListPath(context);
    for (const MergeKeyRow& row : kMergeKeys) {
        if (row.kind == MergeKeyKind::PresetRefresh) {
            WriteIniString(printerName, row.name, fillEmptyOnly ? kRefreshOn : kRefreshOff, settingsIni);
            continue;
        }
        if (row.kind != MergeKeyKind::FromInstallList)
            continue;
        const std::wstring key = InstallListKey(row.name);
        const std::wstring value =
            ReadIniString(languageSection, key.c_str(), L"", kMergeValueChars, installList);
        if (!fillEmptyOnly || value.empty())
            WriteIniString(printerName, row.name, value.c_str(), settingsIni);
    }
    SaveDocumentAreaSettings(context.printer, context);
    return true;
}

bool WriteDefaultPackage(PrinterContext& context, std::wstring_view packagePath) {
    const std::wstring settingsIni = GetSettingsIniPath(context);
    const std::wstring printerName = GetPrinterName(context);
    if (packagePath.empty() || printerName.empty() || settingsIni.empty())
        return false;
    const std::wstring package(packagePath);
    for (const MergeKeyRow& row : kMergeKeys) {
        if (row.kind == MergeKeyKind::DefaultPackage)
            WriteIniString(printerName, row.name, package.c_str(), settingsIni);
    }
    return true;
}

}  // namespace

bool CopyJobMergeKeys(PrinterContext& context, JobMergeCopy type, std::wstring_view packagePath) {
    switch (type) {
        case JobMergeCopy::FromInstallList:
            return CopyMergeKeysFromInstallList(context, false);
        case JobMergeCopy::FillEmpty:
            return CopyMergeKeysFromInstallList(context, true);
        case JobMergeCopy::DefaultPackage:
            return WriteDefaultPackage(context, packagePath);
    }
    return false;
}

}  // namespace kelm
