#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "kelm/model_ids.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/lists/feature_switches.h"
#include "model/options/option_access.h"
#include "model/rules/rule_queries.h"
#include "platform/ini.h"
#include "platform/path_names.h"
#include "settings/environment/settings_paths.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/provisioning/default_imports.h"
#include "settings/resources/dialogs.h"
#include "settings/resources/display_language.h"
#include "settings/resources/messages.h"
#include "settings/settings_files/settings_file_conditions.h"
#include "settings/settings_files/settings_files.h"
#include "settings/stored_lists/list_snapshot.h"
#include "settings/stored_lists/presets.h"
#include "settings/ui_services/preset_list.h"

namespace kelm {
namespace {

constexpr std::size_t kListTextChars = 513;
constexpr std::wstring_view kInstalledCopyExtension = L"ksr";
constexpr std::wstring_view kDefaultPresetExtension = L"ksd";
constexpr wchar_t kPackInstallDoneKey[] = L"PackInstallDone";  // "1": a package set the printer up
constexpr wchar_t kPresetRefreshKey[] = L"PresetRefresh";      // "1": the refresh was done
constexpr std::uint32_t kRemovePresetsQuestion = 10017;
constexpr std::uint32_t kPresetRefreshNotice = 7004;
constexpr std::uint32_t kDeviceOptionDialogMode = 4;
constexpr std::uint16_t kPresetListControl = 2001;
constexpr int kPrinterConfigArea = static_cast<int>(Area::PrinterConfig);
constexpr std::uint32_t kReimportFlags =
    ImportFlag::RebuildList | ImportFlag::EnabledOnly | ImportFlag::KeepList;

std::wstring ReadSettingsKey(PrinterContext& context, const wchar_t* key, std::size_t capacity) {
    return ReadIniString(GetPrinterSectionName(context), key, L"", capacity, GetSettingsIniPath(context));
}

std::uint8_t ReadSettingsByte(PrinterContext& context, const wchar_t* key) {
    return static_cast<std::uint8_t>(
        ReadIniInt(GetPrinterSectionName(context), key, 0, GetSettingsIniPath(context)));
}

// Every user can write the count, and the list is written back entry by entry: a damaged count
// reads no more than the list's slots.
std::vector<KeptPreset> ReadStoredPresets(PrinterContext& context) {
    std::vector<KeptPreset> kept;
    const int count = std::min(GetPresetCount(context), kPresetSlots);
    for (int index = 0; index < count; ++index) {
        KeptPreset preset;
        preset.storedPath = ReadSettingsKey(context, FormatPresetKey(index).c_str(), kPathChars);
        preset.defaultPath = ReplaceFileExtension(preset.storedPath, kDefaultPresetExtension);
        preset.name =
            ReadSettingsKey(context, FormatPresetKey(index, PresetKeyPart::Name).c_str(), kListTextChars);
        preset.comment =
            ReadSettingsKey(context, FormatPresetKey(index, PresetKeyPart::Comment).c_str(), kListTextChars);
        kept.push_back(std::move(preset));
    }
    return kept;
}

// Every default preset file of the package, expanded; nullopt when one cannot be.
std::optional<std::vector<std::wstring>> ReadPackagePresetFiles(std::wstring_view package,
                                                                std::wstring_view section,
                                                                PrinterContext& context) {
    const std::optional<unsigned> count = ReadDefaultFileCount(package, section, DefaultFileKind::Preset);
    if (!count)
        return std::nullopt;
    std::vector<std::wstring> files;
    for (unsigned number = 1; number <= *count; ++number) {
        std::optional<std::wstring> path = ExpandDefaultFileEntry(
            ReadDefaultFileEntry(package, section, DefaultFileKind::Preset, number), context);
        if (!path)
            return std::nullopt;
        files.push_back(std::move(*path));
    }
    return files;
}

bool SameFileName(std::wstring_view first, std::wstring_view second) {
    return _wcsicmp(std::wstring(GetFileNamePart(first)).c_str(),
                    std::wstring(GetFileNamePart(second)).c_str()) == 0;
}

// An installed copy of one of the package's files goes when its conditions no longer hold; a
// preset of the user's own when it now raises an alert. A preset without an extension, and an
// installed copy that the package does not list, stay.
bool MarkForRemoval(std::vector<KeptPreset>& kept, const std::vector<std::wstring>& packageFiles,
                    PrinterContext& context) {
    bool marked = false;
    for (KeptPreset& preset : kept) {
        const std::wstring_view extension = GetFileExtension(preset.storedPath);
        if (extension == kInstalledCopyExtension) {
            const bool listed =
                std::any_of(packageFiles.begin(), packageFiles.end(),
                            [&](const std::wstring& file) { return SameFileName(preset.defaultPath, file); });
            preset.remove = listed && !CheckSettingsFileConditions(context, preset.storedPath);
        } else if (!extension.empty()) {
            preset.remove = !PresetRaisesNoConflict(preset.storedPath, context);
        }
        marked = marked || preset.remove;
    }
    return marked;
}

}  // namespace

bool PresetRaisesNoConflict(std::wstring_view presetFile, PrinterContext& context) {
    ListSnapshot scope(context);
    LoadSettingsFile(context, presetFile, {.flags = SettingsFileFlag::PresetClass | SettingsFileFlag::Quiet});
    // A file for another model or version loads nothing, so it cannot raise an alert here.
    if (GetSettingsFileResult(context) == SettingsFileResult::HeaderRefused)
        return true;
    const ControlRecord* control =
        FindControl(context, FindPage(context, Dialog::KLX_IDD_PRESET), kPresetListControl);
    const OptionNode* node = control != nullptr ? FindOptionNode(context, control->item) : nullptr;
    return node == nullptr || GetActiveAlert(context, node) == 0;
}

bool ReimportDefaultPresets(PrinterContext& context, bool ask) {
    std::vector<KeptPreset> kept = ReadStoredPresets(context);
    const std::wstring package = ReadSettingsKey(context, kSettingsPackageKey, kPathChars);
    if (package.empty())
        return false;
    const std::wstring section(GetLanguageSectionName(context));
    const std::optional<std::vector<std::wstring>> packageFiles =
        ReadPackagePresetFiles(package, section, context);
    if (!packageFiles)
        return false;
    if (MarkForRemoval(kept, *packageFiles, context) && ask &&
        AskWarningOkCancel(context, nullptr, kRemovePresetsQuestion) != IDOK)
        return false;
    ClearPresetList(context);
    for (const KeptPreset& preset : kept) {
        if (!preset.remove)
            AppendPresetEntry(context, preset.storedPath, preset.name, preset.comment);
    }
    return ImportDefaultPresets(package, section, kReimportFlags, context, kept);
}

bool RefreshPresetsOnce(PrinterContext& context, PresetRefresh mode) {
    if (!IsFeatureSwitchOn(FeatureSwitch::PresetRefreshAfterInstall))
        return true;
    const bool packageInstalled = ReadSettingsByte(context, kPackInstallDoneKey) == 1;
    if (mode == PresetRefresh::Notify && packageInstalled)
        return true;
    if (mode == PresetRefresh::Ask && (GetItemValue(context, Item::KLX_kdmBiDirect) == 1 || packageInstalled))
        mode = PresetRefresh::Silent;
    if (ReadSettingsByte(context, kPresetRefreshKey) != 0)
        return true;
    if (mode != PresetRefresh::Silent)
        ShowStyledMessage(context, nullptr, kPresetRefreshNotice, MB_ICONINFORMATION, MB_OK);
    if (mode == PresetRefresh::Notify)
        return true;
    if (mode == PresetRefresh::Ask) {
        // Until the user confirms the device's options the refresh stays due and is offered again.
        if (OpenSubDialog(context, nullptr, Dialog::KLX_IDD_DIALOG_OPTION, kDeviceOptionDialogMode) != IDOK)
            return true;
        SaveDeviceSettingsArea(context.printer, context, kPrinterConfigArea, 0);
    }
    ReimportDefaultPresets(context, false);
    WriteStoredListKey(context, kPresetRefreshKey, L"1");
    return true;
}

}  // namespace kelm
