// The settings summary: a read-only text that names each setting in force with its value, one
// line a setting, shown by the summary dialog and by the saved settings' dialog for the chosen
// preset.
#pragma once

#include <cstdint>
#include <string>

#include "engine/sheet_work.h"

namespace kelm::ui {

// The summary text of the control: with a summary list one line per entry that its rules show,
// else its item's text or, without an item, the window's own text.
std::wstring BuildSummaryText(PrinterContext& context, const ControlState& control);

// Puts the summary text into the control's window when it differs from what the window shows. The
// text is built again only when the settings changed since it was last built for this window.
void ShowSettingsSummary(PrinterContext& context, ControlState& control);

// The summary dialog's page-extension hook: a paint of its text control shows the summary. It
// answers 0, so that painting goes on.
std::intptr_t SummaryOnDialogMessage(PrinterContext& context, const PageRecord* page,
                                     const ControlRecord* control, std::uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam, void* privateData);

}  // namespace kelm::ui
