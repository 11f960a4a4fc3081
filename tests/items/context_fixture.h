// A context prepared with the library's own tables and zero-filled settings, and direct views of
// its buffers for checking the bytes that the accessors write.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "kelm/printer_context.h"
#include "model/items/item_access.h"

namespace kelm::test {

inline PrinterContext MakeContext(std::uint16_t openFlags = 0) {
    PrinterContext context;
    PrepareContextTables(context, openFlags, OpenMode::PropertySheets);
    return context;
}

template <typename Number>
Number BytesAt(const SettingsBuffer& buffer, std::size_t offset) {
    Number number{};
    std::memcpy(&number, buffer.bytes.data() + offset, sizeof number);
    return number;
}

template <typename Number>
void PutBytes(SettingsBuffer& buffer, std::size_t offset, Number number) {
    std::memcpy(buffer.bytes.data() + offset, &number, sizeof number);
}

inline const ItemState& StateOf(const PrinterContext& context, ItemId id) {
    return context.itemStates.at(
        static_cast<std::size_t>(FindItemRow(context, id) - context.tables->items.data()));
}

inline bool IsMarked(const PrinterContext& context, ItemId id) {
    return (StateOf(context, id).flags & ItemStateFlag::ChangeMask) == ItemStateFlag::Changed;
}

}  // namespace kelm::test
