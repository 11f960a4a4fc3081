/*
 * Looks up an item's row by its id and returns the place of that row's value, so callers work on
 * the settings themselves.
 */
#include "model/ui_services/preset_values.h"

#include "kelm/model_ids.h"
#include "model/items/item_access.h"

namespace kelm {

std::span<std::uint8_t> GetPresetNameValue(PrinterContext& context) {
    return GetRowValueAddress(context, FindItemRow(context, Item::wdmPresetName));
}

std::span<std::uint8_t> GetPresetCommentValue(PrinterContext& context) {
    return GetRowValueAddress(context, FindItemRow(context, Item::wdmPresetComment));
}

}  // namespace kelm
