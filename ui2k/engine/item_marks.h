// The change marks and run-time flags of the item rows, as the page refresh and the control binding
// read them.
#pragma once

#include <cstdint>

#include "kelm/printer_context.h"
#include "model/items/item_lookup.h"

namespace kelm::ui {

// The context's state of a table row; null for a row that is not the context's.
inline ItemState* ItemStateOf(PrinterContext& context, const ItemRow* row) {
    if (row == nullptr || context.tables == nullptr)
        return nullptr;
    const std::span<const ItemRow> rows = context.tables->items;
    if (row < rows.data() || row >= rows.data() + rows.size())
        return nullptr;
    const auto index = static_cast<std::size_t>(row - rows.data());
    return index < context.itemStates.size() ? &context.itemStates[index] : nullptr;
}

inline bool IsRowChanged(PrinterContext& context, const ItemRow* row) {
    const ItemState* state = ItemStateOf(context, row);
    return state != nullptr && (state->flags & ItemStateFlag::ChangeMask) != 0;
}

inline bool IsItemChanged(PrinterContext& context, ItemId item) {
    return IsRowChanged(context, FindItemRow(context, item));
}

inline void ClearRowChangeMarks(PrinterContext& context, const ItemRow* row) {
    if (ItemState* state = ItemStateOf(context, row))
        state->flags = static_cast<std::uint16_t>(state->flags & ~ItemStateFlag::ChangeMask);
}

inline void MarkRowChanged(PrinterContext& context, const ItemRow* row) {
    if (ItemState* state = ItemStateOf(context, row))
        state->flags =
            static_cast<std::uint16_t>((state->flags & ~ItemStateFlag::ChangeMask) | ItemStateFlag::Changed);
}

}  // namespace kelm::ui
