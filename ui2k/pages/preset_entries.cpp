/*
 * Looks up one text of a preset in the printer's section of the settings ini, taking the list
 * row's own text as the key and adding a suffix for the name or the comment.
 */
#include "pages/preset_entries.h"

#include "controls/control_values.h"
#include "controls/list_rows.h"
#include "platform/ini.h"
#include "settings/environment/settings_paths.h"
#include "settings/stored_lists/presets.h"

namespace kelm::ui {

std::wstring ReadPresetEntryText(PrinterContext& context, ControlState& list, int row, PresetEntryPart part) {
    if (list.window == nullptr || row < 0)
        return {};
    std::wstring key = GetListRowText(list.window, row);
    if (key.empty())
        return {};
    // A row showing PresetList2 has its name under PresetList2Name; PresetEntryPart::Key adds
    // nothing.
    if (part == PresetEntryPart::Name)
        key += L"Name";
    else if (part == PresetEntryPart::Comment)
        key += L"Comment";
    return ReadIniString(GetPrinterSectionName(context), key.c_str(), L"", kControlTextChars + 1,
                         GetSettingsIniPath(context));
}

}  // namespace kelm::ui
