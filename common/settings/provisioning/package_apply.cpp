// A settings package's language section applied to a context: its device settings and printer
// configuration, its default presets and quality sets, and its custom sizes and stamps copied into
// the printer's settings ini.
#include <algorithm>
#include <string>

#include "kelm/model_ids.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "platform/ini.h"
#include "settings/paper/custom_size_table.h"
#include "settings/provisioning/default_imports.h"
#include "settings/provisioning/provisioning.h"
#include "settings/settings_files/settings_files.h"
#include "settings/stored_lists/custom_sizes.h"
#include "settings/stored_lists/stamps.h"
#include "settings/takein/environment_setters.h"

namespace kelm {
namespace {

constexpr wchar_t kFreeSizeCountKey[] = L"FreeSizeCount";

std::wstring NumberedSection(std::wstring_view prefix, int index, std::wstring_view languageSection) {
    return std::wstring(prefix) + std::to_wstring(index) + std::wstring(languageSection);
}

struct SectionLoad {
    bool complete;  // every item had a value
    bool refused;   // the header was refused and nothing was taken
};

// A refused header leaves the cleared items, which must not be stored over the printer's entry.
SectionLoad LoadPackageSection(PrinterContext& context, std::wstring_view package, std::uint32_t flags,
                               std::wstring_view section) {
    const bool complete = LoadSettingsFile(context, package, {.flags = flags, .section = section});
    const bool refused = GetSettingsFileResult(context) == SettingsFileResult::HeaderRefused;
    return {complete && !refused, refused};
}

}  // namespace

void ApplyPackageDeviceSettings(std::wstring_view package, std::wstring_view, PrinterContext& context) {
    LoadSettingsFile(context, package, {.flags = SettingsFileFlag::PackageSection});
    LoadPrinterConfigText(context, package, SettingsFileFlag::PackageSection);
    if (GetItemValue(context, Item::kdmUIModeChange) != 0)
        SetPresentUiModePreset(context);
    else
        SetPresentUiModeTab(context);
}

bool ApplyPackagePresetsAndQualities(std::wstring_view package, std::wstring_view languageSection,
                                     std::uint32_t importFlags, PrinterContext& context) {
    LoadPrinterConfigText(context, package, SettingsFileFlag::PackageSection);
    const std::uint32_t flags = importFlags | ImportFlag::RebuildList;
    const bool presets = ImportDefaultPresets(package, languageSection, flags, context);
    const bool qualities = ImportDefaultQualitySets(package, languageSection, flags, context);
    return presets && qualities;
}

// The printer keeps ten custom sizes; a larger count in a package names sections that no list
// would show.
void ImportPackageCustomSizes(std::wstring_view package, std::wstring_view languageSection,
                              PrinterContext& context) {
    const int count = std::min(static_cast<int>(ReadIniInt(languageSection, kFreeSizeCountKey, 0, package)),
                               kStoredFreeSizes);
    for (int index = 0; index < count; ++index) {
        ClearFreeSizeItems(context, FreeSizeItemSet::Stored);
        const std::wstring section = NumberedSection(L"FreeSize", index, languageSection);
        if (!LoadPackageSection(context, package, SettingsFileFlag::CustomSize, section).complete)
            continue;
        SaveFreeSize(context, index);
        StoreFreeSizeRow(context, static_cast<std::size_t>(index));
    }
}

// Each stamp is loaded onto cleared items, so that none takes the texts of the one before; a stamp
// needs no value for every item.
void ImportPackageStamps(std::wstring_view package, std::wstring_view languageSection,
                         PrinterContext& context) {
    const int count = GetFileStampCount(context, package, languageSection);
    if (GetStampCount(context) < count)
        SetStampCount(context, count);
    const std::uint32_t selected = GetItemValue(context, Item::kdmWmID);
    for (int index = 0; index < count; ++index) {
        ClearStampItems(context);
        const std::wstring section = NumberedSection(L"Stamp", index, languageSection);
        if (!LoadPackageSection(context, package, SettingsFileFlag::StampClass, section).refused)
            SaveStamp(context, index);
    }
    SetItemValue(context, Item::kdmWmID, selected);
}

}  // namespace kelm
