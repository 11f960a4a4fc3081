// Option databases built record by record, for tests that need a few options and rules without
// compiling a description. The result has the packed form: options in list order, the slot of an
// item naming its first option, rule records linked to the options of their symbol.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "kelm/option_database.h"
#include "kelm/printer_context.h"

namespace kelm::test {

inline ConditionCell ItemCell(ItemId item) { return {CellKind::Item, item}; }
inline ConditionCell LiteralCell(std::uint16_t number) { return {CellKind::Literal, number}; }
inline ConditionCell OperatorCell(std::uint16_t op) { return {CellKind::Operator, op}; }
inline ConditionCell EndCell() { return OperatorCell(Op::End); }

// item == literal, ended.
inline Condition ItemEquals(ItemId item, std::uint16_t literal) {
    return {ItemCell(item), LiteralCell(literal), OperatorCell(Op::Equal), EndCell()};
}

inline BooleanValue BooleanDefault(std::uint32_t value) {
    BooleanValue boolean;
    boolean.defaultValue = value;
    return boolean;
}

class OptionDbBuilder {
public:
    OptionDbBuilder() { database_.itemSlots.assign(kItemSlotCount, kNone); }

    // Appends an option with its value data; its item's slot names it unless it names an earlier
    // option or `slotted` is false. Gives the option's index.
    std::int32_t AddOption(OptionNode node, std::optional<ValueData> values = std::nullopt,
                           bool slotted = true) {
        if (values) {
            node.values = static_cast<std::int32_t>(database_.values.size());
            database_.values.push_back(std::move(*values));
        }
        const auto index = static_cast<std::int32_t>(database_.options.size());
        database_.options.push_back(node);
        const std::int32_t slot = ItemSlotIndex(node.item);
        if (slotted && slot != kNone && database_.itemSlots[slot] == kNone)
            database_.itemSlots[slot] = index;
        return index;
    }

    // A list option of PickOne type (or `type`) with these value ids.
    std::int32_t AddList(SymbolId symbol, ItemId item, std::vector<std::uint16_t> valueIds,
                         std::uint16_t defaultIndex = 0, std::uint16_t type = UiType::PickOne) {
        std::vector<ListValue> values;
        for (std::uint16_t id : valueIds) {
            values.emplace_back();
            values.back().valueId = id;
        }
        return AddOption({.symbol = symbol, .item = item, .type = type, .defaultIndex = defaultIndex},
                         ValueData(std::move(values)));
    }

    std::int32_t AddCondition(Condition cells) { return Append(database_.conditions, std::move(cells)); }
    std::int32_t AddValueRules(std::vector<ValueRule> rules) {
        return Append(database_.valueRuleLists, std::move(rules));
    }
    std::int32_t AddActions(std::vector<Action> actions) {
        return Append(database_.actionLists, std::move(actions));
    }
    std::int32_t AddTransacts(std::vector<Transact> entries) {
        return Append(database_.transactLists, std::move(entries));
    }
    std::int32_t AddReactions(std::vector<AlertReaction> reactions) {
        return Append(database_.reactionLists, std::move(reactions));
    }
    std::int32_t AddAlerts(std::vector<Alert> alerts) {
        return Append(database_.alertLists, std::move(alerts));
    }

    // Appends a rule record; options of its symbol that have no rule yet take it.
    std::int32_t AddRule(RuleRecord rule) {
        const std::int32_t index = Append(database_.rules, rule);
        for (OptionNode& node : database_.options) {
            if (node.symbol == rule.option && node.rule == kNone)
                node.rule = index;
        }
        return index;
    }

    OptionDatabase& database() { return database_; }

private:
    template <class Record>
    static std::int32_t Append(std::vector<Record>& records, Record record) {
        records.push_back(std::move(record));
        return static_cast<std::int32_t>(records.size() - 1);
    }

    OptionDatabase database_;
};

// A context with the library's tables and zero-filled settings over the database.
inline PrinterContext MakeContextWith(const OptionDatabase* database) {
    PrinterContext context;
    PrepareContextTables(context, 0, OpenMode::PropertySheets);
    context.options = database;
    return context;
}

}  // namespace kelm::test
