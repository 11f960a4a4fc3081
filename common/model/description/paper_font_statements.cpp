// The statements that describe paper values (printable areas, sizes), tray values (their papers),
// font-table values (substitution pairs) and the description's font lists.
#include "model/description/character_classes.h"
#include "model/description/option_records.h"
#include "model/description/value_scanner.h"

namespace kelm::description {
namespace {

// The value named by the qualifier in the open option's list, when the option's type (without
// flags) is `listType`.
ListValue* QualifiedListValue(CompileState& state, const Statement& statement, std::uint16_t listType) {
    const std::int32_t option = OpenBaseOption(state);
    const OptionNode& node = state.database.options[option];
    if ((node.type & ~UiType::FlagMask) != listType)
        return nullptr;
    const std::optional<std::uint16_t> id = FindValueReported(state, statement.qualifier);
    if (!id)
        return nullptr;
    return FindListValue(state, node.values, *id);
}

// "IDList {" at the start of a value; the cursor then stands behind the "{".
bool OpenIdList(CompileState& state, TextCursor& cursor) {
    const std::optional<std::string_view> word = NextWord(cursor);
    if (word && *word == "IDList" && SkipPastChar(cursor, '{'))
        return true;
    if (word)
        ReportUnresolved(state, *word, NameKind::Word);
    return false;
}

// The inside of the next "{ ... }" group of a list, or nothing at the list's end or at anything
// that is no group. Each group is read within its own braces, so one that lacks a text ends the
// list there rather than taking the text of the group after it.
std::optional<std::string_view> NextGroup(TextCursor& cursor) {
    char terminator = '\0';
    const std::optional<std::string_view> word = NextWord(cursor, &terminator);
    if (!word || !word->empty() || terminator != '{')
        return std::nullopt;
    cursor.Advance();
    return TakeBracedText(cursor);
}

constexpr std::int32_t PageArea::*kAreaNumbers[] = {
    &PageArea::left,   &PageArea::top,       &PageArea::width,
    &PageArea::height, &PageArea::pageWidth, &PageArea::pageLength,
};

// The resolution word of a "PageValue": a value keyword, or a number of dots per inch.
std::uint16_t ResolutionOf(CompileState& state, std::string_view word) {
    if (const std::optional<std::uint16_t> id = state.names.FindValue(word))
        return *id;
    if (word.find_first_of("0123456789") == std::string_view::npos)
        ReportUnresolved(state, word, NameKind::ValueKeyword);
    return static_cast<std::uint16_t>(ParseDecimal(word));
}

// The option and value of an area's condition, as two words; false when the option is unknown or
// missing, so a value that ends after the orientation adds no area of zeros.
bool ReadAreaCondition(CompileState& state, TextCursor& cursor, PageArea& area) {
    const std::optional<std::string_view> optionName = NextWord(cursor);
    const std::optional<SymbolName> symbol = optionName ? state.names.FindSymbol(*optionName) : std::nullopt;
    if (!symbol) {
        if (optionName)
            ReportUnresolved(state, *optionName, NameKind::Symbol);
        return false;
    }
    area.conditionSymbol = symbol->symbol;
    const std::string_view valueWord = NextWord(cursor).value_or("");
    const std::optional<std::uint16_t> id = state.names.FindValue(valueWord);
    area.conditionValue = id ? *id : static_cast<std::uint16_t>(ParseBooleanWord(valueWord));
    return true;
}

// "IDList { { "name" id } ... }"; a group without a name or its closing brace ends the list.
Outcome CompileFontList(CompileState& state, const Statement& statement, bool cartridge) {
    std::vector<DescriptionFont>& fonts =
        cartridge ? state.database.cartridgeFonts : state.database.deviceFonts;
    fonts.clear();
    TextCursor cursor(statement.value);
    if (!OpenIdList(state, cursor))
        return Outcome::Accepted;
    while (const std::optional<std::string_view> group = NextGroup(cursor)) {
        TextCursor entry(*group);
        const std::optional<std::string> name = TakeQuotedText(entry);
        if (!name)
            break;
        const auto id = static_cast<std::uint32_t>(NextNumber(entry));
        fonts.push_back({id, std::string(UpToNul(*name))});
    }
    return Outcome::Accepted;
}

}  // namespace

// "PageValue Paper PAPERKEYWORD: resolution orientation [option value] "left top width height
// pageWidth pageLength"": one printable area of a paper, for one resolution and orientation.
Outcome CompilePageValue(CompileState& state, const Statement& statement) {
    if (OpenBaseOption(state) == kNone)
        return Outcome::NoEffect;
    if (statement.value.empty())
        return Outcome::Refused;
    ListValue* paper = QualifiedListValue(state, statement, UiType::PickPage);
    if (!paper)
        return Outcome::Refused;
    TextCursor cursor(statement.value);
    PageArea area{};
    const std::optional<std::string_view> resolution = NextWord(cursor);
    if (!resolution)
        return Outcome::Refused;
    area.resolution = ResolutionOf(state, *resolution);
    if (area.resolution == 0)
        return Outcome::Refused;
    const std::optional<std::string_view> orientation = NextWord(cursor);
    const std::optional<std::uint16_t> orientationId =
        orientation ? FindValueReported(state, *orientation) : std::nullopt;
    if (!orientationId)
        return Outcome::Refused;
    area.orientation = *orientationId;
    cursor.SkipBlanksAndLineEnds();
    if (cursor.Peek() != '"' && !ReadAreaCondition(state, cursor, area))
        return Outcome::Refused;
    if (SkipPastChar(cursor, '"')) {
        for (const auto field : kAreaNumbers) {
            char next = '\0';
            area.*field = NextNumber(cursor, &next);
            if (next == '"' || next == '\0')
                break;
        }
    }
    paper->areas.push_back(area);
    return Outcome::Accepted;
}

// "PageMMValue Paper PAPERKEYWORD: "width length"", in tenths of a millimetre.
Outcome CompilePageMmValue(CompileState& state, const Statement& statement) {
    if (OpenBaseOption(state) == kNone)
        return Outcome::NoEffect;
    if (statement.value.empty())
        return Outcome::Refused;
    ListValue* paper = QualifiedListValue(state, statement, UiType::PickPage);
    if (!paper)
        return Outcome::Refused;
    TextCursor cursor(statement.value);
    if (!SkipPastChar(cursor, '"'))
        return Outcome::Accepted;
    paper->paperWidth = NextNumber(cursor);
    cursor.SkipBlanksAndLineEnds();
    if (cursor.Peek() != '"' && !cursor.AtEnd())
        paper->paperLength = NextNumber(cursor);
    return Outcome::Accepted;
}

// "SlotPaper Tray TRAYKEYWORD: { PAPER PAPER ... }": the papers a tray holds. One unknown paper
// cancels the statement.
Outcome CompileSlotPaper(CompileState& state, const Statement& statement) {
    if (OpenBaseOption(state) == kNone)
        return Outcome::NoEffect;
    ListValue* tray = QualifiedListValue(state, statement, UiType::PickSlot);
    if (!tray)
        return Outcome::Refused;
    TextCursor cursor(statement.value);
    if (!SkipPastChar(cursor, '{'))
        return Outcome::Refused;
    std::vector<std::uint16_t> papers;
    char terminator = '\0';
    while (const std::optional<std::string_view> word = NextWord(cursor, &terminator)) {
        if (word->empty()) {
            if (terminator != '}')
                return Outcome::Refused;
            break;
        }
        const std::optional<std::uint16_t> id = FindValueReported(state, *word);
        if (!id)
            return Outcome::Refused;
        papers.push_back(*id);
    }
    tray->papers = std::move(papers);
    return Outcome::Accepted;
}

// "TTFS Font FONTKEYWORD: IDList { { "face" "device font" } ... }": the substitution pairs of a
// font-table value; a group that lacks a text or its closing brace ends the list.
Outcome CompileFontSubstitutions(CompileState& state, const Statement& statement) {
    if (OpenBaseOption(state) == kNone)
        return Outcome::NoEffect;
    ListValue* table = QualifiedListValue(state, statement, UiType::FontTbl);
    if (!table)
        return Outcome::Refused;
    TextCursor cursor(statement.value);
    if (!OpenIdList(state, cursor))
        return Outcome::Refused;
    std::vector<FontPair> pairs;
    while (const std::optional<std::string_view> group = NextGroup(cursor)) {
        TextCursor entry(*group);
        const std::optional<std::string> face = TakeQuotedText(entry);
        const std::optional<std::string> deviceFont = face ? TakeQuotedText(entry) : std::nullopt;
        if (!deviceFont)
            break;
        pairs.push_back({std::string(UpToNul(*face)), std::string(UpToNul(*deviceFont))});
    }
    table->fontPairs = std::move(pairs);
    return Outcome::Accepted;
}

Outcome CompileDeviceFonts(CompileState& state, const Statement& statement) {
    return CompileFontList(state, statement, false);
}

Outcome CompileCartridgeFonts(CompileState& state, const Statement& statement) {
    return CompileFontList(state, statement, true);
}

}  // namespace kelm::description
