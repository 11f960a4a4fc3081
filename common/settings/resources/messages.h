// Message boxes of the settings engine: a resource string of the language library, the printer's
// name as caption. Only a library that talks to the user shows them (LibraryTraits::showsMessages);
// elsewhere, and inside the spooler, they show nothing and answer 0.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

// A warning with an OK button; a null owner means the active window. Gives the button pressed.
int ShowWarning(PrinterContext& context, HWND owner, std::uint32_t textId);
// The same with OK and Cancel: IDOK or IDCANCEL, 0 when nothing was shown.
int AskWarningOkCancel(PrinterContext& context, HWND owner, std::uint32_t textId);
// The resource string (suffix rules applied) used as a format with `insert` as its one argument.
int ShowWarningWithText(PrinterContext& context, HWND owner, std::uint32_t textId, std::wstring_view insert);
// Any icon and buttons.
int ShowStyledMessage(PrinterContext& context, HWND owner, std::uint32_t textId, UINT iconStyle,
                      UINT buttons);

}  // namespace kelm
