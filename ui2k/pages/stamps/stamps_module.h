// The stamps module of the property sheets: the stamp controls of the layout page and the stamp
// dialogs, the font pickers of the header-and-footer and copy-guard dialogs, and the stamp and
// copy-guard overlays on the page previews.
#pragma once

#include <windows.h>

#include <cstdint>

#include "engine/sheet_work.h"

namespace kelm::ui {

// The module's dialog-message callback: 1 when handled.
std::intptr_t StampsOnDialogMessage(PrinterContext& context, const PageRecord* page,
                                    const ControlRecord* control, std::uint32_t message,
                                    std::uintptr_t wParam, std::intptr_t lParam, void* privateData);
// The module's event callback: the page-picture overlays and the disable state of the delete and
// new-stamp buttons.
bool StampsOnEvent(PrinterContext& context, std::uint32_t event, void* argument, void* privateData);

// The header-and-footer dialog: its margin edits, its default button and its font picker.
INT_PTR MarginPageOnDialogMessage(PrinterContext& context, PageState& page, ControlState& control,
                                  UINT message, WPARAM wParam, LPARAM lParam);
// The copy-guard dialog: its default button and its font picker.
INT_PTR CopyGuardPageOnDialogMessage(PrinterContext& context, PageState& page, ControlState& control,
                                     UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kelm::ui
