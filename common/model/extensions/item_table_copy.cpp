#include "model/extensions/item_table_copy.h"

#include <algorithm>

namespace kelm {

ItemTableCopy CopyItemTable(const PrinterContext& context) { return {context.itemStates}; }

void RestoreItemTable(PrinterContext& context, const ItemTableCopy* copy) {
    if (!copy)
        return;
    const std::size_t rows = std::min(copy->states.size(), context.itemStates.size());
    std::copy_n(copy->states.begin(), rows, context.itemStates.begin());
}

}  // namespace kelm
