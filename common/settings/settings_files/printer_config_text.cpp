// The printer configuration as keys of a text file: the device settings text in the machine work
// folder, a file the caller names, and the default package of the install list. Keys are set in
// place, as the system's profile writes would set them one by one, but the file is written once.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "platform/ini.h"
#include "platform/path_names.h"
#include "platform/text.h"
#include "settings/environment/settings_paths.h"
#include "settings/persistence/settings_ini_items.h"
#include "settings/resources/display_language.h"
#include "settings/settings_files/settings_file_engine.h"
#include "settings/settings_files/settings_file_io.h"
#include "settings/settings_files/settings_files.h"

namespace kelm {
namespace {

constexpr wchar_t kDefaultPackageKey[] = L"DefaultKst";

struct ItemRange {
    ItemId first;
    ItemId last;
};

// The printer-configuration items and then the tray names and custom functions, in this order.
constexpr ItemRange kPrinterConfigRanges[] = {
    {Item::kdmServerLogCode, Item::kdmPrnFunc31},
    {Item::wdmPrintPostTray1Name, Item::wdmCustomFunc31},
};

bool InRange(ItemId id, ItemId first, ItemId last) { return id >= first && id <= last; }

// The user-code items stay out of the device text and the packages.
bool IsUserCodeItem(ItemId id) { return InRange(id, Item::kdmServerLogCode, Item::kdmLogCode); }

// The font tables never travel through these files: a save writes them as 0, a load leaves them.
bool IsFontTableItem(ItemId id) { return InRange(id, Item::kdmFontTableNum, Item::kdmOptionFont); }

// The rows of the printer configuration that have a key name.
std::vector<const ItemRow*> PrinterConfigRows(const PrinterContext& context, std::uint32_t flags) {
    std::vector<const ItemRow*> rows;
    rows.reserve(kPrinterConfigRanges[0].last - kPrinterConfigRanges[0].first + 1 +
                 kPrinterConfigRanges[1].last - kPrinterConfigRanges[1].first + 1);
    for (const ItemRange& range : kPrinterConfigRanges) {
        for (unsigned id = range.first; id <= range.last; ++id) {
            const ItemRow* row = FindItemRow(context, static_cast<ItemId>(id));
            if (row == nullptr || row->keyName == nullptr)
                continue;
            if ((flags & SettingsFileFlag::PackageSection) != 0 && IsUserCodeItem(row->id))
                continue;
            rows.push_back(row);
        }
    }
    return rows;
}

// The install list's default package for the display language, made absolute against the
// driver's folder; empty when the list names none.
std::wstring DefaultPackagePath(PrinterContext& context) {
    std::wstring name = ReadIniString(GetLanguageSectionName(context), kDefaultPackageKey, L"", kPathChars,
                                      GetInstallListPath(context));
    if (name.empty() || IsAbsolutePath(name))
        return name;
    return GetDriverDirectory(context) + name;
}

}  // namespace

std::vector<IniKeyValue> PrinterConfigKeys(const PrinterContext& context, std::uint32_t flags) {
    const std::vector<const ItemRow*> rows = PrinterConfigRows(context, flags);
    std::vector<IniKeyValue> keys;
    keys.reserve(rows.size());
    for (const ItemRow* row : rows) {
        keys.push_back({std::string(IniText(row->keyName).view()),
                        IsFontTableItem(row->id) ? std::string("0") : FormatItemValueAnsi(context, *row)});
    }
    return keys;
}

bool LoadPrinterConfigText(PrinterContext& context, std::wstring_view path, std::uint32_t flags) {
    if (!context.settings || !IsAbsolutePath(path))
        return false;
    const std::string section = (flags & SettingsFileFlag::PackageSection) != 0
                                    ? WideToAnsi(SanitizeSectionName(GetLanguageSectionName(context)))
                                    : std::string(kPrinterConfigSection);
    const FileImage file = ReadFileImage(path);
    SectionImage image(file.text, section);
    bool complete = true;
    std::vector<const ItemRow*> loaded;
    for (const ItemRow* row : PrinterConfigRows(context, flags)) {
        if (IsFontTableItem(row->id))
            continue;
        if (ReadItemFromIni(context, row, row->keyName, image))
            loaded.push_back(row);
        else
            complete = false;
    }
    ValidateLoadedItems(context, loaded);
    return complete;
}

bool SavePrinterConfigText(PrinterContext& context, std::wstring_view path, std::uint32_t flags) {
    const std::wstring target = (flags & SettingsFileFlag::PackageSection) != 0
                                    ? MakeMachineWorkFilePath(kDeviceTextFileName, context)
                                    : std::wstring(path);
    if (!context.settings || !IsAbsolutePath(target))
        return false;
    return RewriteSettingsKeys(context, target, kPrinterConfigSection, PrinterConfigKeys(context, flags));
}

bool SaveDeviceSetupToDefaultPackage(PrinterContext& context) {
    const std::wstring package = DefaultPackagePath(context);
    if (package.empty())
        return true;
    if (!context.settings || !IsAbsolutePath(package))
        return false;
    std::vector<IniKeyValue> keys = SettingsHeaderKeys(context, SettingsHeader::Full);
    std::vector<IniKeyValue> items = PrinterConfigKeys(context, SettingsFileFlag::PackageSection);
    keys.insert(keys.end(), items.begin(), items.end());
    const std::string section = WideToAnsi(SanitizeSectionName(GetLanguageSectionName(context)));
    return RewriteSettingsKeys(context, package, section, keys);
}

}  // namespace kelm
