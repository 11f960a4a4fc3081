// The designated-pages dialog and the list of the covers page: the page text added to the list,
// entries deleted after a question, the owner-drawn lists of the entries, and the warning when
// designated pages are switched on while one takes its paper from the document's paper source.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "engine/sheet_work.h"

namespace kelm::ui {

// The list dialog's buttons.
namespace ChapterCommand {
enum : std::uint16_t {
    AddPages = 300,
    DeleteEntry = 301,
    DeleteAll = 302,
};
}

// Runs a button command of the list dialog; it does nothing while the dialog is not among the
// context's pages.
void RunChapterCommand(PrinterContext& context, std::uint16_t command);

// A message of a control of the list dialog or the covers page that the module answers; nothing
// for the others.
std::optional<INT_PTR> HandleChapterControlMessage(PrinterContext& context, PageState& page,
                                                   ControlState& control, UINT message, WPARAM wParam,
                                                   LPARAM lParam);

bool IsChapterDeleteButton(const ControlRecord* control);
// Greys the Delete button while the list's selected row holds no page, and answers whether it did;
// otherwise the button's own rules decide.
bool ClaimDeleteButtonState(PrinterContext& context, const PageRecord* page, const ControlRecord* control);

}  // namespace kelm::ui
