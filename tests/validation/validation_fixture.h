// Options of described items built record by record, with the rule that hides or disables a
// value while dmCopies is 0 (as in zero-filled settings) and stops once dmCopies is set.
#pragma once

#include <cstdint>
#include <vector>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/options/option_access.h"
#include "option_db_builder.h"

namespace kelm::test {

// Document items are named in descriptions by the symbol 10000 + id.
constexpr SymbolId kItemSymbolBase = 10000;
inline SymbolId SymbolOf(ItemId item) { return static_cast<SymbolId>(kItemSymbolBase + item); }

struct ValidationDatabase {
    // A list option of the item over the ids of these stored values; the items whose ids depend
    // on the orientation list the portrait ids, then the landscape ones.
    void AddStoredList(ItemId item, const std::vector<std::uint32_t>& stored, std::uint16_t defaultIndex = 0,
                       std::uint16_t type = UiType::PickOne) {
        constexpr std::uint32_t kLandscape = 2;
        PrinterContext scratch = MakeContextWith(nullptr);
        const ItemRow* row = FindItemRow(scratch, item);
        std::vector<std::uint16_t> ids;
        for (std::uint32_t value : stored)
            ids.push_back(static_cast<std::uint16_t>(MapValueToValueId(scratch, row, value)));
        if (row->map != nullptr && !row->map->landscape.empty()) {
            SetItemValue(scratch, Item::dmOrientation, kLandscape);
            for (std::uint32_t value : stored)
                ids.push_back(static_cast<std::uint16_t>(MapValueToValueId(scratch, row, value)));
        }
        builder.AddList(SymbolOf(item), item, ids, defaultIndex, type);
    }
    void AddBoolean(ItemId item, std::uint32_t defaultValue = 0) {
        builder.AddOption({.symbol = SymbolOf(item), .item = item, .type = UiType::Boolean},
                          ValueData(BooleanDefault(defaultValue)));
    }
    void AddNumeric(ItemId item, std::int32_t minimum, std::int32_t maximum, std::int32_t defaultValue) {
        NumericValue range;
        range.minimum = minimum;
        range.maximum = maximum;
        range.defaultValue = defaultValue;
        builder.AddOption({.symbol = SymbolOf(item), .item = item, .type = UiType::Numeric},
                          ValueData(range));
    }
    // The value of the item with this stored value is hidden (or disabled) while dmCopies is 0.
    void RuleValue(ItemId item, std::uint32_t stored, bool hide) {
        PrinterContext scratch = MakeContextWith(nullptr);
        const auto id =
            static_cast<std::uint16_t>(MapValueToValueId(scratch, FindItemRow(scratch, item), stored));
        const std::int32_t condition = builder.AddCondition(ItemEquals(Item::dmCopies, 0));
        const std::int32_t rules =
            builder.AddValueRules({{id, hide ? condition : kNone, hide ? kNone : condition}});
        builder.AddRule({.option = SymbolOf(item), .valueRules = rules});
    }

    OptionDbBuilder builder;
};

}  // namespace kelm::test
