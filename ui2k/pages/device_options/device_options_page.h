// The device options page: the installable options of the printer as a check list, and the paper
// trays with the paper size, media type and orientation loaded in each.
#pragma once

#include <cstdint>

#include "kelm/page_extensions.h"

namespace kelm::ui {

// The page's hook into the dialog messages; it acts on the device options page only, and on a
// command or notification only for the control that sends it.
std::intptr_t TrayPaperOnDialogMessage(PrinterContext& context, const PageRecord* page,
                                       const ControlRecord* control, std::uint32_t message,
                                       std::uintptr_t wParam, std::intptr_t lParam, void* privateData);

}  // namespace kelm::ui
