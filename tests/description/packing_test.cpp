// The packed database: the order of the option list, item slots, rule links, shared value data,
// and what the compiler reports.
#include <doctest/doctest.h>

#include "description_fixture.h"

namespace kelm::test {
namespace {

// Reduces each option to symbol and variant, enough to check the order. The pair need not be
// unique: a symbol declared twice gives the same pair twice.
std::vector<std::pair<SymbolId, std::uint16_t>> OptionOrder(const OptionDatabase& database) {
    std::vector<std::pair<SymbolId, std::uint16_t>> order;
    for (const OptionNode& option : database.options)
        order.emplace_back(option.symbol, option.variant);
    return order;
}

// Only for items that have a slot. For others ItemSlotIndex gives kNone, which must not be used as
// an index.
std::int32_t SlotOf(const OptionDatabase& database, ItemId item) {
    return database.itemSlots[ItemSlotIndex(item)];
}

// Of the seven blocks, the second, third and fifth are a variant or a mirror. They are placed in
// front in reverse order, as fifth, third, second, and the four plain options follow in the order
// they were declared.
TEST_CASE("variants and Identity options stand in front, latest first; slots go to the first declared") {
    const OptionDatabase database = CompileDatabase(
        "*OpenUI *KLX_IDC_PRESET_CHOICE_PAPERSIZE: PickOne\n"
        "*KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_A4: \"a4\"\n"
        "*CloseUI\n"
        "*OpenUI *KLX_IDC_PRESET_CHOICE_PAPERSIZE 3: PickOne\n"
        "*CloseUI\n"
        "*OpenUI *KLX_dmCopies: Identity *KLX_IDC_PRESET_CHOICE_PAPERSIZE\n"
        "*CloseUI\n"
        "*OpenUI *KLX_dmCopies: Numeric\n"
        "*CloseUI\n"
        "*OpenUI *KLX_RADIOLIST_1: Identity *KLX_IDC_PRESET_CHOICE_PAPERSIZE\n"
        "*CloseUI\n"
        "*OpenUI *KLX_IDC_PRESET_CHOICE_PAPERSIZE: Boolean\n"
        "*CloseUI\n"
        "*OpenUI *KLX_IDC_BASIC_BMP_PRINTER: Boolean\n"
        "*CloseUI\n");
    const SymbolId paper = Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE;
    CHECK(OptionOrder(database) == std::vector<std::pair<SymbolId, std::uint16_t>>{
                                       {Symbol::KLX_RADIOLIST_1, paper},
                                       {Symbol::KLX_dmCopies, paper},
                                       {paper, 3},
                                       {paper, 0},
                                       {Symbol::KLX_dmCopies, 0},
                                       {paper, 0},
                                       {Symbol::KLX_IDC_BASIC_BMP_PRINTER, 0},
                                   });
    // The slot names the first plain paper option, not its variant at 2 or the repeated
    // declaration at 5.
    CHECK(SlotOf(database, Item::dmPaperSize) == 3);
    // The mirror of KLX_dmCopies is declared earlier and stands at 1, yet the slot goes to the
    // plain option.
    CHECK(SlotOf(database, Item::dmCopies) == 4);
    // KLX_RADIOLIST_1 is declared only as a mirror, so here the mirror itself holds the slot.
    CHECK(SlotOf(database, Item::dmOrientation) == 0);
    CHECK(ItemSlotIndex(Item::KLX_IDC_BASIC_BMP_PRINTER) == kNone);
    CHECK(SlotOf(database, Item::dmCollate) == kNone);
    // One copy of the shared values, owned by the first paper option.
    REQUIRE(database.values.size() == 1);
    for (std::size_t option : {0, 1, 2, 3})
        CHECK(database.options[option].values == 0);
    // The repeated plain declaration is neither a variant nor a mirror, so it does not share the
    // first one's values.
    CHECK(database.options[5].values == kNone);
}

// Each rule record is a symbol followed by six names or NULL. The text gives KLX_RADIOLIST_1 as
// record 0 and KLX_dmCopies as record 1, and then names KLX_dmCopies once more. The base option
// and its variant both link record 1, the first match.
TEST_CASE("an option links the first rule record of its symbol") {
    const OptionDatabase database = CompileDatabase(
        "*OpenUI *KLX_dmCopies: Numeric\n"
        "*CloseUI\n"
        "*OpenUI *KLX_dmCopies 1: Numeric\n"
        "*CloseUI\n"
        "*OpenUI *KLX_dmCollate: Boolean\n"
        "*CloseUI\n"
        "*Exclusive: { KLX_RADIOLIST_1 NULL NULL NULL NULL NULL NULL\n"
        "  KLX_dmCopies NULL NULL NULL NULL NULL NULL KLX_dmCopies }\n");
    CHECK(OptionOf(database, Symbol::KLX_dmCopies).rule == 1);
    CHECK(OptionOf(database, Symbol::KLX_dmCopies, 1).rule == 1);
    CHECK(OptionOf(database, Symbol::KLX_dmCollate).rule == kNone);
}

// Sharing is settled when the variant is declared. Variant 2 comes while the base has no values
// and gets none, even though values follow later; variant 3 comes after them and shares.
TEST_CASE("a variant declared before its base has values shares none; a variant's own record is dropped") {
    const OptionDatabase database = CompileDatabase(
        "*OpenUI *KLX_dmCollate: Boolean\n"
        "*CloseUI\n"
        "*OpenUI *KLX_dmCollate 2: Boolean\n"
        "*DefaultKLX_dmCollate: True\n"
        "*CloseUI\n"
        "*OpenUI *KLX_dmCollate: Boolean\n"
        "*KLX_dmCollate True: \"on\"\n"
        "*CloseUI\n"
        "*OpenUI *KLX_dmCollate 3: Boolean\n"
        "*CloseUI\n");
    const OptionNode& base = OptionOf(database, Symbol::KLX_dmCollate);
    // The lookup finds the first plain option, although "on" is written in the block that declares
    // the symbol again: the value goes to the first option of the symbol. The default is 0 because
    // the True written in variant 2's block is not passed on to the base.
    CHECK(RecordOf<BooleanValue>(database, base) == BooleanValue{0, "on", ""});
    CHECK(OptionOf(database, Symbol::KLX_dmCollate, 2).values == kNone);
    CHECK(OptionOf(database, Symbol::KLX_dmCollate, 3).values == base.values);
    // One record in all, so nothing is left behind from variant 2's own default.
    CHECK(database.values.size() == 1);
}

// Every name is declared ahead of the statement that uses it: the condition and the action before
// the Transact, and the Transact before the rule.
TEST_CASE("a description that breaks nothing reports nothing") {
    const CompileResult result = Compile(
        "*% A complete small description.\n"
        "*FileVersion: 4.88\n"
        "*UIResDLLName: \"TK2EL1us.dll\"\n"
        "*OpenUI *KLX_IDC_PRESET_CHOICE_PAPERSIZE: PickPage\n"
        "*DefaultKLX_IDC_PRESET_CHOICE_PAPERSIZE: IDS_PAPERSIZE_A4\n"
        "*OptionCommand: { \"@PJL SET PAPER=\" \"<0D0A>\" }\n"
        "*KLX_IDC_PRESET_CHOICE_PAPERSIZE IDS_PAPERSIZE_A4: \"A4\"\n"
        "*PageMMValue Paper IDS_PAPERSIZE_A4: \"2100 2970\"\n"
        "*PageValue Paper IDS_PAPERSIZE_A4: DMRESO_600DPI IDS_ORIENTATION_PORTRAIT \"100 100 4760 6814 4960 "
        "7014\"\n"
        "*CloseUI\n"
        "*Judge 1=IsA4: KLX_IDC_PRESET_CHOICE_PAPERSIZE == IDS_PAPERSIZE_A4\n"
        "*Action 1=Portrait: { KLX_RADIOLIST_1 IDS_ORIENTATION_PORTRAIT }\n"
        "*Transact 1=ToPortrait: { IsA4 Portrait }\n"
        "*Exclusive: { KLX_IDC_PRESET_CHOICE_PAPERSIZE NULL NULL NULL NULL ToPortrait NULL }\n"
        "*CommandString 1: \"@PJL JOB<0D0A>\"\n"
        "*CommandGroup: JobStart { Type: StringType 1 Type: GroupType *KLX_IDC_PRESET_CHOICE_PAPERSIZE }\n");
    CHECK(result.skipped.empty());
    CHECK(result.unresolved.empty());
    const OptionNode& paper = OptionOf(result.database, Symbol::KLX_IDC_PRESET_CHOICE_PAPERSIZE);
    CHECK(paper.rule == 0);
    // The rule's sixth name, ToPortrait, is stored as an index into the transact lists, where it
    // is the first.
    CHECK(result.database.rules[0].actions == 0);
    // The pair holds the indices of IsA4 and Portrait. Both are 0 as the first of their kind,
    // although the text numbers them 1.
    CHECK(result.database.transactLists[0] == std::vector<Transact>{{0, 0}});
}

}  // namespace
}  // namespace kelm::test
