// The job-type dialog: the job's user id, owner, document name, merge file and the passwords of
// locked and stored jobs. A changed password is confirmed in a dialog of its own before OK, and a
// merge file name is checked against the files already in the merge folder.
#pragma once

#include <windows.h>

#include <cstdint>

#include "engine/sheet_work.h"
#include "settings/extensions/extension_events.h"

namespace kelm::ui {

// A message of the job-type dialog or of one of its controls (null for the dialog itself); 1 when
// it was handled and goes no further, 0 when the engine goes on with it.
INT_PTR HandlePrintTypeMessage(PrinterContext& context, PageState& page, ControlState* control, UINT message,
                               WPARAM wParam, LPARAM lParam);

// After a refused change: the user id edit takes the focus when the refusal was about the user
// id; about anything else the password edit is emptied and focused. `messageSymbol` names the
// refusal's message row; without a row nothing moves.
void FocusAfterRefusal(PrinterContext& context, PageState& page, SymbolId messageSymbol);

// The user id edit of the dialog is greyed while the job is a normal print, which carries no user
// id. The description has no rule for it, as programs set the user id whatever the job type.
// True when the query was about that edit.
bool AnswerPrintTypeControlState(PrinterContext& context, ControlStateQuery& query);

}  // namespace kelm::ui
