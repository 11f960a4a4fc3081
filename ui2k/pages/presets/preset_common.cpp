/*
 * Translates between a preset's index and the value id that the preset item holds, and reads or
 * sets the current preset through that translation. The remaining helpers reach the presets page's
 * list wherever it is, show a warning and move the focus. An index or value id out of range
 * becomes "none" instead of an error.
 */
#include "pages/presets/preset_common.h"

#include <array>

#include "engine/rule_interaction.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "settings/resources/messages.h"

namespace kelm::ui::presets {

int PresetIndexOfValue(std::uint32_t valueId) {
    // The high word is ignored. kFirstPresetValue + 3 gives 3, while kFirstPresetValue + 16 lies
    // just past the last preset and gives -1.
    const std::uint32_t key = valueId & 0xffffu;
    if (key < kFirstPresetValue || key >= kFirstPresetValue + kPresetLimit)
        return -1;
    return static_cast<int>(key - kFirstPresetValue);
}

std::uint32_t PresetValueOfIndex(int index) {
    return index >= 0 && index < kPresetLimit ? kFirstPresetValue + static_cast<std::uint32_t>(index)
                                              : kNoPresetValue;
}

int CurrentPresetIndex(const PrinterContext& context) {
    return PresetIndexOfValue(GetItemValueId(context, Item::kdmPresetNo));
}

void SetCurrentPresetIndex(PrinterContext& context, int index) {
    SetItemValueId(context, Item::kdmPresetNo, PresetValueOfIndex(index));
}

void RunPresetListRules(PrinterContext& context, PageState* page) {
    auto [listPage, list] = FindControlOnAnyPage(context, Control::PresetsPageList);
    // Without the list on any page there are no rules to run, and the call does nothing.
    if (list != nullptr)
        ApplyControlValue(context, page, *list, 0, false);
}

int ShowPresetWarning(PrinterContext& context, HWND owner, std::uint32_t textId, UINT buttons) {
    return ShowStyledMessage(context, owner, textId, MB_ICONWARNING, buttons);
}

void FocusField(HWND dialog, std::uint16_t controlId, bool selectAll) {
    HWND field = dialog != nullptr ? GetDlgItem(dialog, controlId) : nullptr;
    if (field == nullptr)
        return;
    SetFocus(field);
    if (selectAll)
        SendMessageW(field, EM_SETSEL, 0, -1);
}

}  // namespace kelm::ui::presets
