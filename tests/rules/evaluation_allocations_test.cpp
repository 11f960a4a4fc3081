// Conditions are evaluated for every option and value each time a sheet is drawn: an evaluation
// allocates nothing. This program replaces the global operator new to count what it hands out.
#include <doctest/doctest.h>

#include <cstdlib>
#include <new>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/rules/condition_evaluator.h"
#include "model/rules/rule_queries.h"
#include "option_db_builder.h"

namespace {

long allocations = 0;

void* CountedAllocate(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    ++allocations;
    return block;
}

}  // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace kelm::test {
namespace {

constexpr SymbolId kSymbol = 501;
constexpr std::uint16_t kValue = 41;

TEST_CASE("evaluating conditions and asking an option's rules allocates nothing") {
    OptionDbBuilder builder;
    const std::int32_t option = builder.AddList(kSymbol, Item::dmPaperSize, {kValue});
    const std::int32_t twoTerms =
        builder.AddCondition(Condition{ItemCell(Item::dmCopies), LiteralCell(1), OperatorCell(Op::Equal),
                                       ItemCell(Item::dmCollate), OperatorCell(Op::And), EndCell()});
    const std::int32_t valueRules = builder.AddValueRules({{kValue, twoTerms, twoTerms}});
    builder.AddRule({.option = kSymbol, .hide = twoTerms, .valueRules = valueRules});
    const OptionDatabase& database = builder.database();
    PrinterContext context = MakeContextWith(&database);
    SetItemValue(context, Item::dmCopies, 1);
    SetItemValue(context, Item::dmCollate, 1);
    const OptionNode* node = &database.options[option];
    const Condition collated = ItemEquals(Item::dmCollate, Value::IDS_DMCOLLATE_ON);

    const long before = allocations;
    const std::uint32_t conditionValue = EvaluateConditionAt(twoTerms, context);
    const std::uint32_t collatedValue = EvaluateCondition(collated, context);
    const bool hidden = IsValueHidden(context, node, 0);
    const bool valueDisabled = IsValueDisabled(context, node, kValue);
    const long made = allocations - before;

    CHECK(made == 0);
    CHECK(conditionValue == 1);
    CHECK(collatedValue == 1);
    CHECK(hidden);
    CHECK(valueDisabled);
}

}  // namespace
}  // namespace kelm::test
