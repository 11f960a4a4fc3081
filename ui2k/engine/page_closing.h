// The buttons that end a sub-dialog: the button's own rules, the dialog's closing checks and the
// end of the dialog.
#pragma once

#include <windows.h>

#include "engine/sheet_work.h"

namespace kelm::ui {

// IDOK, IDCANCEL, IDYES, IDNO or IDCLOSE pressed on the page; a check that fails keeps the dialog
// open.
void CloseSubDialog(PrinterContext& context, PageState& page, HWND window, WORD button);

}  // namespace kelm::ui
