// Condition expressions: the words of a "Judge" value compiled into postfix cells.
//
// Operators apply strictly from left to right; only parentheses group. So "a == b && c" is
// ((a == b) && c), and alternatives must be written as (x == 1) || (x == 2).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/description/compile_state.h"
#include "model/description/value_scanner.h"

namespace kelm::description {

// At most this many values on the evaluation stack at once; the evaluator's stack holds as many.
inline constexpr std::size_t kMaxConditionStack = 127;
// Judges that name Judges copy their cells, so a few lines could otherwise double a condition
// again and again: one condition, and all of them together, stay below these counts.
inline constexpr std::size_t kMaxConditionCells = std::size_t{1} << 16;
inline constexpr std::size_t kMaxAllConditionCells = std::size_t{1} << 22;

enum class TokenKind : std::uint8_t {
    Other = 0,  // any other single byte; empty at the end of the text
    Name = 1,   // a run of keyword characters that is not all digits
    Number = 2,
    Operator = 3,  // a run of = ! & | > <
    Bracket = 4,   // ( ) { }
};

struct Token {
    TokenKind kind;
    std::string_view text;
};

// The next token after blanks and line ends.
Token ScanConditionToken(TextCursor& cursor);

// The operator code of a word, or 0.
std::uint16_t LookupOperator(std::string_view word);

// Compiles a condition up to the first byte that can end one ("{", "}", any byte that is no token
// of an expression, or the end). Names are settings items (by symbol name), value keywords, or
// the names of Judges declared before, whose cells are copied. Nothing when a name is none of
// these, a parenthesis is unmatched, or the condition grows beyond its bounds.
std::optional<Condition> CompileCondition(CompileState& state, std::string_view text);

// True when `line` begins, after blanks, with a token that could carry a condition on: a name, a
// number, an operator or a parenthesis. A condition ends at its line end unless a parenthesis is
// open, so such a line after it is its rest left outside the parentheses, not a comment.
bool ContinuesCondition(std::string_view line);

// True when the cells evaluate to exactly one value without running short of operands or beyond
// kMaxConditionStack values, and end with the end cell.
bool IsValidCondition(const Condition& cells);

}  // namespace kelm::description
