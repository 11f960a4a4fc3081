// What the presets module's pages share: the current preset's number and the controls that the
// module reaches on whichever page holds them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "engine/sheet_work.h"
#include "kelm/model_ids.h"

namespace kelm::ui::presets {

// kdmPresetNo and the maintenance list's item hold index + this value id; IDS_PRESET_NONE is none.
inline constexpr std::uint32_t kFirstPresetValue = Value::IDS_PRESETLIST0;
inline constexpr std::uint32_t kNoPresetValue = Value::IDS_PRESET_NONE;
inline constexpr int kPresetLimit = 16;

namespace Control {
enum : std::uint16_t {
    PresetsPageList = 2001,
    PresetsPageMaintenance = 2002,
    PresetsPageChange = 2003,
    PresetsPageDefault = 2034,
    MaintenanceList = 2139,
    MaintenanceDelete = 2140,
    MaintenanceRefresh = 2141,
    MaintenanceLoad = 2142,
    MaintenanceMoveUp = 2143,
    MaintenanceMoveDown = 2144,
    MaintenanceName = 2145,
    MaintenanceComment = 2146,
    MaintenanceSummary = 2148,
    MaintenanceSave = 2705,
    SaveDialogName = 2452,
    EditPageName = 2389,
};
}

// The index of the current preset; -1 for none.
int CurrentPresetIndex(const PrinterContext& context);
// Makes preset `index` current in kdmPresetNo (any index outside 0-15: none).
void SetCurrentPresetIndex(PrinterContext& context, int index);
// The preset index that a value id of a preset item stands for; -1 for none.
int PresetIndexOfValue(std::uint32_t valueId);
std::uint32_t PresetValueOfIndex(int index);

// The rules of the presets page's icon list, run for `page`.
void RunPresetListRules(PrinterContext& context, PageState* page);
// A warning with the printer's name as caption; the answer pressed.
int ShowPresetWarning(PrinterContext& context, HWND owner, std::uint32_t textId, UINT buttons = MB_OK);
// Focus on a control of the dialog, its text selected.
void FocusField(HWND dialog, std::uint16_t controlId, bool selectAll = false);

}  // namespace kelm::ui::presets

namespace kelm::ui::presets {

// The save-preset dialog's own messages (those without a control); 1 keeps the dialog open.
std::intptr_t SavePresetDialogMessage(PrinterContext& context, PageState& page, UINT message, WPARAM wParam);

}  // namespace kelm::ui::presets
