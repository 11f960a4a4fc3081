// Windows that the settings engine opens through its library: the progress window of a printer
// query and the sub-dialogs of the property sheets. Only the user-interface library supplies them
// (LibraryTraits::dialogs); elsewhere, and inside the spooler, nothing opens.
#pragma once

#include <windows.h>

#include <cstdint>

#include "kelm/printer_context.h"

namespace kelm {

// What a library that shows windows supplies.
struct LibraryDialogs {
    // A modeless window with resource string `textId` that stays until closed; null for none.
    HWND (*showProgress)(PrinterContext& context, HWND parent, std::uint32_t textId) = nullptr;
    void (*closeProgress)(HWND window) = nullptr;
    // Runs sub-dialog `dialogId` in `mode` modally; IDOK, IDCANCEL, or 0 when it could not open.
    int (*openSubDialog)(PrinterContext& context, HWND parent, std::uint16_t dialogId,
                         std::uint32_t mode) = nullptr;
};

// Null when no window is shown.
HWND ShowProgressDialog(PrinterContext& context, HWND parent, std::uint32_t textId);
void CloseProgressDialog(HWND window);
// 0 when no dialog opened.
int OpenSubDialog(PrinterContext& context, HWND parent, std::uint16_t dialogId, std::uint32_t mode);

}  // namespace kelm
