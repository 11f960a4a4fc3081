// Conditions over the settings: value ids through the value maps, unsigned comparisons, text
// lengths, derived items computed from the settings, page-extension items through the library's
// hook, the shared value stack and its bounds.
#include <doctest/doctest.h>
#include <windows.h>

#include <vector>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "model/rules/condition_evaluator.h"
#include "option_db_builder.h"
#include "test_library_traits.h"

namespace kelm::test {
namespace {

constexpr ItemId kUnknownItem = 2000;  // between the dense ids and the configuration ids
constexpr std::uint32_t kAllBits = 0xffffffff;

Condition Binary(ConditionCell left, ConditionCell right, std::uint16_t op) {
    return {left, right, OperatorCell(op), EndCell()};
}

TEST_CASE("items push their value id, literals their number, operators compare unsigned") {
    PrinterContext context = MakeContextWith(nullptr);
    SetItemValue(context, Item::dmOrientation, DMORIENT_LANDSCAPE);
    SetItemValue(context, Item::dmPelsWidth, kAllBits);

    struct Case {
        const char* name;
        Condition cells;
        std::uint32_t result;
    };
    const Case cases[] = {
        {"stored 2 maps to its id", ItemEquals(Item::dmOrientation, DMORIENT_LANDSCAPE), 0},
        {"the id compares", ItemEquals(Item::dmOrientation, Value::IDS_ORIENTATION_LANDSCAPE), 1},
        {"5 > 3", Binary(LiteralCell(5), LiteralCell(3), Op::Greater), 1},
        {"3 > 5", Binary(LiteralCell(3), LiteralCell(5), Op::Greater), 0},
        {"all bits > 1 unsigned", Binary(ItemCell(Item::dmPelsWidth), LiteralCell(1), Op::Greater), 1},
        {"all bits < 1 unsigned", Binary(ItemCell(Item::dmPelsWidth), LiteralCell(1), Op::Less), 0},
        {"3 >= 3", Binary(LiteralCell(3), LiteralCell(3), Op::GreaterEqual), 1},
        {"4 <= 3", Binary(LiteralCell(4), LiteralCell(3), Op::LessEqual), 0},
        {"3 != 4", Binary(LiteralCell(3), LiteralCell(4), Op::NotEqual), 1},
        {"0 || 7", Binary(LiteralCell(0), LiteralCell(7), Op::Or), 1},
        {"0 && 7", Binary(LiteralCell(0), LiteralCell(7), Op::And), 0},
        {"!0", {LiteralCell(0), OperatorCell(Op::Not), EndCell()}, 1},
        {"!9", {LiteralCell(9), OperatorCell(Op::Not), EndCell()}, 0},
        {"a literal is 16 bits", {LiteralCell(0xffff), EndCell()}, 0xffff},
        {"unknown operators and kinds are passed over",
         {LiteralCell(4), OperatorCell(11), {7, 1}, LiteralCell(4), OperatorCell(Op::Equal), EndCell()},
         1},
        {"cells after the end are not read", {LiteralCell(6), EndCell(), ItemCell(kUnknownItem)}, 6},
        {"an unknown item makes the whole condition 0",
         Binary(LiteralCell(1), ItemCell(kUnknownItem), Op::Or), 0},
        {"no end cell", {LiteralCell(1)}, 0},
        {"an end without a value", {EndCell()}, 0},
        {"an operator short of operands", {LiteralCell(1), OperatorCell(Op::Equal), EndCell()}, 0},
        {"no cells", {}, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CHECK(EvaluateCondition(c.cells, context) == c.result);
        CHECK(context.work.evaluator.depth == 0);
    }
}

TEST_CASE("a text item pushes the length of its text") {
    PrinterContext context = MakeContextWith(nullptr);
    REQUIRE(SetRowString(context, FindItemRow(context, Item::kdmUserCode), L"ABC"));
    CHECK(EvaluateCondition(ItemEquals(Item::kdmUserCode, 3), context) == 1);
    CHECK(EvaluateCondition(ItemEquals(Item::kdmUserCode, 0), context) == 0);
}

TEST_CASE("an evaluation leaves the stack as it found it") {
    PrinterContext context = MakeContextWith(nullptr);
    PushEvaluatorValue(context, 42);
    CHECK(EvaluateCondition(Binary(LiteralCell(0), LiteralCell(7), Op::And), context) == 0);
    // Values left below the result, and an early end, are dropped.
    CHECK(EvaluateCondition(Condition{LiteralCell(1), LiteralCell(2), LiteralCell(3), EndCell()}, context) ==
          3);
    CHECK(EvaluateCondition(Condition{LiteralCell(1), ItemCell(kUnknownItem), EndCell()}, context) == 0);
    CHECK(context.work.evaluator.depth == 1);
    CHECK(PopEvaluatorValue(context) == 42);
    CHECK(PopEvaluatorValue(context) == 0);
    CHECK(context.work.evaluator.depth == 0);
}

TEST_CASE("the stack is never left: a condition that would overflow it is 0") {
    PrinterContext context = MakeContextWith(nullptr);
    Condition deep(kEvaluatorStackSize + 1, LiteralCell(1));
    deep.push_back(EndCell());
    CHECK(EvaluateCondition(deep, context) == 0);
    Condition full(kEvaluatorStackSize, LiteralCell(1));
    full.push_back(EndCell());
    CHECK(EvaluateCondition(full, context) == 1);

    for (std::size_t i = 0; i < kEvaluatorStackSize + 3; ++i)
        PushEvaluatorValue(context, 5);
    CHECK(context.work.evaluator.depth == kEvaluatorStackSize);
    CHECK(EvaluateCondition(Condition{LiteralCell(1), EndCell()}, context) == 0);
    CHECK(context.work.evaluator.depth == kEvaluatorStackSize);
}

TEST_CASE("a derived item's value flows from the settings into the condition") {
    PrinterContext context = MakeContextWith(nullptr);
    SetItemValue(context, Item::dmOrientation, DMORIENT_PORTRAIT);
    const Condition turned = ItemEquals(Item::KLX_PrintPaperOrient, 1);
    const Condition unturned = Binary(ItemCell(Item::KLX_PrintPaperOrient), LiteralCell(0), Op::Equal);
    CHECK(EvaluateCondition(turned, context) == 0);
    CHECK(EvaluateCondition(unturned, context) == 1);
    SetItemValue(context, Item::dmOrientation, DMORIENT_LANDSCAPE);
    CHECK(EvaluateCondition(turned, context) == 1);
    CHECK(EvaluateCondition(unturned, context) == 0);
    // Above values already pushed, and with no hooks in place.
    CHECK(EvaluateCondition(Condition{LiteralCell(1), ItemCell(Item::KLX_PrintPaperOrient),
                                      OperatorCell(Op::Equal), EndCell()},
                            context) == 1);
    CHECK(context.work.evaluator.depth == 0);
}

// Page-extension items are computed by the library: these hooks count their calls and may
// evaluate a condition of their own on the same stack.
int pageCalls = 0;
std::uint32_t CountingPageItem(PrinterContext& context, ItemId item) {
    ++pageCalls;
    const std::uint32_t nested = EvaluateCondition(
        Condition{LiteralCell(2), LiteralCell(2), OperatorCell(Op::Equal), EndCell()}, context);
    return item == Item::wdmJudgeHookUcf00 ? 10 + nested : 20;
}

TEST_CASE("page-extension items come from the library's hook, unknown without it") {
    PrinterContext context = MakeContextWith(nullptr);
    const Condition page = ItemEquals(Item::wdmJudgeHookUcf00, 11);
    CHECK(EvaluateCondition(page, context) == 0);
    CHECK(EvaluateCondition(Binary(ItemCell(Item::wdmJudgeHookUcf00), LiteralCell(0), Op::Equal), context) ==
          0);

    LibraryTraits traits;
    traits.pageExtensionItems = CountingPageItem;
    ScopedLibraryTraits scope(traits);
    // The nested evaluation runs above the values already pushed.
    CHECK(EvaluateCondition(Condition{LiteralCell(11), ItemCell(Item::wdmJudgeHookUcf00),
                                      OperatorCell(Op::Equal), EndCell()},
                            context) == 1);
    CHECK(context.work.evaluator.depth == 0);

    SUBCASE("the same item twice in a row is read once") {
        pageCalls = 0;
        CHECK(EvaluateCondition(
                  Binary(ItemCell(Item::wdmJudgeHookUcf00), ItemCell(Item::wdmJudgeHookUcf00), Op::Equal),
                  context) == 1);
        CHECK(pageCalls == 1);
    }
    SUBCASE("an item read again after another one is read again") {
        pageCalls = 0;
        CHECK(
            EvaluateCondition(Condition{ItemCell(Item::wdmJudgeHookUcf00), ItemCell(Item::wdmJudgeHookUcf01),
                                        OperatorCell(Op::Less), ItemCell(Item::wdmJudgeHookUcf00),
                                        OperatorCell(Op::Less), EndCell()},
                              context) == 1);
        CHECK(pageCalls == 3);
    }
}

TEST_CASE("a condition uses a changed item when a row it reads before its end is marked") {
    PrinterContext context = MakeContextWith(nullptr);
    SetItemValue(context, Item::dmCopies, 3);
    CHECK(ConditionUsesChangedItem(context, ItemEquals(Item::dmCopies, 3)));
    CHECK_FALSE(ConditionUsesChangedItem(context, ItemEquals(Item::dmCollate, 1)));
    CHECK_FALSE(
        ConditionUsesChangedItem(context, Condition{LiteralCell(1), EndCell(), ItemCell(Item::dmCopies)}));
    CHECK_FALSE(ConditionUsesChangedItem(context, ItemEquals(kUnknownItem, 1)));
}

}  // namespace
}  // namespace kelm::test
