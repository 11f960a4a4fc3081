#include "settings/stored_lists/stamps.h"

#include <algorithm>
#include <array>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/lists/item_lists.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "settings/environment/settings_paths.h"
#include "settings/persistence/settings_ini_items.h"
#include "settings/resources/display_language.h"
#include "settings/settings_files/settings_file_io.h"
#include "settings/settings_files/settings_file_text.h"
#include "settings/settings_files/settings_files.h"
#include "settings/stored_lists/list_snapshot.h"
#include "settings/stored_lists/presets.h"

namespace kelm {
namespace {

constexpr const wchar_t* kStampCountKey = L"StampCount";

// Stamps are numbered 0-255 (kUncountedStamp is the one above). Every user can edit the ini, so a
// count from it is held to that range before anything walks the list.
constexpr int kMaxStampCount = kUncountedStamp;

int ReadStampCount(std::wstring_view section, std::wstring_view path) {
    const int count = static_cast<int>(ReadIniInt(section, kStampCountKey, 0, path));
    return std::clamp(count, 0, kMaxStampCount);
}

// The settings-file load gives true only when every stamp-class key had a value, which no stamp
// has: a text stamp leaves the picture empty and an image stamp the texts. Whether the stamp was
// loaded is read from the same text of the file instead.
bool LoadStampSection(PrinterContext& context, std::wstring_view path, int index) {
    const std::wstring section = FormatStampSection(context, index);
    const FileImage file = ReadFileImage(path);
    LoadSettingsFile(context, path,
                     {.flags = SettingsFileFlag::StampClass, .section = section, .fileText = &file.text});
    return IsStampSectionComplete(context, file.text, section);
}

bool HasValue(SectionImage& section, const wchar_t* key) {
    const std::optional<std::string_view> value = section.ReadString(WideToAnsi(key));
    return value && !value->empty();
}

bool IsStampTextItem(ItemId item) { return item == Item::wdmWmChar || item == Item::wdmWmCharName; }
bool IsStampPictureItem(ItemId item) { return item == Item::wdmWmImage || item == Item::wdmWmImageName; }

bool IsStampIndex(int index) { return index >= 0 && index <= kUncountedStamp; }

// The watermark fields that only stamp 256 keeps, as further keys of its section: the pattern
// with its text and tiles, two-plane print and the print order. The stored stamps never had them.
constexpr std::array<ItemId, 13> kUncountedStampExtras{
    Item::wdmWmLinePitch,      Item::wdmWmTextPattern,   Item::wdmWmTilePattern,
    Item::wdmWmTileColor,      Item::wdmWmTileColorR,    Item::wdmWmTileColorG,
    Item::wdmWmTileColorB,     Item::wdmWmTileDensity,   Item::wdmWmTileMask,
    Item::wdmWmTileRotate,     Item::wdmWmSecretPattern, Item::wdmWMPrinterStamp2PlanePrint,
    Item::wdmWMFuncSelectOrder};

// A key that the section lacks leaves its item as it was, as the stamp-class keys do.
void TransferUncountedStampExtras(PrinterContext& context, std::wstring_view section, bool load) {
    const std::wstring path = GetSettingsIniPath(context);
    const std::wstring sectionName(section);
    for (ItemId item : kUncountedStampExtras) {
        const ItemRow* row = FindItemRow(context, item);
        if (row == nullptr || row->keyName == nullptr)
            continue;
        const IniItemPlace place{sectionName.c_str(), row->keyName};
        if (load)
            ReadItemFromIni(context, row, place, path);
        else
            WriteItemToIni(context, row, place, path);
    }
}

}  // namespace

void ClearStampItems(PrinterContext& context) {
    for (const ItemRow& row : context.tables->items) {
        if (row.classFlags & ItemClass::Stamp)
            SetRowValue(context, &row, 0);
    }
}

int GetStampCount(PrinterContext& context) {
    return ReadStampCount(GetLanguageSectionName(context), GetSettingsIniPath(context));
}

void SetStampCount(PrinterContext& context, int count) {
    WriteIniString(GetLanguageSectionName(context), kStampCountKey, std::to_wstring(count).c_str(),
                   GetSettingsIniPath(context));
}

std::wstring FormatStampSection(PrinterContext& context, int index) {
    return L"Stamp" + std::to_wstring(index) + std::wstring(GetLanguageSectionName(context));
}

bool LoadStamp(PrinterContext& context, int index) {
    const bool loaded = LoadStampSection(context, GetSettingsIniPath(context), index);
    if (index == kUncountedStamp)
        TransferUncountedStampExtras(context, FormatStampSection(context, index), true);
    SetItemValueId(context, Item::kdmWmID, static_cast<std::uint32_t>(index));
    return loaded;
}

void SaveStamp(PrinterContext& context, int index) {
    if (!IsStampIndex(index))
        return;
    if (index != kUncountedStamp && index >= GetStampCount(context))
        SetStampCount(context, index + 1);
    SetItemValueId(context, Item::kdmWmID, static_cast<std::uint32_t>(index));
    const std::wstring section = FormatStampSection(context, index);
    SaveSettingsFile(context, GetSettingsIniPath(context),
                     {.flags = SettingsFileFlag::StampClass, .section = section});
    if (index == kUncountedStamp)
        TransferUncountedStampExtras(context, section, false);
    FreePresetValueCache(context);
}

// The count is written last and only once the later stamps have moved down, so that a delete cut
// short leaves every stamp in the list. The last stamp's section stays in the ini.
void DeleteStamp(PrinterContext& context, int index) {
    const int count = GetStampCount(context);
    if (index < 0 || index >= count)
        return;
    {
        ListSnapshot scope(context);
        for (int later = index + 1; later < count; ++later) {
            ClearStampItems(context);
            LoadStamp(context, later);
            SaveStamp(context, later - 1);
        }
    }
    SetStampCount(context, count - 1);
    FreePresetValueCache(context);
}

void RefreshStamps(PrinterContext& context) {
    ListSnapshot scope(context);
    const int count = GetStampCount(context);
    for (int index = 0; index < count; ++index) {
        ClearStampItems(context);
        LoadStamp(context, index);
        SaveStamp(context, index);
    }
}

void ReapplySelectedStamp(PrinterContext& context) {
    if (GetItemValue(context, Item::kdmFuncSelectWaterMark) == 0)
        return;
    // The built-in list holds stored values, not the ids of the item's value map.
    const auto kind = static_cast<std::int32_t>(GetItemValue(context, Item::kdmWmKind));
    if (IsBuiltInValue(Item::kdmWmKind, kind))
        LoadStamp(context, static_cast<int>(GetItemValueId(context, Item::kdmWmID)));
}

bool IsStampSectionComplete(const PrinterContext& context, std::string_view fileText,
                            std::wstring_view section) {
    const ItemRow* kindRow = FindItemRow(context, Item::kdmWmKind);
    if (context.tables == nullptr || kindRow == nullptr || kindRow->keyName == nullptr)
        return false;
    SectionImage image(fileText, WideToAnsi(section));
    const std::optional<std::string_view> kindText = image.ReadString(WideToAnsi(kindRow->keyName));
    if (!kindText || kindText->empty())
        return false;
    const auto kind = static_cast<std::uint32_t>(ParseIniNumber(*kindText));
    const bool textStamp = kind == MapValueIdToValue(context, kindRow, Value::KDMWATER_KIND_TEXT);
    const bool pictureStamp = kind == MapValueIdToValue(context, kindRow, Value::KDMWATER_KIND_IMAGE);
    for (const ItemRow& row : context.tables->items) {
        if ((row.classFlags & ItemClass::Stamp) == 0 || row.keyName == nullptr || &row == kindRow)
            continue;
        const bool needed = IsStampTextItem(row.id)      ? textStamp
                            : IsStampPictureItem(row.id) ? pictureStamp
                                                         : true;
        if (needed && !HasValue(image, row.keyName))
            return false;
    }
    return true;
}

int GetInstallStampCount(PrinterContext& context) {
    return ReadStampCount(GetLanguageSectionName(context), GetInstallListPath(context));
}

bool LoadInstallStamp(PrinterContext& context, int index) {
    return LoadStampSection(context, GetInstallListPath(context), index);
}

int GetFileStampCount(PrinterContext&, std::wstring_view path, std::wstring_view section) {
    return ReadStampCount(section, path);
}

}  // namespace kelm
