#include "settings/stored_lists/stamps.h"

#include <algorithm>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/lists/item_lists.h"
#include "platform/ini.h"
#include "settings/environment/settings_paths.h"
#include "settings/resources/display_language.h"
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

bool LoadStampSection(PrinterContext& context, std::wstring_view path, int index) {
    const std::wstring section = FormatStampSection(context, index);
    return LoadSettingsFile(context, path, {.flags = SettingsFileFlag::StampClass, .section = section});
}

bool IsStampIndex(int index) { return index >= 0 && index <= kUncountedStamp; }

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

int GetInstallStampCount(PrinterContext& context) {
    return ReadStampCount(GetLanguageSectionName(context), GetInstallListPath(context));
}

bool LoadInstallStamp(PrinterContext& context, int index) {
    return LoadStampSection(context, GetInstallListPath(context), index);
}

int GetFileStampCount(PrinterContext&, std::wstring_view path, std::wstring_view section) {
    return ReadStampCount(section, path);
}

bool LoadFileStamp(PrinterContext& context, std::wstring_view path, int index) {
    return LoadStampSection(context, path, index);
}

}  // namespace kelm
