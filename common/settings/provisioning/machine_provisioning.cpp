// The provisioning that a set-up applies: the printer's section of KELM.ini, the package it names
// (consumed at most once) and the install list's default package.
#include <windows.h>

#include <algorithm>
#include <string>

#include "kelm/model_ids.h"
#include "kelm/settings_buffer.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/path_names.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/first_run/first_run_defaults.h"
#include "settings/job_control/job_control_client.h"
#include "settings/job_control/job_control_items.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/provisioning/default_imports.h"
#include "settings/provisioning/provisioning.h"
#include "settings/resources/display_language.h"
#include "settings/settings_files/settings_files.h"
#include "settings/takein/environment_setters.h"
#include "settings/user_code/user_code_provisioning.h"

namespace kelm {
namespace {

constexpr wchar_t kAppliedPackageKey[] = L"DefaultKstName";
constexpr wchar_t kPackageExtension[] = L"ksb";
constexpr std::size_t kUserCodeChars = 9;  // eight digits
constexpr std::size_t kIdTextChars = 64;   // more than the user-ID and owner items hold

// What ApplyMachineProvisioning imports from the package that KELM.ini names.
constexpr std::uint32_t kMachineImport = ImportFlag::CopyFiles | ImportFlag::Provisioning;

std::wstring ReadPath(std::wstring_view section, const wchar_t* key, std::wstring_view ini) {
    return ReadIniString(section, key, L"", kPathChars, ini);
}

bool SamePath(std::wstring_view a, std::wstring_view b) {
    const std::wstring first(a);
    const std::wstring second(b);
    return !first.empty() && lstrcmpiW(first.c_str(), second.c_str()) == 0;
}

bool IsDigits(std::wstring_view text) {
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

std::wstring ItemText(const PrinterContext& context, ItemId id) {
    wchar_t text[kIdTextChars] = {};
    GetRowString(context, FindItemRow(context, id), text);
    return text;
}

void RestoreTextWhenKept(PrinterContext& context, ItemId id, const std::wstring& kept) {
    if (!kept.empty())
        SetRowString(context, FindItemRow(context, id), kept);
}

// Every user can write the settings ini, so the spooler takes a package named there only when
// the administrator's files name it too: KELM.ini as the package it applied, or the install list.
bool IsTrustedSettingsPackage(std::wstring_view package, std::wstring_view ini, PrinterContext& context) {
    if (!IsRunningAsSpooler())
        return true;
    const std::wstring& printerName = GetPrinterName(context);
    const std::wstring applied = ReadPath(printerName, kAppliedPackageKey, ini);
    if (SamePath(package, applied) || SamePath(package, MakeDriverFolderPath(applied, context)))
        return true;
    const std::wstring installed =
        ReadPath(GetLanguageSectionName(context), kSettingsPackageKey, GetInstallListPath(context));
    return !installed.empty() && SamePath(package, MakeDriverFolderPath(installed, context));
}

// The package named for this set-up: on a terminal server with nothing left in KELM.ini, the one
// an earlier provisioning wrote into the settings ini; else KELM.ini's. Empty for none.
std::wstring FindProvisionedPackage(std::wstring_view ini, bool iniDone, bool& fromIni,
                                    PrinterContext& context) {
    const std::wstring& printerName = GetPrinterName(context);
    fromIni = !iniDone;
    if (!iniDone)
        return ReadPath(printerName, kSettingsPackageKey, ini);
    std::wstring package = ReadPath(printerName, kSettingsPackageKey, GetSettingsIniPath(context));
    if (package.empty())
        return {};
    package = MakeDriverFolderPath(package, context);
    return IsTrustedSettingsPackage(package, ini, context) ? package : std::wstring();
}

bool IsUsablePackage(std::wstring_view package, PrinterContext& context) {
    const std::wstring path(package);
    return !GetLanguageSectionName(context).empty() && HasShortExtension(package) && FileExists(path.c_str());
}

// The device settings, presets and quality sets of the package; the settings as they were when
// the lists cannot be imported. The user ID and owner keep what they held.
bool ApplyPackageSettings(std::wstring_view package, std::uint32_t importFlags, PrinterContext& context) {
    const std::wstring languageSection(GetLanguageSectionName(context));
    const SettingsBuffer kept = *context.settings;
    const std::wstring userId = ItemText(context, Item::kdmUserID);
    const std::wstring owner = ItemText(context, Item::kdmOwnerName);
    ApplyPackageDeviceSettings(package, languageSection, context);
    RestoreTextWhenKept(context, Item::kdmUserID, userId);
    RestoreTextWhenKept(context, Item::kdmOwnerName, owner);
    const bool applied = ApplyPackagePresetsAndQualities(package, languageSection,
                                                         importFlags | ImportFlag::Provisioning, context);
    if (!applied)
        *context.settings = kept;
    CopyJobMergeKeys(context, JobMergeCopy::DefaultPackage, package);
    return applied;
}

// The package's job data for the job-control library and printer data, where the kind-0 open
// that follows hands it over.
// False when KELM.ini could not be told that the data waits.
bool PublishPackageJobData(std::wstring_view package, std::wstring_view ini, bool fromIni,
                           PrinterContext& context) {
    const std::wstring languageSection(GetLanguageSectionName(context));
    ImportPackageCustomSizes(package, languageSection, context);
    ImportPackageStamps(package, languageSection, context);
    std::uint32_t mask = JobControlKind::JobIdentity;
    if (!context.work.provisionedUserCode && fromIni) {
        const wchar_t* key = GetItemKeyName(context, Item::kdmUserCode);
        const std::wstring code = key != nullptr
                                      ? ReadIniString(languageSection, key, L"", kUserCodeChars, package)
                                      : std::wstring();
        if (!code.empty() && IsDigits(code)) {
            SetPrintLogOff(context);
            mask |= JobControlKind::UserCode;
        }
    }
    WriteJobControlData(context, mask);
    SaveJobControlItems(context, mask);
    const bool waiting = WriteDrvInstSet(ini, GetPrinterName(context), 1);
    if ((mask & JobControlKind::UserCode) != 0) {
        WriteItemToPrinterData(context.printer, context, FindItemRow(context, Item::kdmLogCodeUse));
        WriteItemToPrinterData(context.printer, context, FindItemRow(context, Item::kdmLogCode));
    }
    return waiting;
}

// The batch-install marks of a provisioning that was applied or found nothing to apply.
bool MarkProvisioned(std::wstring_view ini, const std::wstring& printerName, PrinterContext& context) {
    const bool iniMarked = WriteBatchInstallDoneKey(ini, printerName, 1);
    return WriteBatchInstallDone(GetSettingsIniPath(context), printerName, 1, true, context) && iniMarked;
}

// A named package is applied once: its keys go whether it could be applied or not. False when a
// mark could not be written or the package is still named.
bool ConsumePackageKeys(std::wstring_view package, std::wstring_view ini, PrinterContext& context) {
    const std::wstring& printerName = GetPrinterName(context);
    const std::wstring path(package);
    const bool marked = MarkProvisioned(ini, printerName, context);
    const bool named = WriteIniString(printerName, kAppliedPackageKey, path.c_str(), ini);
    return WriteIniString(printerName, kSettingsPackageKey, nullptr, ini) && marked && named;
}

bool HasPackageExtension(std::wstring_view package) {
    const std::wstring extension(GetFileExtension(package));
    return lstrcmpiW(extension.c_str(), kPackageExtension) == 0;
}

}  // namespace

ProvisioningResult ApplyMachineProvisioning(PrinterContext& context) {
    const std::wstring ini = MakeProvisioningIniPath();
    if (ini.empty() || !FileExists(ini.c_str()))
        return {};
    const std::wstring printerName = GetPrinterName(context);
    ProvisioningResult result{.applied = true};
    if (!IsProvisioningSectionDone(ini, printerName)) {
        // Every key is consumed; one that a read-only file kept would set the printer up again at
        // every conversion.
        ClearReadOnly(ini.c_str());
        std::wstring package;
        if (IsAbsolutePath(ini) && !printerName.empty())
            package = ReadPath(printerName, kSettingsPackageKey, ini);
        if (!package.empty()) {
            package = MakeDriverFolderPath(package, context);
            const std::wstring languageSection(GetLanguageSectionName(context));
            if (!package.empty()) {
                ImportDefaultPresets(package, languageSection, kMachineImport, context);
                ImportDefaultQualitySets(package, languageSection, kMachineImport, context);
            }
        } else {
            result = {.applied = false, .marked = MarkProvisioned(ini, printerName, context)};
        }
    }
    ApplyProvisionedUserCode(ini, printerName, nullptr, context);
    ApplyProvisionedUserIds(ini, printerName, context);
    ProvisionSpoolFolder(GetInstallListPath(context), printerName, context);
    ProvisionSpoolFolder(ini, printerName, context);
    return result;
}

ProvisioningResult ApplyProvisionedPackage(std::uint32_t importFlags, PrinterContext& context) {
    if (context.settings == nullptr)
        return {};
    const std::wstring ini = MakeProvisioningIniPath();
    const bool iniDone = IsProvisioningSectionDone(ini, GetPrinterName(context));
    if (iniDone && !IsTerminalServerCached(context.printer))
        return {};
    bool fromIni = false;
    std::wstring package = FindProvisionedPackage(ini, iniDone, fromIni, context);
    if (package.empty())
        return {};
    package = MakeDriverFolderPath(package, context);
    ProvisioningResult result{.applied = IsUsablePackage(package, context) &&
                                         ApplyPackageSettings(package, importFlags, context)};
    if (result.applied)
        result.marked = PublishPackageJobData(package, ini, fromIni, context);
    result.marked = ConsumePackageKeys(package, ini, context) && result.marked;
    return result;
}

bool ApplyInstallListPackage(std::uint32_t importFlags, SetupType type, PrinterContext& context) {
    const std::wstring languageSection(GetLanguageSectionName(context));
    const std::wstring& printerName = GetPrinterName(context);
    std::wstring package = ReadPath(languageSection, kSettingsPackageKey, GetInstallListPath(context));
    bool recorded = true;
    if (!package.empty())
        package = MakeDriverFolderPath(package, context);
    if (!package.empty() && !languageSection.empty() && HasPackageExtension(package) &&
        FileExists(package.c_str())) {
        const bool applied = ApplyPackagePresetsAndQualities(package, languageSection, importFlags, context);
        recorded = WriteBatchInstallDone(GetSettingsIniPath(context), printerName, applied ? 1 : 0,
                                         type != SetupType::AddConnection, context);
        if (applied)
            SetBatchInstallOn(context);
        else
            SetBatchInstallOff(context);
        CopyJobMergeKeys(context, JobMergeCopy::DefaultPackage, package);
    }
    const std::wstring ini = MakeProvisioningIniPath();
    if (!ini.empty() && FileExists(ini.c_str())) {
        ClearReadOnly(ini.c_str());
        const std::wstring batchKey(GetBatchInstallDoneKey());
        WriteIniString(printerName, kAppliedPackageKey, nullptr, ini);
        WriteIniString(printerName, batchKey.c_str(), nullptr, ini);
    }
    return recorded;
}

}  // namespace kelm
