// What a change of a control runs: the value written, the option's alert offered, the change kept
// or undone, the option's actions and the control's action code.
#pragma once

#include <windows.h>

#include <cstdint>

#include "engine/sheet_work.h"

namespace kelm::ui {

// Writes `valueId` (when `write`) and runs the option's alert or actions; true when the change was
// rejected and undone.
bool ApplyControlValue(PrinterContext& context, PageState* page, ControlState& control, std::uint32_t valueId,
                       bool write);
void SetControlValueAndApply(PrinterContext& context, PageState* page, ControlState& control,
                             std::uint32_t valueId);
// Runs the option's Transact actions and then the action code (the core's RunActionCode); true
// when the actions named a dialog.
bool RunOptionRules(PrinterContext& context, PageState* page, const OptionNode* option,
                    std::int16_t actionCode);
// The alert's message box; 0 when the message table has no row for its symbol.
int ShowAlertBox(PrinterContext& context, const Alert& alert, HWND owner);
// The option's active alert, shown; 0 when none is active.
int ShowOptionAlert(PrinterContext& context, PageState* page, const OptionNode* option);

}  // namespace kelm::ui
