// The job-type module of the property sheets, the last row of the page-extension table: the
// job-type dialog with its password confirmation and merge-file check, the user-code dialogs, the
// initial-settings page's printer queries, the output-tray names, the paper combos of the first
// pages and the hidden-functions dialog. What needs no window (the separation-sheet cycle, the
// resolution answers, the colour-matching values around a sub-dialog) is the settings core's,
// which these callbacks pass on to.
#pragma once

#include <cstdint>

#include "kelm/page_extensions.h"

namespace kelm::ui {

// Command 250 (the printer's identification and the job data of the user code); the core's 901.
bool JobTypeOnCommand(PrinterContext& context, std::uint16_t command, void* privateData);
std::intptr_t JobTypeOnDialogMessage(PrinterContext& context, const PageRecord* page,
                                     const ControlRecord* control, std::uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam, void* privateData);
// The hidden-functions dialog and the job-type dialog's greyed user id; the core's events.
bool JobTypeOnEvent(PrinterContext& context, std::uint32_t event, void* argument, void* privateData);

}  // namespace kelm::ui
