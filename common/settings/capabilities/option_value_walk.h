// The walk that every list answer of the device capabilities shares: the values of one list
// option of the description, in description order, without those its rules hide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kelm/model_ids.h"
#include "kelm/option_database.h"
#include "kelm/printer_context.h"
#include "model/items/item_lookup.h"
#include "model/options/option_access.h"
#include "model/rules/rule_queries.h"
#include "settings/capabilities/device_capabilities.h"

namespace kelm::capabilities {

// Page-extension events of the lists; the argument is an answer word (std::uint32_t) that starts
// at 0. A module that sets it keeps the values hidden by rules in the list.
namespace ListEvent {
enum : std::uint32_t {
    ListingResolutions = 30,
    ListingSources = 33,
};
}

// The items whose values the paper lists give.
inline bool IsPaperListItem(ItemId item) {
    return item == Item::dmPaperSize || item == Item::kdmOutPaperSize;
}

// Asks the page extensions whether the list keeps hidden values.
bool ExtensionsKeepHiddenValues(PrinterContext& context, std::uint32_t event);

// The value-name row of an option value of `item`, when it has one that marks an option value.
const ValueNameRow* FindOptionValueName(ItemId item, std::uint32_t valueId);

// Writes one entry of a caller's buffer at `index`, whatever the buffer's alignment.
template <class Entry>
void StoreEntry(void* output, std::size_t index, const Entry& entry) {
    std::memcpy(static_cast<std::uint8_t*>(output) + index * sizeof(Entry), &entry, sizeof(Entry));
}

// What a value's check before the hidden test decides.
enum class ValueCheck : std::uint8_t {
    Go,    // test whether it is hidden, then list it
    Fail,  // the whole answer is -1
};

// Walks the values of `item`'s option, which must have the type `type` (flags left out): for each
// value `check(value)` first, then, unless the value is hidden (and `keepHidden` is false),
// `list(value, index)` with the index of the entry it makes. The number of entries listed, or -1
// for a missing option or values, another type, a failed check or an empty list.
template <class Check, class List>
std::int32_t WalkOptionValues(PrinterContext& context, ItemId item, std::uint16_t type, bool keepHidden,
                              Check&& check, List&& list) {
    const OptionNode* node = FindOptionNode(context, item);
    const std::int32_t count = CountOptionValues(context, item);
    if (node == nullptr || node->item == 0 || count <= 0 || GetOptionType(context, item) != type)
        return kNoCapabilityList;
    const std::span<const ListValue> values = GetListValues(context, *node);
    std::int32_t listed = 0;
    for (std::size_t index = 0; index < values.size() && index < static_cast<std::size_t>(count); ++index) {
        const ListValue& value = values[index];
        if (check(value) == ValueCheck::Fail)
            return kNoCapabilityList;
        if (!keepHidden && IsValueHidden(context, node, value.valueId))
            continue;
        list(value, static_cast<std::size_t>(listed));
        ++listed;
    }
    return listed == 0 ? kNoCapabilityList : listed;
}

inline ValueCheck AnyValue(const ListValue&) { return ValueCheck::Go; }

}  // namespace kelm::capabilities
