// Option look-ups through the item slots and the option list, type words, declared defaults,
// value counts and the walk over an option's values.
#include <doctest/doctest.h>

#include <variant>

#include "kelm/model_ids.h"
#include "model/items/item_lookup.h"
#include "model/options/option_access.h"
#include "option_db_builder.h"

namespace kelm::test {
namespace {

constexpr SymbolId kSymbolA = 501;
constexpr SymbolId kSymbolB = 502;
constexpr ItemId kUnslottedItem = 1165;  // past the first slot range

TEST_CASE("options are found through the item's slot, other items through the list") {
    OptionDbBuilder builder;
    // The builder's add calls return indexes into database.options, which stay usable while
    // further options are added. The node addresses are taken only after the last add.
    const std::int32_t walked = builder.AddList(kSymbolA, kUnslottedItem, {1});
    const std::int32_t highSlot = builder.AddList(kSymbolB, kFirstHighSlotItem, {1});
    // This option is in the list but not in its item's slot, so a look-up that fell back to
    // walking the list would wrongly find it. It also repeats kSymbolB, which lets the symbol
    // look-up show which of two options it answers with.
    builder.AddOption({.symbol = kSymbolB, .item = Item::dmCopies, .type = UiType::Boolean},
                      BooleanDefault(0), /*slotted=*/false);
    // Default index 1 selects the second of the values 7 and 8, hence the default of 8 expected
    // for item 0.
    const std::int32_t itemZero = builder.AddList(kSymbolA, 0, {7, 8}, 1);
    const OptionDatabase& database = builder.database();
    PrinterContext context = MakeContextWith(&database);

    CHECK(FindOptionNode(context, kFirstHighSlotItem) == &database.options[highSlot]);
    // The slot array is not indexed by the raw item id: the first item of the high range sits at
    // the element numbered kLastLowSlotItem.
    CHECK(database.itemSlots[kLastLowSlotItem] == highSlot);
    CHECK(FindOptionNode(context, kUnslottedItem) == &database.options[walked]);
    CHECK(GetOptionNode(context, kUnslottedItem) == &database.options[walked]);
    // A slotted item is answered by its slot alone.
    CHECK(FindOptionNode(context, Item::dmCopies) == nullptr);
    CHECK(FindOptionNode(database, Item::dmCopies) == nullptr);
    // Id 0 has no option in a context, but is walked for in a database being compiled.
    CHECK(FindOptionNode(context, 0) == nullptr);
    CHECK(FindOptionNode(database, 0) == &database.options[itemZero]);
    CHECK(GetDatabaseOptionDefault(database, 0) == 8);

    // Two options have this symbol, and the one added first is returned.
    CHECK(FindOptionNodeBySymbol(context, kSymbolB) == &database.options[highSlot]);
    CHECK(GetOptionNodeForSymbol(context, 999) == nullptr);

    PrinterContext noDatabase = MakeContextWith(nullptr);
    CHECK(FindOptionNode(noDatabase, kFirstHighSlotItem) == nullptr);
    // A count of -1 means that there is no option at all, while an option without a value list
    // counts 0.
    CHECK(CountOptionValues(noDatabase, kFirstHighSlotItem) == -1);
    CHECK(FindOptionNodeBySymbol(noDatabase, kSymbolB) == nullptr);
}

TEST_CASE("the option of a row is the option of the row's item") {
    OptionDbBuilder builder;
    builder.AddList(kSymbolA, Item::dmOrientation, {2026, 2027});
    PrinterContext context = MakeContextWith(&builder.database());
    // FindItemRow returns a pointer into the item table, so subtracting the table's start gives
    // the row index. This needs an item that is in the table.
    const std::size_t row = FindItemRow(context, Item::dmOrientation) - context.tables->items.data();
    CHECK(GetOptionNodeOfRow(context, row) == &builder.database().options[0]);
    // The table's size is the first index past its last row, and it must give null instead of
    // reading beyond the table.
    CHECK(GetOptionNodeOfRow(context, context.tables->items.size()) == nullptr);
}

TEST_CASE("type words, defaults and value counts follow the base type") {
    OptionDbBuilder builder;
    // The Identity flag must show in the type word but not in the base type. Default index 1
    // selects 2027.
    builder.AddList(kSymbolA, Item::dmOrientation, {2026, 2027}, 1, UiType::PickOne | UiType::Identity);
    // Index 2 is one past the end of a two-value list, so the default falls back to 0.
    builder.AddList(kSymbolA, Item::dmPaperSize, {40, 41}, 2, UiType::PickPage);
    // Index 1 would select the value 2, but the expected default is 0: a PickMany option does not
    // answer with the value at its default index.
    builder.AddList(kSymbolA, Item::dmDefaultSource, {1, 2, 3}, 1, UiType::PickMany);
    builder.AddOption({.item = Item::dmCollate, .type = UiType::Boolean | UiType::TypeUnknown},
                      BooleanDefault(1));
    // The default is returned as an unsigned 32-bit number, so -3 comes back as 4294967293 and a
    // caller has to cast it to get the sign back.
    builder.AddOption({.item = Item::dmCopies, .type = UiType::Numeric}, NumericValue{.defaultValue = -3});
    // For a String option the default is the id of its text, not the text itself.
    builder.AddOption({.item = Item::kdmUserCode, .type = UiType::String},
                      StringValue{.defaultStringId = 370});
    builder.AddOption({.item = Item::dmScale, .type = UiType::PickOne});  // no values
    PrinterContext context = MakeContextWith(&builder.database());

    struct Case {
        ItemId item;
        std::uint16_t type;
        std::uint16_t typeWord;
        std::uint32_t defaultValue;
        std::int32_t count;
    };
    // Each row gives the item, its base type, its full type word, its default and its value count.
    // dmColor is never added, so it stands for an absent option: zeros throughout and a count of
    // -1.
    const Case cases[] = {
        {Item::dmOrientation, UiType::PickOne, UiType::PickOne | UiType::Identity, 2027, 2},
        {Item::dmPaperSize, UiType::PickPage, UiType::PickPage, 0, 2},  // default index past the list
        {Item::dmDefaultSource, UiType::PickMany, UiType::PickMany, 0, 3},
        {Item::dmCollate, UiType::Boolean, UiType::Boolean | UiType::TypeUnknown, 1, 0},
        {Item::dmCopies, UiType::Numeric, UiType::Numeric, static_cast<std::uint32_t>(-3), 0},
        {Item::kdmUserCode, UiType::String, UiType::String, 370, 0},
        {Item::dmScale, UiType::PickOne, UiType::PickOne, 0, 0},
        {Item::dmColor, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.item);
        CHECK(GetOptionType(context, c.item) == c.type);
        CHECK(GetOptionTypeWord(context, c.item) == c.typeWord);
        CHECK(GetOptionDefault(context, c.item) == c.defaultValue);
        // The look-up in the bare database must agree with the one through the context for every
        // row, including the absent option.
        CHECK(GetDatabaseOptionDefault(builder.database(), c.item) == c.defaultValue);
        CHECK(CountOptionValues(context, c.item) == c.count);
    }
}

TEST_CASE("the value data comes with the default index of list options only") {
    OptionDbBuilder builder;
    builder.AddList(kSymbolA, Item::dmOrientation, {2026, 2027}, 1);
    // The index 5 is set on a Boolean option on purpose: it must not reach the caller.
    builder.AddOption({.item = Item::dmCollate, .type = UiType::Boolean, .defaultIndex = 5},
                      BooleanDefault(1));
    PrinterContext context = MakeContextWith(&builder.database());

    // 99 is no index used here, so it shows whether the call wrote to the variable. It is set
    // again before the Boolean case because the list case overwrites it with 1.
    std::uint16_t index = 99;
    const ValueData* list = GetOptionValues(context, Item::dmOrientation, &index);
    REQUIRE(list != nullptr);
    CHECK(std::get<std::vector<ListValue>>(*list).size() == 2);
    CHECK(index == 1);

    index = 99;
    const ValueData* boolean = GetOptionValues(context, Item::dmCollate, &index);
    REQUIRE(boolean != nullptr);
    CHECK(std::holds_alternative<BooleanValue>(*boolean));
    CHECK(index == 99);

    CHECK(GetOptionValues(context, Item::dmColor, &index) == nullptr);
    CHECK(index == 99);
}

TEST_CASE("walking an option's values gives their ids and per-value rules") {
    OptionDbBuilder builder;
    const std::int32_t list = builder.AddList(kSymbolA, Item::dmOrientation, {2026, 2027});
    const std::int32_t text =
        builder.AddOption({.symbol = kSymbolB, .item = Item::kdmUserCode, .type = UiType::String},
                          StringValue{.defaultStringId = 370});
    // The rule record ties these value rules to the option by its symbol, kSymbolA. The String
    // option has kSymbolB and so gets none.
    const std::int32_t valueRules = builder.AddValueRules({{2027, kNone, kNone}});
    builder.AddRule({.option = kSymbolA, .valueRules = valueRules});
    const OptionDatabase& database = builder.database();
    PrinterContext context = MakeContextWith(&database);
    const OptionNode& listNode = database.options[list];

    std::span<const ListValue> values = GetListValues(context, listNode);
    REQUIRE(values.size() == 2);
    std::span<const ValueRule> rules;
    // Entry 1 is the value 2027, the one the value rule names, so the span holds that single rule.
    CHECK(GetValueEntryId(context, listNode, 1, &rules) == 2027);
    CHECK(rules.size() == 1);
    // Entry 2 is past the end. The id is 0, and the span, still holding the rule from the call
    // before, must be emptied as well.
    CHECK(GetValueEntryId(context, listNode, 2, &rules) == 0);
    CHECK(rules.empty());

    const OptionNode& textNode = database.options[text];
    CHECK(GetListValues(context, textNode).empty());
    // A String option has no list to walk, yet its entry 0 answers with the id of its default
    // text.
    CHECK(GetValueEntryId(context, textNode, 0, &rules) == 370);
    CHECK(rules.empty());  // the String option has no rule record
}

TEST_CASE("the resource library name is the description's, empty without one") {
    OptionDbBuilder builder;
    builder.database().resourceLibraryName = u"TK2EL1us.dll";
    PrinterContext context = MakeContextWith(&builder.database());
    CHECK(GetResourceLibraryName(context) == u"TK2EL1us.dll");
    CHECK(GetResourceLibraryName(MakeContextWith(nullptr)).empty());
}

}  // namespace
}  // namespace kelm::test
