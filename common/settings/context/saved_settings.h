// The saved copy of a context's settings: what it was opened with or last committed. Commit and
// cancel compare against it, and a context handed out again starts from it.
#pragma once

#include "kelm/printer_context.h"

namespace kelm {

// Copies the current settings buffer and its font tables into the saved copy. A font table
// enters the copy when its count item is nonzero and it has rows: the copy then holds that many
// rows (no more than there are) and that count; otherwise it is empty and its count is 0. The
// row items of the copy (kdmFontTable, kdmDeviceFont, kdmOptionFont) are 0. False, and nothing
// copied, when the context has no saved copy.
bool SaveSettingsCopy(PrinterContext& context);

// Frees the font tables of the saved copy; its count items are left. False when the context has
// no saved copy.
bool FreeSavedFontLists(PrinterContext& context);

// Makes the saved copy the current settings again and drops what the sheets of the last caller
// left: the page shown, the snapshots and the stashed font table, the page requests, the change
// marks, the settings-changed flag and the page extensions' private data. A context without settings only
// loses that sheet state.
void ResetToSavedSettings(PrinterContext& context);

}  // namespace kelm
