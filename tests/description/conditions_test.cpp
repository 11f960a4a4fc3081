// Condition expressions: postfix cells without operator precedence, Judges inlined by name, and
// the validity of the result.
#include <string>
#include <string_view>

#include <doctest/doctest.h>

#include "description_fixture.h"
#include "model/rules/condition_evaluator.h"
#include "option_db_builder.h"

namespace kelm::test {
namespace {

// Compiles Judge statements from text and compares the resulting postfix cells, or the value they
// evaluate to, with what is expected. Operands are written out as they are read, and an operator
// follows once its right operand is there, so without parentheses a condition groups strictly from
// left to right. A Judge that is refused leaves no entry in the conditions, and Compile also
// reports skipped statements and unresolved names. The small builders for cells let the tests
// spell out expected conditions, which close with an End cell. The last tests bound the stack
// depth and the size that inlined Judges can reach.
constexpr ConditionCell I(ItemId item) { return {CellKind::Item, item}; }
constexpr ConditionCell L(std::uint16_t value) { return {CellKind::Literal, value}; }
constexpr ConditionCell O(std::uint16_t op) { return {CellKind::Operator, op}; }
constexpr ConditionCell kEnd = O(Op::End);

// The conditions of "Judge" statements, named a, b, c, d, x after the items and values below.
std::string Names(std::string expression) {
    // Replacement works character by character, so any other word in an expression must avoid
    // these five lowercase letters, as "Unknown", "rest" and "note" do.
    const std::pair<const char*, const char*> names[] = {
        {"a", "KLX_IDC_PRESET_CHOICE_PAPERSIZE"}, {"b", "IDS_PAPERSIZE_A4"}, {"c", "KLX_RADIOLIST_1"},
        {"d", "IDS_ORIENTATION_PORTRAIT"},        {"x", "KLX_dmCopies"},
    };
    std::string text;
    for (char ch : expression) {
        bool replaced = false;
        for (const auto& [shortName, name] : names) {
            if (ch == shortName[0]) {
                text += name;
                replaced = true;
            }
        }
        if (!replaced)
            text += ch;
    }
    return text;
}

TEST_CASE("conditions apply their operators from left to right") {
    struct Case {
        const char* expression;
        Condition cells;  // empty: the Judge is refused
    };
    // The items that the names behind a, c and x resolve to; b and d resolve to literal values.
    const ItemId a = Item::dmPaperSize;
    const ItemId c = Item::dmOrientation;
    const ItemId x = Item::dmCopies;
    // "x == 1 || x == 2" becomes ((x == 1) || x) == 2, because || takes the bare x before the
    // second == is reached. Parentheses around each comparison give the usual meaning, as in the
    // second case. Literals keep their low 16 bits, so 70000 is stored as 4464. KLX_IDD_PRESET
    // compiles to item 0 rather than being refused. "a == !b" is refused because the == comes due
    // before its right operand is there.
    const Case cases[] = {
        {"a == b && c", {I(a), L(Value::IDS_PAPERSIZE_A4), O(Op::Equal), I(c), O(Op::And), kEnd}},
        {"(a == b) && (c == d)",
         {I(a), L(Value::IDS_PAPERSIZE_A4), O(Op::Equal), I(c), L(Value::IDS_ORIENTATION_PORTRAIT),
          O(Op::Equal), O(Op::And), kEnd}},
        {"((a == b) && (c == d))",
         {I(a), L(Value::IDS_PAPERSIZE_A4), O(Op::Equal), I(c), L(Value::IDS_ORIENTATION_PORTRAIT),
          O(Op::Equal), O(Op::And), kEnd}},
        {"!a && b", {I(a), O(Op::Not), L(Value::IDS_PAPERSIZE_A4), O(Op::And), kEnd}},
        {"!(a == b)", {I(a), L(Value::IDS_PAPERSIZE_A4), O(Op::Equal), O(Op::Not), kEnd}},
        {"x == 1 || x == 2", {I(x), L(1), O(Op::Equal), I(x), O(Op::Or), L(2), O(Op::Equal), kEnd}},
        {"x >= 70000 \"rest\"", {I(x), L(70000 & 0xffff), O(Op::GreaterEqual), kEnd}},
        {"x != 1 && x <= 9 || x < 2 || x > 3",
         {I(x), L(1), O(Op::NotEqual), I(x), O(Op::And), L(9), O(Op::LessEqual), I(x), O(Op::Or), L(2),
          O(Op::Less), I(x), O(Op::Or), L(3), O(Op::Greater), kEnd}},
        {"KLX_IDD_PRESET == 0", {I(0), L(0), O(Op::Equal), kEnd}},
        {"a == !b", {}},
        {"a ==", {}},
        {"", {}},
        {"a b", {}},
        {"a == Unknown", {}},
        {"(a == b", {}},
        {"a =! b", {}},
    };
    for (const Case& caseOf : cases) {
        const std::string expression = caseOf.expression;
        CAPTURE(expression);
        const OptionDatabase database = CompileDatabase("*Judge 1: " + Names(caseOf.expression) + "\n");
        // An empty list can stand for a refusal because an accepted condition holds at least its
        // End cell.
        if (caseOf.cells.empty()) {
            CHECK(database.conditions.empty());
        } else {
            // REQUIRE ends the test here if nothing was compiled, so the index below stays within
            // the vector.
            REQUIRE(database.conditions.size() == 1);
            CHECK(database.conditions[0] == caseOf.cells);
        }
    }
}

TEST_CASE("a condition goes on over line ends only inside parentheses; a rest outside them is refused") {
    struct Case {
        const char* condition;  // the value of the second statement, and any lines after it
        bool compiles;
    };
    // An open parenthesis carries the condition over the line end, and a line that ends outside
    // one closes it, even after a trailing &&. In the third case the condition is already
    // complete, so the blank line, the *% line and the quoted text after it add no cells. In the
    // refused cases a rest such as "&& (c == d)" remains and takes the whole statement with it.
    const Case cases[] = {
        {"a == b && (c == d)\n", true},
        {"(a == b &&\n    (c == d))\n", true},
        {"a == b && (c == d)\n   \n*% c == d\n  \"note\"\n", true},
        {"a == b\n    && (c == d)\n", false},
        {"a == b\r\n    && (c == d)\r\n", false},
        {"a == b &&\n    (c == d)\n", false},
        {"a == b\n&& (c == d)\n", false},
    };
    // One expected result serves all accepted layouts: line ends and indentation must leave no
    // trace in the cells.
    const Condition whole{I(Item::dmPaperSize),
                          L(Value::IDS_PAPERSIZE_A4),
                          O(Op::Equal),
                          I(Item::dmOrientation),
                          L(Value::IDS_ORIENTATION_PORTRAIT),
                          O(Op::Equal),
                          O(Op::And),
                          kEnd};
    for (const Case& caseOf : cases) {
        const std::string condition = caseOf.condition;
        CAPTURE(condition);
        // The tested Judge stands between two plain ones, which shows that a refusal ends at the
        // next statement and does not swallow it. Names is applied to the middle condition only.
        const CompileResult result = Compile("*Judge 1: KLX_dmCopies == 1\n*Judge 2: " + Names(condition) +
                                             "*Judge 3: KLX_dmCopies == 2\n");
        const std::vector<Condition>& conditions = result.database.conditions;
        if (caseOf.compiles) {
            CHECK(result.skipped.empty());
            REQUIRE(conditions.size() == 3);
            CHECK(conditions[1] == whole);
        } else {
            CHECK(result.skipped == std::vector<SkippedStatement>{{2, "Judge", SkipReason::Refused}});
            // The two neighbours survive, and only the middle statement is reported as skipped.
            CHECK(conditions.size() == 2);
        }
    }
}

// Every operand is a number here, so the compiled Judge evaluates without settings.
std::string WithOperands(std::string_view expression, bool a, bool b, bool c) {
    std::string text;
    // Only the capitals A, B and C are placeholders; operators, spaces and parentheses pass
    // through unchanged.
    for (char ch : expression)
        text += ch == 'A' ? (a ? '1' : '0') : ch == 'B' ? (b ? '1' : '0') : ch == 'C' ? (c ? '1' : '0') : ch;
    return text;
}

TEST_CASE("a not before a group negates the group within a longer condition") {
    struct Case {
        const char* expression;
        // The lambdas in the table capture nothing, which is what allows them to convert to this
        // plain function pointer.
        bool (*truth)(bool a, bool b, bool c);  // null: the Judge is refused
    };
    // A "!" straight after a binary operator makes that operator take its operands too early, as
    // in "a == !b"; a group of its own keeps the order.
    const Case cases[] = {
        {"!(A) && B", [](bool a, bool b, bool) { return !a && b; }},
        {"!(A && B) || C", [](bool a, bool b, bool c) { return !(a && b) || c; }},
        {"!(A || B) && C", [](bool a, bool b, bool c) { return !(a || b) && c; }},
        {"A && (!(B || C))", [](bool a, bool b, bool c) { return a && !(b || c); }},
        {"(!(B || C)) && A", [](bool a, bool b, bool c) { return a && !(b || c); }},
        {"!(!(A) || B) && (!C)", [](bool a, bool b, bool c) { return !(!a || b) && !c; }},
        {"A && !(B || C)", nullptr},
        {"A || !(B)", nullptr},
    };
    PrinterContext context = MakeContextWith(nullptr);
    for (const Case& caseOf : cases) {
        // Bits 0, 1 and 2 supply A, B and C, so the eight numbers cover every combination. For
        // example, 5 sets A and C: "!(A && B) || C" becomes "!(1 && 0) || 1" and must give 1.
        for (const int operands : {0, 1, 2, 3, 4, 5, 6, 7}) {
            const bool a = (operands & 1) != 0;
            const bool b = (operands & 2) != 0;
            const bool c = (operands & 4) != 0;
            const std::string expression = WithOperands(caseOf.expression, a, b, c);
            CAPTURE(expression);
            const OptionDatabase database = CompileDatabase("*Judge 1: " + expression + "\n");
            // The refusal depends on the shape of the expression, so it has to occur for all eight
            // operand sets alike.
            if (caseOf.truth == nullptr) {
                CHECK(database.conditions.empty());
                continue;
            }
            REQUIRE(database.conditions.size() == 1);
            // The result is compared with exactly 1 or 0, so another nonzero number for true would
            // fail.
            CHECK(EvaluateCondition(database.conditions[0], context) == (caseOf.truth(a, b, c) ? 1u : 0u));
        }
    }
}

TEST_CASE("a Judge named before is copied into a condition; one named later is not known") {
    // Judge 3 is refused because Later is defined only after it. Judge 0 adds no condition and its
    // name stays unknown to Judge 5. That leaves Judges 1, 2 and 4, hence the three conditions
    // below.
    const CompileResult result = Compile(
        "*Judge 1=IsA4: KLX_IDC_PRESET_CHOICE_PAPERSIZE == IDS_PAPERSIZE_A4\n"
        "*Judge 2=Both: IsA4 && (KLX_RADIOLIST_1 == IDS_ORIENTATION_PORTRAIT)\n"
        "*Judge 3: Later || IsA4\n"
        "*Judge 4=Later: KLX_dmCopies == 1\n"
        "*Judge 0=Zero: KLX_dmCopies == 1\n"
        "*Judge 5: Zero\n");
    // Has no End cell, because an inlined Judge contributes only its working cells; an End in the
    // middle would close the outer condition too early.
    const Condition isB{I(Item::dmPaperSize), L(Value::IDS_PAPERSIZE_A4), O(Op::Equal)};
    REQUIRE(result.database.conditions.size() == 3);
    Condition both = isB;
    both.insert(both.end(),
                {I(Item::dmOrientation), L(Value::IDS_ORIENTATION_PORTRAIT), O(Op::Equal), O(Op::And), kEnd});
    CHECK(result.database.conditions[1] == both);
    // The numbers follow the position of the statement and not its Judge number: Zero is used by
    // Judge 5, which is the sixth statement.
    CHECK(result.unresolved ==
          std::vector<UnresolvedName>{{3, "Later", NameKind::Operand}, {6, "Zero", NameKind::Operand}});
}

// "x == (x == (... (x == x)))": each open group keeps one more value on the stack.
std::string RightNested(int groups) {
    // Each group leaves one left operand waiting, and the innermost comparison adds two more, so n
    // groups need n + 2 values at once. With one group, "x == (x == x)" already holds three.
    std::string text = "*Judge 1: ";
    for (int i = 0; i < groups; ++i)
        text += "KLX_dmCopies == (";
    text += "KLX_dmCopies == KLX_dmCopies";
    text += std::string(groups, ')');
    return text + "\n";
}

TEST_CASE("a condition may keep at most 127 values on the stack, however deep its groups") {
    // 125 groups need exactly 127 values and compile; 126 need 128 and are refused.
    CHECK(CompileDatabase(RightNested(125)).conditions.size() == 1);
    CHECK(CompileDatabase(RightNested(126)).conditions.empty());
    // Parentheses alone put nothing on the stack: 5000 of them around one item need a single
    // value, so the limit counts values and not nesting.
    const std::string deepGroups =
        "*Judge 1: " + std::string(5000, '(') + "KLX_dmCopies" + std::string(5000, ')') + "\n";
    CHECK(CompileDatabase(deepGroups).conditions.size() == 1);
}

TEST_CASE("copying Judges into Judges cannot grow a condition without bound") {
    std::string text = "*Judge 1=J1: KLX_dmCopies == 1\n";
    // Each Judge holds the previous one twice plus an And. Without the End cell the sizes run 3,
    // 7, 15 and so on, doubling at each step, so 40 Judges would need 2^41 cells if nothing
    // stopped them.
    for (int i = 2; i <= 40; ++i) {
        text += "*Judge " + std::to_string(i) + "=J" + std::to_string(i) + ": J" + std::to_string(i - 1) +
                " && J" + std::to_string(i - 1) + "\n";
    }
    const OptionDatabase database = CompileDatabase(text);
    // Judge n has 2^(n+1) cells with its end cell; Judge 15 is the last within 65536.
    REQUIRE(database.conditions.size() == 15);
    CHECK(database.conditions.back().size() == (1u << 16));
}

}  // namespace
}  // namespace kelm::test
