// The job-header templates: numbered "CommandString" texts and the five "CommandGroup" lists.
//
// A list is "{", items, "}". An item is "Type: GroupType *Option [variant]" (the option's
// command), "Type: StringType n" (command string n), "Type: FontType" (the device fonts) or
// "Command: JudgeRef { items }" with an optional "Else { items }" or "ElseIf: JudgeRef { ... }".
#include "model/description/character_classes.h"
#include "model/description/compile_state.h"
#include "model/description/value_scanner.h"

namespace kelm::description {
namespace {

// Nested groups and ElseIf chains are read recursively; deeper nesting refuses the statement.
inline constexpr int kMaxTemplateDepth = 64;

constexpr KeywordRow<std::size_t> kTemplateNames[] = {
    {"JobStart", TemplateSlot::JobStart},   {"JobEnd", TemplateSlot::JobEnd},
    {"PageStart", TemplateSlot::PageStart}, {"PageEnd", TemplateSlot::PageEnd},
    {"DocReset", TemplateSlot::DocReset},
};

enum class TemplateKeyword : std::uint8_t { None, Command, Type };

class TemplateParser {
public:
    TemplateParser(CompileState& state, std::string_view value) : state_(state), cursor_(value) {}

    TextCursor& Cursor() { return cursor_; }
    bool TooDeep() const { return tooDeep_; }

    // The list behind its "{": an index into the state's template lists, or kNone when neither
    // item list holds an item.
    std::int32_t ParseList(bool elseAllowed, std::uint32_t judge, int depth);

private:
    bool ReadItems(std::vector<RawTemplateItem>& items, int depth);
    TemplateKeyword ReadKeyword();
    std::optional<RawTemplateItem> ParseCondition(int depth);
    std::optional<RawTemplateItem> ParseItem();
    void ReadAlternative(RawTemplateList& list, int depth);

