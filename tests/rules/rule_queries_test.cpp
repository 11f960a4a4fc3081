// Hidden and disabled options and values, rule-record look-ups and the active alert.
#include <doctest/doctest.h>
#include <windows.h>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/rules/rule_queries.h"
#include "option_db_builder.h"

namespace kelm::test {
namespace {

constexpr SymbolId kRuledSymbol = 501;
constexpr SymbolId kPlainSymbol = 502;
constexpr SymbolId kFirstMessage = 801;
constexpr SymbolId kSecondMessage = 802;
constexpr SymbolId kUnconditionalMessage = 803;
constexpr std::uint16_t kRuledValue = 41;
constexpr std::uint16_t kOtherValue = 42;

Alert AlertOf(std::int32_t condition, SymbolId message) {
    return {condition, message, MB_ICONEXCLAMATION, MB_OK, 0, kNone};
}

// dmCopies 1 makes the "copies is 1" conditions hold.
struct RuledDatabase {
    RuledDatabase() {
        ruled = builder.AddList(kRuledSymbol, Item::dmPaperSize, {kRuledValue, kOtherValue});
        plain = builder.AddList(kPlainSymbol, Item::dmOrientation, {2026, 2027});
        const std::int32_t copiesOne = builder.AddCondition(ItemEquals(Item::dmCopies, 1));
        const std::int32_t copiesTwo = builder.AddCondition(ItemEquals(Item::dmCopies, 2));
        const std::int32_t valueRules =
            builder.AddValueRules({{kRuledValue, copiesOne, kNone}, {kOtherValue, kNone, copiesOne}});
        const std::int32_t alerts = builder.AddAlerts({
            AlertOf(kNone, kUnconditionalMessage),  // never fires
            AlertOf(copiesTwo, kFirstMessage),
            AlertOf(copiesOne, kSecondMessage),
        });
        builder.AddRule(
            {.option = kRuledSymbol, .disable = copiesOne, .valueRules = valueRules, .alerts = alerts});
        // A later record of the same symbol is never the option's.
        builder.AddRule({.option = kRuledSymbol, .hide = copiesOne});
        builder.AddRule({.option = kPlainSymbol});
    }
    OptionDbBuilder builder;
    std::int32_t ruled;
    std::int32_t plain;
};

TEST_CASE("options and values are hidden or disabled by their own conditions") {
    RuledDatabase db;
    const OptionDatabase& database = db.builder.database();
    PrinterContext context = MakeContextWith(&database);
    const OptionNode* ruled = &database.options[db.ruled];
    const OptionNode* plain = &database.options[db.plain];
    SetItemValue(context, Item::dmCopies, 1);

    CHECK_FALSE(IsValueHidden(context, ruled, 0));  // the record has no hide condition
    CHECK(IsValueDisabled(context, ruled, 0));
    CHECK(IsValueHidden(context, ruled, kRuledValue));
    CHECK_FALSE(IsValueDisabled(context, ruled, kRuledValue));
    CHECK_FALSE(IsValueHidden(context, ruled, kOtherValue));
    CHECK(IsValueDisabled(context, ruled, kOtherValue));
    CHECK_FALSE(IsValueHidden(context, ruled, 2026));             // a value without rules
    CHECK(IsValueHidden(context, ruled, 0x10000 + kRuledValue));  // ids compare as 16 bits

    CHECK_FALSE(IsValueHidden(context, plain, 0));
    CHECK_FALSE(IsValueDisabled(context, nullptr, 0));
    CHECK_FALSE(EvaluateHideRule(context, nullptr, 0));
    CHECK_FALSE(IsOptionHiddenBySymbol(context, 0));
    CHECK_FALSE(IsOptionHiddenBySymbol(context, kRuledSymbol));

    SetItemValue(context, Item::dmCopies, 2);
    CHECK_FALSE(IsValueDisabled(context, ruled, 0));
    CHECK_FALSE(IsValueHidden(context, ruled, kRuledValue));
}

TEST_CASE("rule records, value rules and alerts are found by the first match") {
    RuledDatabase db;
    const OptionDatabase& database = db.builder.database();
    PrinterContext context = MakeContextWith(&database);
    const RuleRecord* rule = FindRuleRecord(context, kRuledSymbol);
    CHECK(rule == &database.rules[0]);
    CHECK(GetRuleRecord(context, &database.options[db.ruled]) == rule);
    CHECK(FindRuleRecord(context, 999) == nullptr);
    CHECK(FindRuleRecord(MakeContextWith(nullptr), kRuledSymbol) == nullptr);
    CHECK(FindValueRule(context, rule, kOtherValue)->disable != kNone);
    CHECK(FindValueRule(context, &database.rules[1], kOtherValue) == nullptr);
    CHECK(FindAlertEntry(context, rule, kSecondMessage)->message == kSecondMessage);
    CHECK(FindAlertEntry(context, nullptr, kSecondMessage) == nullptr);
}

TEST_CASE("the active alert is the first whose condition holds") {
    RuledDatabase db;
    const OptionDatabase& database = db.builder.database();
    PrinterContext context = MakeContextWith(&database);
    const OptionNode* ruled = &database.options[db.ruled];
    SetItemValue(context, Item::dmCopies, 1);
    CHECK(GetActiveAlert(context, ruled) == kSecondMessage);
    SetItemValue(context, Item::dmCopies, 2);
    CHECK(GetActiveAlert(context, ruled) == kFirstMessage);
    SetItemValue(context, Item::dmCopies, 3);
    CHECK(GetActiveAlert(context, ruled) == 0);
    CHECK(GetActiveAlert(context, &database.options[db.plain]) == 0);
    CHECK(GetActiveAlert(context, nullptr) == 0);
}

}  // namespace
}  // namespace kelm::test
