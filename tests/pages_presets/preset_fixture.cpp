/*
 * Builds preset lists through the settings code's own calls and reads the stored keys back, so
 * that a test can compare the two. Both key readers look in the printer's section and differ in
 * the file they open: the settings ini or a preset's own file. The dialog helpers change a control
 * first and then send its parent the notification that a user's action would cause.
 */
#include "preset_fixture.h"

#include <array>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "platform/ini.h"
#include "settings/environment/settings_paths.h"
#include "settings/resources/resource_libraries.h"
#include "settings/stored_lists/presets.h"
#include "settings/ui_services/preset_list.h"

namespace kelm::test {

std::wstring PresetListKey(PrinterContext& context, int index, std::wstring_view part) {
    // With an empty `part` the bare key gives the path of the preset's file; L"Name" gives its
    // listed name. A missing key reads as an empty string.
    const std::wstring key = FormatPresetKey(index) + std::wstring(part);
    return ReadIniString(GetPrinterSectionName(context), key.c_str(), L"", 1026, GetSettingsIniPath(context));
}

std::wstring PresetFileKey(PrinterContext& context, const std::wstring& path, const wchar_t* key) {
    return ReadIniString(GetPrinterSectionName(context), key, L"", 1026, path);
}

std::vector<std::wstring> WritePresets(PageHarness& harness, const std::vector<PresetSpec>& presets) {
    PrinterContext& context = harness.context();
    ClearPresetList(context);
    std::vector<std::wstring> files;
    for (const PresetSpec& preset : presets) {
        const std::wstring path = harness.printer().folder().File(preset.name + L".kst");
        // Saving is given only an index, so name and scale must be in the context before it.
        SetRowString(context, FindItemRow(context, Item::wdmPresetName), preset.name);
        SetItemValue(context, Item::kdmScaleH, preset.scale);
        AppendPresetEntry(context, path, preset.name, L"");
        // The entry just appended is the last: a count of 1 means index 0.
        SavePresetByIndex(context, GetPresetCount(context) - 1);
        files.push_back(path);
    }
    return files;
}

std::wstring MessageText(PrinterContext& context, std::uint32_t id) {
    std::array<wchar_t, 1026> text{};
    LoadResourceString(context, id, text, true);
    return text.data();
}

void SelectListRow(HWND dialog, std::uint16_t listId, int row) {
    HWND list = GetDlgItem(dialog, listId);
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    // LB_SETCURSEL doesn't notify the parent, so the selection change is sent by hand.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void TypeAndLeave(HWND dialog, std::uint16_t editId, const std::wstring& text) {
    HWND edit = GetDlgItem(dialog, editId);
    SetFocus(edit);
    SetWindowTextW(edit, text.c_str());
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(editId, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
}

}  // namespace kelm::test
