/*
 * Reads or writes one item of a DEVMODE by loading its bytes into a temporary context's settings
 * and using the model's own item access there. Both public functions go through one loader, which
 * refuses an item outside the document area or past the end of the usable bytes; the setter then
 * copies the settings back.
 */
#include "devmode_items.h"

#include <algorithm>

#include "kelm/printer_context.h"
#include "kelm/settings_buffer.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"

namespace kelm::test {
namespace {

// A context whose current settings start with the DEVMODE's bytes; false when the item is not
// kept inside them.
bool LoadDevmode(PrinterContext& context, std::span<const std::uint8_t> devmode, ItemId item) {
    PrepareContextTables(context, 0, OpenMode::PropertySheets);
    const ItemRow* row = FindItemRow(context, item);
    if (row == nullptr || row->area != Area::Document ||
        std::size_t{row->offset} + row->size > std::min(devmode.size(), kDevmodeSize))
        return false;
    std::copy_n(devmode.begin(), std::min(devmode.size(), kDevmodeSize), context.settings->bytes.begin());
    return true;
}

}  // namespace

bool SetDevmodeItem(std::span<std::uint8_t> devmode, ItemId item, std::uint32_t value) {
    PrinterContext context;
    if (!LoadDevmode(context, devmode, item))
        return false;
    SetItemValue(context, item, value);
    // Copies back no more than was loaded, so a span longer than kDevmodeSize keeps its tail
    // unchanged.
    std::copy_n(context.settings->bytes.begin(), std::min(devmode.size(), kDevmodeSize), devmode.begin());
    return true;
}

std::optional<std::uint32_t> DevmodeItem(std::span<const std::uint8_t> devmode, ItemId item) {
    PrinterContext context;
    if (!LoadDevmode(context, devmode, item))
        return std::nullopt;
    return GetItemValue(context, item);
}

}  // namespace kelm::test
