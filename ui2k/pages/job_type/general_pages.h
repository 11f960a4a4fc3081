// The page behaviour that no feature module owns: the paper combos of the preset and basic pages,
// the printer's initial-settings page with its buttons that ask the printer, the output-tray
// names and the user-code input dialog.
#pragma once

#include <windows.h>

#include "engine/sheet_work.h"

namespace kelm::ui {

// A message of one of these pages or of one of its controls (null for the page itself); 1 when it
// was handled and goes no further, 0 when the engine goes on with it.
INT_PTR HandlePaperPageMessage(PrinterContext& context, PageState& page, ControlState* control, UINT message,
                               WPARAM wParam, LPARAM lParam);
INT_PTR HandleInitPageMessage(PrinterContext& context, PageState& page, ControlState* control, UINT message,
                              WPARAM wParam, LPARAM lParam);
INT_PTR HandleTrayNamesMessage(PrinterContext& context, PageState& page, ControlState* control, UINT message,
                               WPARAM wParam, LPARAM lParam);
INT_PTR HandleUserCodeInputMessage(PrinterContext& context, PageState& page, ControlState* control,
                                   UINT message, WPARAM wParam);

// The quick query of the printer's identification with the progress window (owned by the page on
// screen), then the job data that the job-control library keeps for the user code.
void QueryDeviceDataAndUserCode(PrinterContext& context);

}  // namespace kelm::ui
