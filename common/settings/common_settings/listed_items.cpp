// The items a shared-settings request may set, and the external codes of an item's values.
#include <algorithm>
#include <iterator>

#include "kelm/model_ids.h"
#include "kelm/option_database.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/options/option_access.h"
#include "model/rules/action_lists.h"
#include "model/rules/rule_queries.h"
#include "settings/common_settings/common_settings.h"

namespace kelm {
namespace {

// The position of an item in this list is its bit in a request's mask.
constexpr ItemId kListedItems[] = {
    Item::KLX_kdmDrenkoll,    Item::kdmDstResolutionW,   Item::kdmOutPaperSize,     Item::kdmOutputTrayID,
    Item::kdmFuncSelectScale, Item::kdmFuncSelectNup,    Item::kdmFuncSelectDuplex, Item::kdmFuncSelectSort,
    Item::kdmFuncSelectPunch, Item::kdmFuncSelectStaple, Item::kdmScaleType,        Item::kdmScaleH,
    Item::kdmNUPPOSTKind,     Item::kdmNUPType,          Item::kdmDuplexType,       Item::kdmSortType,
    Item::kdmPunchType,       Item::kdmStapleType,       Item::kdmExtPrintArea,
};
// The list has 19 entries, so bits 0-18 are in use. A 33rd entry would make BitOf shift a 32-bit
// value by 32, which is undefined.
static_assert(std::size(kListedItems) <= 32, "one mask bit a listed item");

std::uint32_t BitOf(std::size_t position) { return std::uint32_t{1} << position; }

}  // namespace

// The bit is given even if the item already held the value. kdmOutPaperSize, at position 2, gives
// 4; callers OR these bits into the mask for RunListedItemTransacts.
std::uint32_t SetListedItem(PrinterContext& context, ItemId item, std::uint32_t value) {
    const auto* found = std::find(std::begin(kListedItems), std::end(kListedItems), item);
    if (found == std::end(kListedItems))
        return 0;
    SetItemValue(context, item, value);
    return BitOf(static_cast<std::size_t>(found - std::begin(kListedItems)));
}

// ApplyRequestedItems calls this after all items are written, so an action sees the whole request.
// List order decides, not write order: paper (bit 2) is written last but runs before duplex (bit
// 6).
void RunListedItemTransacts(PrinterContext& context, std::uint32_t mask) {
    for (std::size_t position = 0; position < std::size(kListedItems); ++position) {
        if ((mask & BitOf(position)) == 0)
            continue;
        if (const OptionNode* node = FindOptionNode(context, kListedItems[position]))
            RunOptionTransact(context, node);
    }
}

// Callers can size a buffer with an empty span first, then call again. With three visible values
// and room for two, two are written and 3 is returned.
std::int32_t ListItemExternalValues(PrinterContext& context, std::span<std::uint16_t> output, ItemId item) {
    constexpr std::int32_t kNoAnswer = -1;
    const ItemRow* row = FindItemRow(context, item);
    if (row == nullptr)
        return kNoAnswer;
    const OptionNode* node = FindOptionNode(context, row->id);
    if (node == nullptr || GetOptionType(context, row->id) != UiType::PickOne)
        return kNoAnswer;
    std::int32_t count = 0;
    for (const ListValue& value : GetListValues(context, *node)) {
        const ValueNameRow* name = FindValueNameByValue(row->id, value.valueId);
        // This test precedes the hidden test, so even a hidden value without a usable name fails
        // the whole list.
        if (name == nullptr || name->flag == ValueNameKind::Control)
            return kNoAnswer;
        if (IsValueHidden(context, node, value.valueId))
            continue;
        // Codes are narrowed to 16 bits; the count goes on past the end of the span.
        if (static_cast<std::size_t>(count) < output.size())
            output[static_cast<std::size_t>(count)] = static_cast<std::uint16_t>(name->storedValue);
        ++count;
    }
    return count > 0 ? count : kNoAnswer;
}

std::int32_t ListOutputTrays(PrinterContext& context, std::span<std::uint16_t> output) {
    return ListItemExternalValues(context, output, Item::kdmOutputTrayID);
}

}  // namespace kelm
