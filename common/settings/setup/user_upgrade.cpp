// The checks that bring a user's copy of the settings up to date before the user interface
// works on it, and the upgrades they start: a version conversion in place, a re-import of the
// install list, or a set-up again.
#include "settings/setup/user_upgrade.h"
#include "settings/settings_files/settings_files.h"

#include <windows.h>

#include <cwchar>
#include <memory>
#include <optional>
#include <string>

#include "kelm/model.h"
#include "platform/driver_mutex.h"
#include "platform/environment.h"
#include "platform/ini.h"
#include "platform/spooler.h"
#include "settings/context/context_open.h"
#include "settings/devmode/settings_versions.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/environment/work_folder_setup.h"
#include "settings/environment/work_folders.h"
#include "settings/job_control/job_control_client.h"
#include "settings/persistence/printer_data_values.h"
#include "settings/provisioning/default_imports.h"
#include "settings/resources/display_language.h"
#include "settings/setup/install_stamp_keys.h"
#include "settings/setup/printer_setup.h"

namespace kelm {
namespace {

using namespace stamp_keys;

// An upgrade's context takes no driver mutex, since its steps take it where their writers need
// it, and skips the administrator test: every user brings their own copy up to date.
constexpr std::uint16_t kUpgradeOpenFlags = OpenFlag::NoLock | OpenFlag::NoRightsCheck;
constexpr std::uint32_t kUpgradeOpenMode = OpenMode::PropertySheets;
// The re-import keeps the installed copies that exist.
constexpr std::uint32_t kReimportFlags = ImportFlag::KeepExisting;
// Read as the default of "KstVersion", it tells that the key is missing.
constexpr INT kMissingVersion = 0xFFFF;

const ModelRecord& Model() { return *GetModelDescriptor().model; }

std::unique_ptr<PrinterContext> OpenUpgradeContext(PrinterHandle printer) {
    return OpenPrinterContextEx(printer, printer, kUpgradeOpenFlags, kUpgradeOpenMode);
}

// The steps of a conversion in place (with the stored lists saved again) or of a re-import.
void ReimportInstallList(PrinterHandle printer, PrinterContext& context, VersionClass versionClass) {
    RunInstallImport(context, kReimportFlags);
    if (versionClass == VersionClass::ConvertInPlace)
        ResaveStoredSettings(printer, context);
    CopyInstallListSettings(printer, InstallListCopy::VersionOnly, &context);
}

VersionClass ClassOfClientSettings(std::wstring_view section, std::wstring_view ini) {
    const UINT stored = ReadIniInt(section, kSettingsVersionKey, kMissingVersion, ini);
    if (stored == static_cast<UINT>(kMissingVersion))
        return VersionClass::SetUpAgain;
    return CompareSettingsVersions(stored, Model().settingsVersion);
}

bool IsCurrentDriverVersion(std::wstring_view section, std::wstring_view ini) {
    const std::wstring version = ReadIniString(section, kInstallVersion, L"", kStampTextChars, ini);
    return _wcsicmp(version.c_str(), Model().descriptionVersion) == 0;
}

// The client folder's stamp: the settings version and the driver version it was brought to.
void WriteClientStamp(std::wstring_view section, std::wstring_view ini) {
    const std::wstring settingsVersion = std::to_wstring(Model().settingsVersion);
    WriteIniString(section, kSettingsVersionKey, settingsVersion.c_str(), ini);
    WriteIniString(section, kInstallVersion, Model().descriptionVersion, ini);
}

// The settings versions of the user's and the machine's copies, read in the language section.
struct UserVersionCompare {
    bool pathsBuilt = false;
    std::optional<VersionClass> versionClass;  // empty when either version is missing
};

UserVersionCompare CompareUserSettingsVersions(PrinterHandle printer, PrinterContext& context) {
    const DriverMutexHold hold(nullptr);
    const std::wstring userIni = CopySettingsIniPath(SettingsIniOwner::CurrentUser, printer, Model());
    const std::wstring machineIni = CopySettingsIniPath(SettingsIniOwner::Machine, printer, Model());
    if (userIni.empty() || machineIni.empty())
        return {};
    const std::wstring_view section = GetLanguageSectionName(context);
    const UINT user = ReadIniInt(section, kSettingsVersionKey, kMissingVersion, userIni);
    const UINT machine = ReadIniInt(section, kSettingsVersionKey, kMissingVersion, machineIni);
    if (user == static_cast<UINT>(kMissingVersion) || machine == static_cast<UINT>(kMissingVersion))
        return {.pathsBuilt = true, .versionClass = std::nullopt};
    return {.pathsBuilt = true, .versionClass = CompareSettingsVersions(user, machine)};
}

bool UpgradeUserContext(PrinterHandle printer, PrinterContext& context, UserInstallState state) {
    VersionClass versionClass = VersionClass::SetUpAgain;
    if (state == UserInstallState::CompareVersions) {
        const UserVersionCompare compared = CompareUserSettingsVersions(printer, context);
        if (!compared.versionClass)
            return compared.pathsBuilt;
        versionClass = *compared.versionClass;
    }
    PrepareJobControlPrinter(context);
    if (versionClass == VersionClass::SetUpAgain) {
        if (!SetUpPrinter(printer, nullptr, SetupType::Initialize))
            return false;
    } else {
        ReimportInstallList(printer, context, versionClass);
    }
    if (!WriteInstallStamp(printer, InstallType::SetUp, StampFolder::User))
        return false;
    ApplyWorkFolderSecurity(context);
    return true;
}

}  // namespace

bool CheckUserSettingsUpgrade(PrinterHandle printer) {
    // Without a printer there is no copy to name, and the terminal-server answer, kept for the
    // process, is asked with a printer.
    if (printer == nullptr)
        return true;
    if (!IsTerminalServerCached(printer))
        return CheckClientSettingsUpgrade(printer);
    UserInstallState state = UserInstallState::UpToDate;
    if (!GetUserInstallState(printer, state))
        return false;
    switch (state) {
        case UserInstallState::UpToDate:
            return true;
        case UserInstallState::CopyFromMachine:
            return CopyMachineListsToUser(printer);
        default:
            return UpgradeUserSettings(printer, state);
    }
}

bool CheckClientSettingsUpgrade(PrinterHandle printer) {
    if (!IsWindows2000OrLater() || !IsClientPrinterHandle(printer))
        return true;
    const ClientWorkFolder client =
        ReadWorkFolderFromPrinterData(printer, PrinterDataName::kClientWorkFolder);
    switch (client.result) {
        case FolderLookup::Unavailable:
            return false;
        case FolderLookup::NotFound:
            return true;
        default:
            return UpgradeClientSettings(printer, {}, {});
    }
}

bool UpgradeClientSettings(PrinterHandle printer, std::wstring_view settingsIni, std::wstring_view section) {
    const std::wstring ini = settingsIni.empty()
                                 ? CopySettingsIniPath(SettingsIniOwner::Machine, printer, Model())
                                 : std::wstring(settingsIni);
    const std::wstring printerSection = section.empty() ? CopyPrinterName(printer) : std::wstring(section);
    if (ini.empty() || printerSection.empty())
        return false;
    const VersionClass versionClass = ClassOfClientSettings(printerSection, ini);
    if (versionClass == VersionClass::Current && IsCurrentDriverVersion(printerSection, ini))
        return true;
    if (versionClass == VersionClass::SetUpAgain && !SetUpPrinter(printer, nullptr, SetupType::AddConnection))
        return false;
    std::unique_ptr<PrinterContext> context = OpenUpgradeContext(printer);
    if (!context)
        return false;
    PrepareJobControlPrinter(*context);
    if (versionClass != VersionClass::SetUpAgain)
        ReimportInstallList(printer, *context, versionClass);
    WriteClientStamp(printerSection, ini);
    ApplyWorkFolderSecurity(*context);
    ClosePrinterContext(std::move(context));
    return true;
}

bool UpgradeUserSettings(PrinterHandle printer, UserInstallState state) {
    std::unique_ptr<PrinterContext> context = OpenUpgradeContext(printer);
    if (!context)
        return false;
    const bool upgraded = UpgradeUserContext(printer, *context, state);
    ClosePrinterContext(std::move(context));
    return upgraded;
}

}  // namespace kelm
