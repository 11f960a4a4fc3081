/*
 * Keeps a printer's user quality sets, each an ini entry that names a settings file, and moves
 * their items between those files and the context. The calls by index only build the entry's key
 * and pass it on; the calls by key look up the file path in the ini each time, so nothing about
 * the list is cached here. Loading overwrites items of the context, which is why the refresh of
 * the whole list works under a settings snapshot. Whether a set's name travels with its items
 * depends on the library's traits.
 */
#include "settings/stored_lists/quality_sets.h"

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/extensions/settings_snapshots.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "platform/ini.h"
#include "platform/path_names.h"
#include "settings/environment/settings_paths.h"
#include "settings/paper/paper_coupling.h"
#include "settings/settings_files/settings_files.h"
#include "settings/stored_lists/presets.h"

namespace kelm {
namespace {

constexpr const wchar_t* kCountKey = L"QualityCount";
constexpr int kQualitySetLimit = 8;  // what a count read while running as the spooler may reach
constexpr std::wstring_view kCopyExtension = L"ksq";

std::wstring ReadListString(PrinterContext& context, std::wstring_view key, std::size_t capacity) {
    // The ini call needs a terminated string, which a string_view does not promise. A missing key
    // reads as empty text, which callers take as an entry without a file.
    const std::wstring keyText(key);
    return ReadIniString(GetPrinterSectionName(context), keyText.c_str(), L"", capacity,
                         GetSettingsIniPath(context));
}

std::wstring NameKey(std::wstring_view key) { return std::wstring(key) + L"Name"; }

void TakeQualitySetName(PrinterContext& context, std::wstring_view key) {
    const std::wstring name = ReadListString(context, NameKey(key), kActionTextChars);
    SetRowString(context, FindItemRow(context, Item::wdmUserSetName), name);
}

}  // namespace

int GetQualitySetCount(PrinterContext& context) {
    const auto count = static_cast<int>(
        ReadIniInt(GetPrinterSectionName(context), kCountKey, 0, GetSettingsIniPath(context)));
    // A negative count becomes 0. A stored 20 stays 20 in a user's process but becomes 8 in the
    // spooler.
    return BoundStoredListCount(count, kQualitySetLimit);
}

std::wstring FormatQualitySetKey(int index) { return L"QualityList" + std::to_wstring(index); }

void ApplyQualitySet(PrinterContext& context, std::wstring_view key) {
    const std::wstring path = ReadListString(context, key, kPathChars);
    LoadSettingsFile(context, path, {.flags = SettingsFileFlag::QualityClass});
    if (GetLibraryTraits().qualitySetApplyTakesName)
        TakeQualitySetName(context, key);
}

void ApplyQualitySetByIndex(PrinterContext& context, int index) {
    ApplyQualitySet(context, FormatQualitySetKey(index));
}

void SaveQualitySet(PrinterContext& context, std::wstring_view key) {
    const std::wstring path = ReadListString(context, key, kPathChars);
    // A refused path skips only the file: the name below is still written to the ini.
    if (MayWriteStoredListFile(context, path))
        SaveSettingsFile(context, path, {.flags = SettingsFileFlag::QualityClass});
    if (!GetLibraryTraits().qualitySetSaveWritesName)
        return;
    wchar_t name[kActionTextChars] = {};
    GetRowString(context, FindItemRow(context, Item::wdmUserSetName), name);
    WriteStoredListKey(context, NameKey(key), name);
}

void SaveQualitySetByIndex(PrinterContext& context, int index) {
    SaveQualitySet(context, FormatQualitySetKey(index));
}

// An entry without a file has no copy either.
void LoadQualityCopy(PrinterContext& context, std::wstring_view key) {
    const std::wstring path = ReadListString(context, key, kPathChars);
    if (!path.empty()) {
        // The list holds no path for the copy; it is derived from the set's own path, with the
        // extension replaced.
        const std::wstring copy =
            ReplaceFileExtension(MakeStoredSettingsFilePath(path, context), kCopyExtension);
        LoadSettingsFile(context, copy,
                         {.flags = SettingsFileFlag::QualityClass | SettingsFileFlag::LanguageSection});
    }
    // Taken even without a file. In a refresh the save that follows may write wdmUserSetName back,
    // and without this line it could store the name of the set before.
    TakeQualitySetName(context, key);
}

void ApplyQualityCopyByIndex(PrinterContext& context, int index) {
    LoadQualityCopy(context, FormatQualitySetKey(index));
}

void RefreshQualitySets(PrinterContext& context) {
    const int count = GetQualitySetCount(context);
    PushSettingsSnapshot(context);
    for (int index = 0; index < count; ++index) {
        // The order matters: the copy is loaded first and the set's own file over it, so values in
        // the set's file win, and the save then writes the combined result back.
        ApplyQualityCopyByIndex(context, index);
        ApplyQualitySetByIndex(context, index);
        SaveQualitySetByIndex(context, index);
    }
    PopSettingsSnapshot(context, true);
}

std::optional<int> GetUserQualityEntry(PrinterContext& context) {
    const std::optional<std::int32_t> entry = GetSelectedQualitySetIndex(context);
    if (!entry)
        return std::nullopt;
    // Tested before the count, because this entry lies outside the counted list and would fail the
    // comparison below.
    if (*entry == kCurrentQualitySettingsEntry)
        return GetLibraryTraits().reappliesCurrentQualitySettings ? entry : std::nullopt;
    // With a count of 3, entry 2 is accepted and entry 3 gives an empty result.
    return *entry < GetQualitySetCount(context) ? entry : std::nullopt;
}

void ReapplyUserQualitySet(PrinterContext& context) {
    const std::optional<int> entry = GetUserQualityEntry(context);
    if (!entry)
        return;
    const std::wstring path = ReadListString(context, FormatQualitySetKey(*entry), kPathChars);
    if (!path.empty())
        LoadSettingsFile(context, path,
                         {.flags = SettingsFileFlag::QualityClass | SettingsFileFlag::WorkStoreOnly});
}

}  // namespace kelm
