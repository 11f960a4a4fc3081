/*
 * Reads and edits the stored presets through the rows of a preset list. A row's text is the ini
 * key, and that key with its two suffixes leads to the preset's file, name and comment. Edits
 * change the values under fixed keys, so the rows keep their texts while their contents move. Each
 * edit of a preset ends by freeing the preset value cache, which would otherwise still describe
 * the old contents.
 */
#include "pages/presets/preset_list_entries.h"

#include "controls/control_values.h"
#include "controls/list_rows.h"
#include "platform/ini.h"
#include "settings/environment/settings_paths.h"
#include "settings/stored_lists/presets.h"

namespace kelm::ui {
namespace {

constexpr const wchar_t* kCountKey = L"Count";
constexpr const wchar_t* kNameSuffix = L"Name";
constexpr const wchar_t* kCommentSuffix = L"Comment";
// Names are compared on their first 259 characters.
constexpr std::size_t kComparedNameChars = kPathChars;

// An empty result stands for no window, a negative row or a row without text; the callers then do
// nothing.
std::wstring RowKey(ControlState& list, int row) {
    return list.window != nullptr && row >= 0 ? GetListRowText(list.window, row) : std::wstring();
}

std::wstring ReadListKey(PrinterContext& context, std::wstring_view section, const std::wstring& key,
                         std::size_t capacity) {
    return ReadIniString(section, key.c_str(), L"", capacity, GetSettingsIniPath(context));
}

}  // namespace

std::wstring ReadPresetEntryText(PrinterContext& context, ControlState& list, int row, PresetEntryPart part) {
    std::wstring key = RowKey(list, row);
    if (key.empty())
        return {};
    if (part == PresetEntryPart::Name)
        key += kNameSuffix;
    else if (part == PresetEntryPart::Comment)
        key += kCommentSuffix;
    return ReadListKey(context, GetPrinterSectionName(context), key, kControlTextChars + 1);
}

void SwapIniValues(PrinterContext& context, std::wstring_view section, const std::wstring& first,
                   const std::wstring& second) {
    const std::wstring iniPath = GetSettingsIniPath(context);
    // Both values are read before either is written, since the first write replaces a value that
    // the second still needs. A missing key counts as empty.
    const std::wstring firstValue = ReadListKey(context, section, first, kControlTextChars + 1);
    const std::wstring secondValue = ReadListKey(context, section, second, kControlTextChars + 1);
    WriteIniString(section, first.c_str(), secondValue.c_str(), iniPath);
    WriteIniString(section, second.c_str(), firstValue.c_str(), iniPath);
}

void SwapPresetEntries(PrinterContext& context, ControlState& list, int first, int second) {
    const std::wstring firstKey = RowKey(list, first);
    const std::wstring secondKey = RowKey(list, second);
    if (firstKey.empty() || secondKey.empty())
        return;
    const std::wstring& section = GetPrinterSectionName(context);
    // The empty suffix exchanges the values of the bare keys, so file, name and comment move
    // together and no preset ends up with another's name.
    for (const wchar_t* suffix : {L"", kNameSuffix, kCommentSuffix})
        SwapIniValues(context, section, firstKey + suffix, secondKey + suffix);
    FreePresetValueCache(context);
}

void SetPresetNameAndComment(PrinterContext& context, ControlState& list, int row, std::wstring_view name,
                             std::wstring_view comment) {
    const std::wstring key = RowKey(list, row);
    if (key.empty())
        return;
    WriteStoredListKey(context, key + kNameSuffix, name);
    WriteStoredListKey(context, key + kCommentSuffix, comment);
    FreePresetValueCache(context);
}

// The emptied entry has to be the last one. With 4 presets Count becomes 3 and index 3 drops out,
// so emptying row 1 would leave a gap there and lose the preset at index 3. An entry further up
// has to be moved to the end first, for instance with SwapPresetEntries.
void RemoveLastPresetEntry(PrinterContext& context, ControlState& list, int row) {
    const std::wstring key = RowKey(list, row);
    if (key.empty())
        return;
    for (const wchar_t* suffix : {L"", kNameSuffix, kCommentSuffix})
        WriteStoredListKey(context, key + suffix, L"");
    const int count = GetPresetCount(context);
    // Count is kept from falling below zero when no preset is stored.
    WriteIniString(GetPrinterSectionName(context), kCountKey, std::to_wstring(std::max(count - 1, 0)).c_str(),
                   GetSettingsIniPath(context));
    FreePresetValueCache(context);
}

int FindDuplicatePresetName(PrinterContext& context) {
    const int count = GetPresetCount(context);
    const std::wstring& section = GetPrinterSectionName(context);
    std::vector<std::wstring> names;
    names.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int index = 0; index < count; ++index)
        names.push_back(
            ReadListKey(context, section, FormatPresetKey(index, PresetKeyPart::Name), kComparedNameChars));
    // The names A, B, B, A give 3: index 0 is compared with all later ones before index 1 is
    // tried. The comparison is case-sensitive, and two missing names count as equal because both
    // read as empty.
    for (std::size_t lower = 0; lower < names.size(); ++lower) {
        for (std::size_t higher = lower + 1; higher < names.size(); ++higher) {
            if (names[lower] == names[higher])
                return static_cast<int>(higher);
        }
    }
    return -1;
}

}  // namespace kelm::ui
