// The trays of the special pages: the tray lists of the designated-pages, cover, separator-sheet,
// back-cover and inside-cover dialogs, which mark the printer's default tray of each kind, and the
// tray labels of those dialogs, which show what the chosen tray holds.
#pragma once

#include <windows.h>

#include <optional>

#include "engine/sheet_work.h"

namespace kelm::ui {

// WM_INITDIALOG of a tray list: fills it and selects the tray its item holds. Nothing for a
// control that is not a tray list of these dialogs.
std::optional<INT_PTR> InitSpecialTrayList(PrinterContext& context, PageState& page, ControlState& control);

// Paints a tray label of these dialogs; nothing for another control.
std::optional<INT_PTR> PaintSpecialTrayLabel(PrinterContext& context, PageState& page, ControlState& control,
                                             UINT message);

}  // namespace kelm::ui
