// A copy of the change state and run-time flags of every item row, so that rules can run during
// Apply and the rows, with their change marks, be put back afterwards.
#pragma once

#include <vector>

#include "kelm/printer_context.h"

namespace kelm {

struct ItemTableCopy {
    std::vector<ItemState> states;
};

ItemTableCopy CopyItemTable(const PrinterContext& context);

// Puts the rows of the copy back; a null copy is passed over.
void RestoreItemTable(PrinterContext& context, const ItemTableCopy* copy);

}  // namespace kelm
