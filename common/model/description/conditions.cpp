#include "model/description/conditions.h"

#include <vector>

#include "model/description/character_classes.h"

namespace kelm::description {
namespace {

constexpr KeywordRow<std::uint16_t> kOperators[] = {
    {"==", Op::Equal},  {"!=", Op::NotEqual}, {"&&", Op::And},          {"||", Op::Or},        {"!", Op::Not},
    {">", Op::Greater}, {"<", Op::Less},      {">=", Op::GreaterEqual}, {"<=", Op::LessEqual},
};

constexpr bool IsOperatorByte(char c) {
    return c == '=' || c == '!' || c == '&' || c == '|' || c == '>' || c == '<';
}

constexpr ConditionCell kEndCell{CellKind::Operator, Op::End};

// The cells of a name: an item, a value id, or the cells of a Judge declared before.
bool AppendOperand(CompileState& state, std::string_view name, Condition& cells) {
    if (const std::optional<SymbolName> symbol = state.names.FindSymbol(name)) {
        cells.push_back({CellKind::Item, symbol->item});
        return true;
    }
    if (const std::optional<std::uint16_t> value = state.names.FindValue(name)) {
        cells.push_back({CellKind::Literal, *value});
        return true;
    }
    if (const std::optional<std::uint32_t> number = LookupBlockName(state, BlockKind::Judge, name)) {
        const auto judge = state.firstJudgeOfNumber.find(static_cast<std::uint16_t>(*number));
        if (judge != state.firstJudgeOfNumber.end()) {
            const Condition& inlined = state.judges[judge->second].cells;
            if (cells.size() + inlined.size() > kMaxConditionCells)
                return false;
            cells.insert(cells.end(), inlined.begin(), inlined.end() - 1);
            return true;
        }
    }
    ReportUnresolved(state, name, NameKind::Operand);
    return false;
}

std::uint16_t NumberCell(std::string_view digits) {
    std::uint16_t value = 0;
    for (char c : digits)
        value = static_cast<std::uint16_t>(value * 10 + (c - '0'));
    return value;
}

}  // namespace

Token ScanConditionToken(TextCursor& cursor) {
    cursor.SkipBlanksAndLineEnds();
    const std::string_view rest = cursor.Rest();
    if (rest.empty())
        return {TokenKind::Other, {}};
    std::size_t length = 0;
    TokenKind kind = TokenKind::Other;
    if (HasClass(rest[0], CharClass::Keyword)) {
        while (length < rest.size() && HasClass(rest[length], CharClass::Keyword))
            ++length;
        kind = IsDigitString(rest.substr(0, length)) ? TokenKind::Number : TokenKind::Name;
    } else if (IsOperatorByte(rest[0])) {
        while (length < rest.size() && IsOperatorByte(rest[length]))
            ++length;
        kind = TokenKind::Operator;
    } else {
        length = 1;
        const char c = rest[0];
        if (c == '(' || c == ')' || c == '{' || c == '}')
            kind = TokenKind::Bracket;
    }
    cursor.SetPosition(cursor.Position() + length);
    return {kind, rest.substr(0, length)};
}

std::uint16_t LookupOperator(std::string_view word) {
    return FindKeyword<std::uint16_t>(kOperators, word).value_or(0);
}

// A parenthesised group is compiled in place: the operator pending before it stays pending
// until the group is closed and the next operand or operator comes.
std::optional<Condition> CompileCondition(CompileState& state, std::string_view text) {
    TextCursor cursor(text);
    Condition cells;
    std::vector<std::uint16_t> outerPending;
    std::uint16_t pending = 0;
    const auto emitPending = [&] {
        if (pending != 0)
            cells.push_back({CellKind::Operator, pending});
        pending = 0;
    };
    for (;;) {
        const Token token = ScanConditionToken(cursor);
        switch (token.kind) {
            case TokenKind::Name:
                if (!AppendOperand(state, token.text, cells))
                    return std::nullopt;
                emitPending();
                break;
            case TokenKind::Number:
                cells.push_back({CellKind::Literal, NumberCell(token.text)});
                emitPending();
                break;
            case TokenKind::Operator:
                emitPending();
                pending = LookupOperator(token.text);
                if (pending == 0)
                    ReportUnresolved(state, token.text, NameKind::Word);
                break;
            case TokenKind::Bracket:
                if (token.text == "(") {
                    outerPending.push_back(pending);
                    pending = 0;
                    break;
                }
                if (token.text == ")") {
                    if (outerPending.empty())
                        return std::nullopt;
                    emitPending();
                    pending = outerPending.back();
                    outerPending.pop_back();
                    break;
                }
                [[fallthrough]];
            case TokenKind::Other:
                if (!outerPending.empty())
                    return std::nullopt;
                emitPending();
                cells.push_back(kEndCell);
                return cells;
        }
        if (cells.size() > kMaxConditionCells)
            return std::nullopt;
    }
}

bool ContinuesCondition(std::string_view line) {
    TextCursor cursor(line);
    const Token token = ScanConditionToken(cursor);
    switch (token.kind) {
        case TokenKind::Name:
        case TokenKind::Number:
        case TokenKind::Operator:
            return true;
        case TokenKind::Bracket:
            return token.text == "(" || token.text == ")";
        case TokenKind::Other:
            return false;
    }
    return false;
}

bool IsValidCondition(const Condition& cells) {
    std::size_t values = 0;
    for (const ConditionCell& cell : cells) {
        if (cell.kind == CellKind::Item || cell.kind == CellKind::Literal) {
            if (++values > kMaxConditionStack)
                return false;
            continue;
        }
        if (cell.kind != CellKind::Operator)
            return false;
        if (cell.value == Op::End)
            return values == 1;
        if (cell.value == Op::Not) {
            if (values < 1)
                return false;
        } else if (cell.value >= Op::Equal && cell.value <= Op::LessEqual) {
            if (values < 2)
                return false;
            --values;
        } else {
            return false;
        }
    }
    return false;
}

}  // namespace kelm::description
