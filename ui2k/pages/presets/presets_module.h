// The presets module of the property sheets: the favourite-settings row of every tab page (name
// combo, name field, maintenance button), the presets page with its icon list, the save-preset
// dialog and the preset maintenance dialog. Its page-extension callbacks are the presets row of the
// library's table.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "engine/sheet_work.h"

namespace kelm::ui {

// Offered every message of every page and control; 1 when the module handled it.
std::intptr_t PresetsOnDialogMessage(PrinterContext& context, const PageRecord* page,
                                     const ControlRecord* control, std::uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam, void* privateData);
// Claims the disable state of the maintenance dialog's move, delete, load and save buttons.
bool PresetsOnEvent(PrinterContext& context, std::uint32_t event, void* argument, void* privateData);
// The maintenance dialog's messages; 1 when handled.
std::intptr_t PresetMaintenanceOnDialogMessage(PrinterContext& context, PageState& page,
                                               ControlState* control, UINT message, WPARAM wParam,
                                               LPARAM lParam);

// The save-preset dialog opens with "Copy of <name>" when the current name is a stored preset's.
void ProposeSavePresetName(PrinterContext& context);
// Posts the duplicate-name message to the maintenance dialog for the later of the first two presets
// that share a name; that preset's index, or -1 when the names are all different.
int ReportDuplicatePresetName(PrinterContext& context, HWND dialog);
// True, after telling the user and selecting the row again, when the name field is empty.
bool CheckPresetNameNotEmpty(PrinterContext& context, PageState& page, ControlState& list, int row);
// Adds the files of a multiple choice of the open-file dialog as presets: `choice` holds the
// folder, a blank, and the file names separated by blanks, the first of them at `firstName`.
void AddPresetFiles(PrinterContext& context, PageState& page, ControlState& list, std::wstring_view choice,
                    std::size_t firstName);

}  // namespace kelm::ui
