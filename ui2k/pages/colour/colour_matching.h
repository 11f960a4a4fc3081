// The colour side of the print-quality pages: the user quality sets of the print-quality page,
// the user-quality dialogs whose colour controls apply to all objects or to text, line art and
// photographs apart, and the user's list of colour profiles with its add and modify dialogs.
#pragma once

#include <windows.h>

#include <cstdint>

#include "kelm/page_extensions.h"
#include "kelm/printer_context.h"

namespace kelm::ui {

// The module's row of the page-extension table: the callbacks below, the core's events of the
// colour profiles, and the names of the user quality sets as private data.
PageExtensionRow ColorMatchingRow();

// Commands 100-124 (true for those, false for any other): 100-110 bind the colour controls to the
// items of the adjustment target, 111-124 edit, select and load the stored colour profiles.
bool ColorMatchingOnCommand(PrinterContext& context, std::uint16_t command, void* privateData);

// The quality-set list of the print-quality page, the initialisation of the user-quality dialog,
// the colour-matching combo and the file button of the profile dialogs; 1 for a message taken.
std::intptr_t ColorMatchingOnDialogMessage(PrinterContext& context, const PageRecord* page,
                                           const ControlRecord* control, std::uint32_t message,
                                           std::uintptr_t wParam, std::intptr_t lParam, void* privateData);

// The hook of the colour-profile file dialog: the chosen file must carry a printer profile of
// this driver; a file that does not is refused with a warning and the dialog stays open.
UINT_PTR CALLBACK ColorProfileFileDialogHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kelm::ui
