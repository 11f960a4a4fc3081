// The progress window and the system-error box of the user interface. The resource-string message
// boxes (MessageSpec, ShowMessageBox and its wrappers) are the core's, settings/resources/messages.h.
#pragma once

#include <windows.h>

#include <cstdint>

#include "kelm/printer_context.h"

namespace kelm::ui {

// A modeless window with the string that stays until CloseProgressDialog; null when it could not
// open. The library's dialogs for the core (LibraryTraits::dialogs) show it.
HWND ShowProgressDialog(PrinterContext& context, HWND parent, std::uint32_t textId);
BOOL CloseProgressDialog(HWND window);
// The system's text of the error code, shown; always 1.
int ShowSystemErrorMessage(PrinterContext& context, DWORD error, HWND owner);

}  // namespace kelm::ui
