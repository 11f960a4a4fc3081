// The history of settings that lets the user interface undo the changes of a dialog: a snapshot
// is pushed when a dialog opens and popped when it closes, restoring it on Cancel. The stack grows
// with every push, so dialogs may nest to any depth.
//
// A snapshot holds the whole settings buffer, its font tables, the page-request word and the
// designated pages.
#pragma once

#include "kelm/printer_context.h"

namespace kelm {

// Pushes the current settings and broadcasts SnapshotPushed. A context without settings keeps no
// history.
void PushSettingsSnapshot(PrinterContext& context);

// Drops the newest snapshot. With `restore` it first becomes the current settings again, the
// settings-changed flag and every row's change state are cleared and SnapshotRestored is
// broadcast; the stashed font table is given up when it is the one the snapshot holds. Without
// `restore` the current settings stay and any stashed font table is given up. Nothing happens
// when no snapshot is left.
void PopSettingsSnapshot(PrinterContext& context, bool restore);

}  // namespace kelm
