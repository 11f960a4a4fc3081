// The designated-pages module of the property sheets: the list dialog with its buttons and lists,
// the list on the covers page, and the tray lists and labels of the cover, separator-sheet,
// back-cover and inside-cover dialogs. What needs no window (the stores, the default trays, the
// media types of the special pages) is the settings core's, which these callbacks pass on to.
#pragma once

#include <cstdint>

#include "kelm/page_extensions.h"

namespace kelm::ui {

// Commands 300-302 of the list dialog's buttons; the core's 303-307.
bool ChapterOnCommand(PrinterContext& context, std::uint16_t command, void* privateData);
std::intptr_t ChapterOnDialogMessage(PrinterContext& context, const PageRecord* page,
                                     const ControlRecord* control, std::uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam, void* privateData);
// The Delete button's state and the closing of the list dialog; the core's events.
bool ChapterOnEvent(PrinterContext& context, std::uint32_t event, void* argument, void* privateData);

}  // namespace kelm::ui