    CompileState& state_;
    TextCursor cursor_;
    bool tooDeep_ = false;
};

// "Command" or "Type" and the ":" after it (blanks between them allowed).
TemplateKeyword TemplateParser::ReadKeyword() {
    char terminator = '\0';
    const std::optional<std::string_view> word = NextWord(cursor_, &terminator);
    if (!word)
        return TemplateKeyword::None;
    const TemplateKeyword keyword = *word == "Command" ? TemplateKeyword::Command
                                    : *word == "Type"  ? TemplateKeyword::Type
                                                       : TemplateKeyword::None;
    if (keyword == TemplateKeyword::None) {
        if (!word->empty())
            ReportUnresolved(state_, *word, NameKind::Word);
        return keyword;
    }
    if (terminator == ':')
        return keyword;
    if (!IsBlankOrLineEnd(terminator))
        return TemplateKeyword::None;
    cursor_.SkipBlanksAndLineEnds();
    if (cursor_.Peek() != ':')
        return TemplateKeyword::None;
    cursor_.Advance();
    return keyword;
}

// Items up to the closing "}"; true when that brace ended them.
bool TemplateParser::ReadItems(std::vector<RawTemplateItem>& items, int depth) {
    for (;;) {
        cursor_.SkipBlanksAndLineEnds();
        if (cursor_.Peek() == '}') {
            cursor_.Advance();
            return true;
        }
        std::optional<RawTemplateItem> item;
        switch (ReadKeyword()) {
            case TemplateKeyword::Command:
                item = ParseCondition(depth);
                break;
            case TemplateKeyword::Type:
                item = ParseItem();
                break;
            case TemplateKeyword::None:
                return false;
        }
        if (tooDeep_)
            return false;
        if (item)
            items.push_back(*item);
    }
}

std::int32_t TemplateParser::ParseList(bool elseAllowed, std::uint32_t judge, int depth) {
    if (depth > kMaxTemplateDepth) {
        tooDeep_ = true;
        return kNone;
    }
    RawTemplateList list;
    list.judge = judge;
    const bool closed = ReadItems(list.whenTrue, depth);
    if (tooDeep_)
        return kNone;
    if (elseAllowed && closed)
        ReadAlternative(list, depth);
    if (tooDeep_ || (list.whenTrue.empty() && list.whenFalse.empty()))
        return kNone;
    state_.templateLists.push_back(std::move(list));
    return static_cast<std::int32_t>(state_.templateLists.size() - 1);
}

// "Else { items }" or "ElseIf: JudgeRef { items }" after a conditional list; any other word is
// left for the enclosing list.
void TemplateParser::ReadAlternative(RawTemplateList& list, int depth) {
    const std::size_t start = cursor_.Position();
    char terminator = '\0';
    const std::optional<std::string_view> word = NextWord(cursor_, &terminator);
    if (word && *word == "ElseIf" && (terminator == ':' || SkipPastChar(cursor_, ':'))) {
        if (std::optional<RawTemplateItem> item = ParseCondition(depth))
            list.whenFalse.push_back(*item);
    } else if (word && *word == "Else" && SkipPastChar(cursor_, '{')) {
        ReadItems(list.whenFalse, depth);
    } else {
        cursor_.SetPosition(start);
    }
}

// "JudgeRef { items }" behind "Command:"; only a group with a condition may have an alternative.
std::optional<RawTemplateItem> TemplateParser::ParseCondition(int depth) {
    const std::optional<std::string_view> reference = NextWord(cursor_);
    std::uint32_t judge = 0;
    if (reference)
        judge = ReadReferenceField(state_, *reference, BlockKind::Judge) & ReferenceCode::NumberMask;
    if (!SkipPastChar(cursor_, '{'))
        return std::nullopt;
    const std::int32_t group = ParseList(judge != 0, judge, depth + 1);
    if (group == kNone)
        return std::nullopt;
    RawTemplateItem item;
    item.type = TemplateItemType::Group;
    item.group = group;
    return item;
}

// The kind word behind "Type:" and what it needs.
std::optional<RawTemplateItem> TemplateParser::ParseItem() {
    const std::optional<std::string_view> kind = NextWord(cursor_);
    if (kind && *kind == "GroupType") {
        char terminator = '\0';
        const std::optional<std::string_view> name = NextWord(cursor_, &terminator);
        const std::optional<SymbolName> symbol = name ? state_.names.FindSymbol(*name) : std::nullopt;
        if (!symbol) {
            if (name)
                ReportUnresolved(state_, *name, NameKind::Symbol);
            if (!IsLineEnd(terminator)) {
                const std::size_t lineEnd = cursor_.Text().find_first_of("\r\n", cursor_.Position());
                cursor_.SetPosition(lineEnd == std::string_view::npos ? cursor_.Text().size() : lineEnd + 1);
            }
            return std::nullopt;
        }
        RawTemplateItem item;
        item.type = TemplateItemType::OptionCommand;
        item.symbol = symbol->symbol;
        if (IsBlank(terminator)) {
            cursor_.SkipBlanks();
            std::size_t used = 0;
            const std::int32_t variant = ParseDecimal(cursor_.Rest(), &used);
            cursor_.SetPosition(cursor_.Position() + used);
            item.variant = static_cast<std::int16_t>(variant);
        }
        return item;
    }
    if (kind && *kind == "StringType") {
        const std::optional<std::string_view> word = NextWord(cursor_);
        const std::int32_t number = word ? ParseEmbeddedNumber(*word) : 0;
        if (number == 0)
            return std::nullopt;
        RawTemplateItem item;
        item.type = TemplateItemType::Text;
        item.stringNumber = number;
        item.offset = state_.offset;
        return item;
    }
    if (kind && *kind == "FontType") {
        RawTemplateItem item;
        item.type = TemplateItemType::DeviceFonts;
        return item;
    }
    if (kind)
        ReportUnresolved(state_, *kind, NameKind::Word);
    return std::nullopt;
}

}  // namespace

// "CommandString n: "text"": the first quoted text as decoded, NULs included.
Outcome CompileCommandString(CompileState& state, const Statement& statement) {
    TextCursor cursor(statement.value);
    std::optional<std::string> text = TakeQuotedText(cursor);
    if (!text)
        return Outcome::Refused;
    state.commandStrings.push_back({ParseEmbeddedNumber(statement.optionWord), std::move(*text)});
    return Outcome::Accepted;
}

// "CommandGroup: TemplateName { items }" replaces that template.
Outcome CompileCommandGroup(CompileState& state, const Statement& statement) {
    TemplateParser parser(state, statement.value);
    const std::optional<std::string_view> name = NextWord(parser.Cursor());
    if (!name)
        return Outcome::Accepted;
    const std::optional<std::size_t> slot = FindKeyword<std::size_t>(kTemplateNames, *name);
    if (!slot) {
        ReportUnresolved(state, *name, NameKind::Word);
        return Outcome::Accepted;
    }
    if (!SkipPastChar(parser.Cursor(), '{'))
        return Outcome::Accepted;
    const std::int32_t list = parser.ParseList(false, 0, 1);
    if (parser.TooDeep())
        return Outcome::Refused;
    state.templates[*slot] = list;
    return Outcome::Accepted;
}

}  // namespace kelm::description
