// The install-time import of the driver set: the install list and its files, the default
// settings package with its presets and quality sets, and the companion libraries in the system
// folder. A file that is missing or cannot be copied is passed over.
//
// Install list, language section: NumInstallfiles=<n> and Installfiles1 ... Installfiles<n>, each
// a path (expanded as an install file) whose file of the same name lies in the driver folder;
// DefaultKst=<settings package>.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/path_names.h"
#include "platform/system_paths.h"
#include "settings/environment/driver_files.h"
#include "settings/environment/settings_paths.h"
#include "settings/packages/settings_packages.h"
#include "settings/provisioning/default_imports.h"
#include "settings/resources/display_language.h"
#include "settings/settings_files/settings_files.h"
#include "settings/setup/printer_setup.h"

namespace kelm {
namespace {

constexpr wchar_t kInstallFileCountKey[] = L"NumInstallfiles";
constexpr wchar_t kInstallFileKeyPrefix[] = L"Installfiles";
constexpr UINT kNoInstallFileCount = 0xffff;  // the read default: the key is missing
constexpr UINT kMostInstallFiles = 0xfffe;

std::wstring_view NameOrEmpty(const wchar_t* name) { return name != nullptr ? name : L""; }

// The install list in place: an absolute name is refreshed from the driver folder; a relative one
// is used in the driver folder, or, before Windows 2000, from its copy in the system folder.
std::wstring PlaceInstallList(PrinterContext& context) {
    const std::wstring_view name = NameOrEmpty(context.model.installListName);
    if (name.empty())
        return {};
    if (IsAbsolutePath(name)) {
        InstallDriverFile(name, L"", InstallMode::Refresh, context);
        return std::wstring(name);
    }
    if (IsWindows2000OrLater())
        return AppendToFolder(GetDriverDirectory(context), name);
    InstallDriverFileToSystem(name, L"", InstallMode::Refresh, context);
    return MakeSystemFilePath(name);
}

// The default package named by the install list, placed as the install list is.
std::wstring PlacePackage(std::wstring_view installList, std::wstring_view language,
                          PrinterContext& context) {
    if (!IsAbsolutePath(installList))
        return {};
    std::wstring package = ReadIniString(language, kSettingsPackageKey, L"", kPathChars, installList);
    if (package.empty())
        return {};
    if (IsAbsolutePath(package)) {
        InstallDriverFile(package, L"", InstallMode::Refresh, context);
        return package;
    }
    if (IsWindows2000OrLater())
        return AppendToFolder(GetDriverDirectory(context), package);
    InstallDriverFileToSystem(package, L"", InstallMode::Refresh, context);
    return JoinPath(GetSystemFolder(), package);
}

void InstallCompanionLibrary(const wchar_t* name, PrinterContext& context) {
    if (!NameOrEmpty(name).empty())
        InstallDriverFileToSystem(name, L"", InstallMode::Refresh, context);
}

}  // namespace

void CopyInstallFiles(std::wstring_view installList, std::wstring_view languageSection,
                      PrinterContext& context) {
    const UINT count = ReadIniInt(languageSection, kInstallFileCountKey, kNoInstallFileCount, installList);
    if (count == kNoInstallFileCount || count == 0)
        return;
    const UINT last = std::min(count, kMostInstallFiles);
    for (UINT number = 1; number <= last; ++number) {
        const std::wstring key = kInstallFileKeyPrefix + std::to_wstring(number);
        const std::wstring entry = ReadIniString(languageSection, key.c_str(), L"", kPathChars, installList);
        if (entry.empty())
            continue;
        if (std::optional<std::wstring> target = ExpandInstallFilePath(entry, context))
            InstallDriverFile(*target, L"", InstallMode::Refresh, context);
    }
}

bool RunInstallImport(PrinterContext& context, std::uint32_t importFlags) {
    SpreadPackageSections(context);
    const std::wstring language(GetLanguageSectionName(context));
    const std::wstring installList = PlaceInstallList(context);
    if (!installList.empty())
        CopyInstallFiles(installList, language, context);

    const std::wstring package = PlacePackage(installList, language, context);
    if (!package.empty()) {
        const std::uint32_t flags = importFlags | ImportFlag::CopyFiles;
        ImportDefaultPresets(package, language, flags, context);
        ImportDefaultQualitySets(package, language, flags, context);
    }
    InstallCompanionLibrary(context.model.companionLibraryName, context);
    InstallCompanionLibrary(context.model.interfaceLibraryName, context);
    return true;
}

}  // namespace kelm
