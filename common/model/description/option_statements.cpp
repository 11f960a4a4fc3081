// The statements that declare options, their values, defaults and commands, and the names of the
// description.
#include <cstddef>

#include "model/description/character_classes.h"
#include "model/description/option_records.h"
#include "model/description/value_scanner.h"

namespace kelm::description {
namespace {

// A longer version text is cut to this many UTF-16 units in FileVersionText; a shorter one keeps
// its own length and is not padded.
inline constexpr std::size_t kFileVersionChars = 14;
// The base type of a type word: PickPage, PickSlot and FontTbl count as PickOne.
inline constexpr std::uint16_t kBaseTypeMask = 0x00ff;

// ParseUiType looks up both the first type word and the word after "|" here, so either place
// accepts any row of the table.
constexpr KeywordRow<std::uint16_t> kUiTypes[] = {
    {"PickOne", UiType::PickOne},         {"PickMany", UiType::PickMany}, {"Boolean", UiType::Boolean},
    {"Numeric", UiType::Numeric},         {"String", UiType::String},     {"PickPage", UiType::PickPage},
    {"PickSlot", UiType::PickSlot},       {"FontTbl", UiType::FontTbl},   {"Identity", UiType::Identity},
    {"TypeUnknown", UiType::TypeUnknown},
};
// An unknown or missing type word still yields an option, treated as PickOne, so the statements
// that follow inside it have an option to work on.
constexpr std::uint16_t kUnknownUiType = UiType::PickOne;

// A string option's character classes and display flags.
constexpr KeywordRow<std::uint16_t> kCharacterClasses[] = {
    {"MultiByte", 0x01}, {"ASCII", 0x02}, {"Numeric", 0x04}, {"Capital", 0x08}, {"Small", 0x10},
};
// The same bit as the MultiByte row, so a class word that is not in the table reads as MultiByte.
constexpr std::uint16_t kUnknownCharacterClass = 0x01;
constexpr KeywordRow<std::uint16_t> kDisplayFlags[] = {
    {"Password", 0x100},
    {"ShowCapital", 0x200},
    {"ShowSmall", 0x400},
};
// No display flag is set when the word is not in the table.
constexpr std::uint16_t kUnknownDisplayFlags = 0;

// Gives the table's value for a word, or `otherwise` when there is none, so callers can store the
// result without testing it.
std::uint16_t LookupTableWord(CompileState& state, std::span<const KeywordRow<std::uint16_t>> table,
                              std::string_view word, std::uint16_t otherwise) {
    const std::optional<std::uint16_t> value = FindKeyword(table, word);
    if (value)
        return *value;
    // An empty word means that nothing was written there, so it takes the fallback silently; only
    // a word that was written but is not in the table is reported.
    if (!word.empty())
        ReportUnresolved(state, word, NameKind::Word);
    return otherwise;
}

// Cuts the text before the first stop character. Without a stop, find_first_of gives npos and
// substr returns the whole text. A text that begins with a stop gives an empty word, so callers
// skip leading blanks first where blanks may stand.
std::string_view WordUpTo(std::string_view text, std::string_view stops) {
    return text.substr(0, text.find_first_of(stops));
}

// Carries both parts of the type text to CompileOpenUi, which stores `mirrored` in the option's
// variant field.
struct ParsedUiType {
    std::uint16_t type;
    SymbolId mirrored;  // the option an Identity option names; 0 for none or an unknown name
};

// The type word of an "OpenUI" value: a type word, optionally "|" and a second word ORed in. An
// "Identity" type is followed by "*" and the name of the option it mirrors.
ParsedUiType ParseUiType(CompileState& state, std::string_view value) {
    const std::string_view word = WordUpTo(value, "| \t");
    ParsedUiType parsed{LookupTableWord(state, kUiTypes, word, kUnknownUiType), 0};
    TextCursor cursor(value);
    // The word starts at position 0, so its length is the position just behind it. For "Identity
    // *Tray" the word has 8 characters and the cursor then stands on the blank at position 8.
    cursor.SetPosition(word.size());
    if (cursor.AtEnd())
        return parsed;
    if (parsed.type == UiType::Identity) {
        cursor.SkipBlanks();
        // Without the "*" the option keeps its Identity type but mirrors nothing, and nothing is
        // reported.
        if (cursor.Peek() != '*')
            return parsed;
        cursor.Advance();
        const std::string_view name = WordUpTo(cursor.Rest(), " \t");
        if (const std::optional<SymbolName> symbol = state.names.FindSymbol(name)) {
            parsed.mirrored = symbol->symbol;
        } else {
            // The type stays Identity and `mirrored` stays 0, so CompileOpenUi still adds the
            // option, only without the other option's type, default and values.
            ReportUnresolved(state, name, NameKind::Symbol);
        }
        return parsed;
    }
    if (!SkipPastChar(cursor, '|'))
        return parsed;
    cursor.SkipBlanks();
    const std::string_view second = WordUpTo(cursor.Rest(), "| \t");
    // With nothing behind the bar, the first word's type is left as it is and the fallback type is
    // not ORed in.
    if (!second.empty())
        parsed.type |= LookupTableWord(state, kUiTypes, second, kUnknownUiType);
    return parsed;
}

// Appends the option and enters it in the three lookup maps. emplace leaves an existing entry
// alone, so each map keeps the first option declared for its symbol, symbol and variant, or item.
void AddOption(CompileState& state, const OptionNode& node) {
    // Taken before push_back, when the size is still the position the new option is about to get.
    const auto index = static_cast<std::int32_t>(state.database.options.size());
    state.database.options.push_back(node);
    state.firstOfSymbol.emplace(node.symbol, index);
    // The key holds the symbol above the low 16 bits and the variant within them: symbol 5 with
    // variant 2 gives 0x00050002, and the plain option has variant 0.
    state.firstOfVariant.emplace(static_cast<std::uint32_t>(node.symbol) << 16 | node.variant, index);
    state.firstOfItem.emplace(node.item, index);
}

std::string_view FirstWordOfValue(std::string_view value) { return WordUpTo(value, " \t"); }

// Reads digits from the very start of the text, with no blanks skipped, and stops at the first
// other character: "12 \"5 0\"" gives 12, and a text that starts with the quote gives 0. The
// result is kept to 16 bits at every step.
std::uint16_t LeadingDigits(std::string_view text) {
    std::uint16_t value = 0;
    for (std::size_t i = 0; i < text.size() && IsDigit(text[i]); ++i) {
        value = static_cast<std::uint16_t>(value * 10 + (text[i] - '0'));
    }
    return value;
}

}  // namespace

// The text is cut after widening, so the limit counts UTF-16 units and not the bytes of the source
// text.
std::u16string FileVersionText(std::string_view value, const CodePage& codePage) {
    std::u16string version = codePage.widen(value);
    if (version.size() > kFileVersionChars)
        version.resize(kFileVersionChars);
    return version;
}

Outcome CompileFileVersion(CompileState& state, const Statement& statement) {
    state.database.fileVersion = FileVersionText(statement.value, state.codePage);
    return Outcome::Accepted;
}

Outcome CompileResourceLibraryName(CompileState& state, const Statement& statement) {
    TextCursor cursor(statement.value);
    // A value without quoted text stores an empty name instead of leaving the old one, so the last
    // statement of this kind decides the name.
    state.database.resourceLibraryName = TakeQuotedTextWide(cursor, state.codePage).value_or(u"");
    return Outcome::Accepted;
}

Outcome CompileSecondLibraryName(CompileState& state, const Statement& statement) {
    TextCursor cursor(statement.value);
    // As with the first library name, a missing quoted text clears the stored name and the
    // statement is still accepted.
    state.database.secondLibraryName = TakeQuotedTextWide(cursor, state.codePage).value_or(u"");
    return Outcome::Accepted;
}

// "OpenUI *Name [variant]: type". A variant copies the first option of its name and shares its
// value data; any other option gets its item's slot.
Outcome CompileOpenUi(CompileState& state, const Statement& statement) {
    // Options do not nest: a second OpenUI is refused until CompileCloseUi clears `optionOpen`.
    // The test for "*" also guarantees the character that substr(1) removes below.
    if (state.optionOpen || !statement.optionWord.starts_with('*'))
        return Outcome::Refused;
    const std::string_view name = statement.optionWord.substr(1);
    const std::optional<SymbolName> symbol = state.names.FindSymbol(name);
    if (!symbol) {
        ReportUnresolved(state, name, NameKind::Symbol);
        return Outcome::Refused;
    }
    // Only a statement with a qualifier looks for a base to copy. When the symbol has no option
    // yet, the result is kNone and the statement is compiled as a first declaration, with its type
    // read from the value.
    const std::int32_t base =
        statement.qualifier.empty() ? kNone : FirstOptionOfSymbol(state, symbol->symbol);
    OptionNode node;
    if (base != kNone) {
        // The copy includes the `values` index, which is how a variant shares the base's value
        // data, and the `command` index, which holds until the variant gets a command of its own.
        node = state.database.options[base];
        node.variant = static_cast<std::uint16_t>(ParseDecimal(statement.qualifier));
    } else {
        const ParsedUiType type = ParseUiType(state, statement.value);
        node.symbol = symbol->symbol;
        node.item = symbol->item;
        node.type = type.type;
        // For an Identity option this field holds the symbol of the mirrored option rather than a
        // variant number; for other types `mirrored` is 0.
        node.variant = type.mirrored;
        const std::int32_t mirrored = type.mirrored ? FirstOptionOfSymbol(state, type.mirrored) : kNone;
        // The mirrored option is copied as it stands at this moment, so it must be declared
        // earlier. Its type bits are added to the Identity bits, and both options then name the
        // same value data.
        if (mirrored != kNone) {
            const OptionNode& mirroredOption = state.database.options[mirrored];
            node.type |= mirroredOption.type;
            node.defaultIndex = mirroredOption.defaultIndex;
            node.values = mirroredOption.values;
        }
        // Must run before AddOption, because the current size is the index the new option will
        // get. A later option of the same item replaces the slot, whereas `firstOfItem` keeps the
        // earliest.
        if (const std::int32_t slot = ItemSlotIndex(node.item); slot != kNone) {
            state.slots[slot] = static_cast<std::int32_t>(state.database.options.size());
        }
    }
    AddOption(state, node);
    state.optionOpen = true;
    state.openName.assign(name);
    // For an option "*Tray" the open name is "Tray" and the keyword of its default statement is
    // "DefaultTray".
    state.openDefaultKeyword.assign("Default").append(name);
    state.openSymbol = node.symbol;
    state.openVariant = node.variant;
    return Outcome::Accepted;
}

// Turns a list option's declared default value id into the value's position in the list.
Outcome CompileCloseUi(CompileState& state, const Statement&) {
    // The option is looked up while `optionOpen` is still set; the flag is then cleared even if no
    // option was found, so that the next OpenUI is not refused.
    const std::int32_t option = OpenVariantOption(state);
    state.optionOpen = false;
    if (option == kNone)
        return Outcome::Accepted;
    OptionNode& node = state.database.options[option];
    // Options that are not lists keep their default in a value record, so they have no position to
    // work out.
    if (!(node.type & UiType::ListBit))
        return Outcome::Accepted;
    // Until now `defaultIndex` holds a value id, since the default may be declared before the list
    // is complete. With the ids 40, 41 and 42 in the list, a default id of 41 becomes position 1.
    const std::int32_t position = ListValuePosition(state, node.values, node.defaultIndex);
    if (position != kNone) {
        node.defaultIndex = static_cast<std::uint16_t>(position);
        return Outcome::Accepted;
    }
    const auto* list =
        node.values == kNone ? nullptr : std::get_if<std::vector<ListValue>>(&state.valuePool[node.values]);
    // A variant or Identity option copied from a closed option already holds a position, not an
    // id. When no value matches it as an id, it is kept as long as it lies within the list:
    // position 2 stays 2 in a list of five values.
    const bool variantKeepsIndex = node.variant != 0 && list && node.defaultIndex < list->size();
    // A default that matches no value falls back to the first value of the list.
    if (!variantKeepsIndex)
        node.defaultIndex = 0;
    return Outcome::Accepted;
}

// Works on the open variant, while the value statements work on the first option of the name. A
// list default lies in the option itself, so each variant can have its own; Boolean and String
// defaults lie in the value record. A Numeric option is accepted here without storing anything, as
// its default comes from CompileNumericValue.
Outcome CompileOptionDefault(CompileState& state, const Statement& statement) {
    const std::int32_t option = OpenVariantOption(state);
    if (option == kNone)
        return Outcome::NoEffect;
    const std::string_view word = FirstWordOfValue(statement.value);
    const std::uint16_t type = state.database.options[option].type;
    if (type & UiType::ListBit) {
        // This stores the value id; CompileCloseUi turns it into a position. An unknown word
        // leaves the earlier default in place.
        if (const std::optional<std::uint16_t> value = FindValueReported(state, word)) {
            state.database.options[option].defaultIndex = *value;
        }
    } else if (ValueKindOfType(type) == ValueKind::Boolean) {
        if (BooleanValue* record = EnsureValueRecord<BooleanValue>(state, option)) {
            record->defaultValue = ParseBooleanWord(word);
        }
    } else if (ValueKindOfType(type) == ValueKind::String) {
        if (const std::optional<std::uint16_t> value = FindValueReported(state, word)) {
            if (StringValue* record = EnsureValueRecord<StringValue>(state, option)) {
                record->defaultStringId = *value;
            }
        }
    }
    return Outcome::Accepted;
}

namespace {

// Sets only the id and command. Areas, papers and font pairs keep their initial state until the
// PageValue, SlotPaper and TTFS statements fill them.
ListValue NewListValue(std::uint16_t valueId, std::string_view command) {
    ListValue value;
    value.valueId = valueId;
    value.command = command;
    return value;
}

// "IDList { KEYWORD { KEYWORD "command" } ... }": values alone or braced with their command. A
// braced value takes its command from within its braces only, never from a later value.
void CompileValueList(CompileState& state, std::int32_t option, std::string_view value) {
    TextCursor cursor(value);
    char terminator = '\0';
    const std::optional<std::string_view> first = NextWord(cursor, &terminator);
    // The list needs the word "IDList" with an opening brace somewhere behind it; a terminator of
    // '\0' means the value ended with the word itself.
    if (!first || *first != "IDList" || terminator == '\0' || !SkipPastChar(cursor, '{')) {
        if (first && !first->empty())
            ReportUnresolved(state, *first, NameKind::Word);
        return;
    }
    // Each pass takes one value. In `IDList { A4 { A5 "x" } }` the first pass adds A4 with an
    // empty command, the second finds an empty word stopped by "{" and adds A5 with command x, and
    // the third stops at "}". Values added before an early return stay in the list.
    for (;;) {
        const std::optional<std::string_view> word = NextWord(cursor, &terminator);
        if (!word)
            return;
        if (!word->empty()) {
            const std::optional<std::uint16_t> id = FindValueReported(state, *word);
            if (!id)
                return;
            AppendListValue(state, option, NewListValue(*id, {}));
            continue;
        }
        // An empty word stopped by anything but "{" is the list's closing brace, its end or a
        // stray character, and ends the list.
        if (terminator != '{')
            return;
        // Steps over the "{" so that TakeBracedText starts inside the group.
        cursor.Advance();
        const std::optional<std::string_view> group = TakeBracedText(cursor);
        if (!group)
            return;
        TextCursor item(*group);
        const std::optional<std::string_view> keyword = NextWord(item);
        const std::optional<std::uint16_t> id = keyword ? FindValueReported(state, *keyword) : std::nullopt;
        if (!id)
            return;
        // A braced value without a quoted text is still added, with an empty command.
        const std::optional<std::string> command = TakeQuotedText(item);
        AppendListValue(state, option, NewListValue(*id, UpToNul(command.value_or(""))));
    }
}

using NumericField = void (*)(NumericValue&, std::int32_t);
// The numbers of a "NumericValue" text, in the order written.
constexpr NumericField kNumericFields[] = {
    [](NumericValue& record, std::int32_t number) { record.maxDigits = static_cast<std::uint16_t>(number); },
    [](NumericValue& record, std::int32_t number) { record.defaultValue = number; },
    [](NumericValue& record, std::int32_t number) { record.minimum = number; },
    [](NumericValue& record, std::int32_t number) { record.maximum = number; },
    [](NumericValue& record, std::int32_t number) { record.extra1 = static_cast<std::uint16_t>(number); },
    [](NumericValue& record, std::int32_t number) { record.extra2 = static_cast<std::uint16_t>(number); },
    [](NumericValue& record, std::int32_t number) { record.multiplier = static_cast<std::uint16_t>(number); },
    [](NumericValue& record, std::int32_t number) { record.divisor = static_cast<std::uint16_t>(number); },
};

// Returns a copy, because the string that value_or yields lives only until the end of this
// statement and a view into it would not outlast the call.
std::string QuotedRecordText(std::string_view value) {
    TextCursor cursor(value);
    return std::string(UpToNul(TakeQuotedText(cursor).value_or("")));
}

}  // namespace

// A statement named after the open option: one value and its command, the command of a Boolean
// option's True or False, or a whole value list. Values go to the first option of the name.
Outcome CompileOptionValue(CompileState& state, const Statement& statement) {
    const std::int32_t option = OpenBaseOption(state);
    if (option == kNone)
        return Outcome::NoEffect;
    const ValueKind kind = ValueKindOfType(state.database.options[option].type);
    // Without an option word the value is a whole list; for an option of another kind the
    // statement is accepted and changes nothing.
    if (statement.optionWord.empty()) {
        if (kind == ValueKind::List)
            CompileValueList(state, option, statement.value);
        return Outcome::Accepted;
    }
    if (kind == ValueKind::List) {
        const std::optional<std::uint16_t> id = FindValueReported(state, statement.optionWord);
        if (!id)
            return Outcome::Accepted;
        const std::string command =
            statement.value.empty() ? std::string() : QuotedRecordText(statement.value);
        AppendListValue(state, option, NewListValue(*id, command));
    } else if (kind == ValueKind::Boolean) {
        // The record is requested even when no command follows, so naming True or False is enough
        // to ask for it.
        BooleanValue* record = EnsureValueRecord<BooleanValue>(state, option);
        if (record && !statement.value.empty()) {
            // Only the exact word "True" selects the first command; any other word sets the
            // command for False.
            std::string& command =
                statement.optionWord == "True" ? record->commandTrue : record->commandFalse;
            command = QuotedRecordText(statement.value);
        }
    }
    return Outcome::Accepted;
}

// "[unit] "digits default minimum maximum extra1 extra2 multiplier divisor"". Fields that the
// text leaves out stay 0; a multiplier and divisor of 0 mean the value is carried as it stands.
Outcome CompileNumericValue(CompileState& state, const Statement& statement) {
    const std::int32_t option = OpenBaseOption(state);
    if (option == kNone)
        return Outcome::NoEffect;
    if (statement.value.empty())
        return Outcome::Accepted;
    if (ValueKindOfType(state.database.options[option].type) != ValueKind::Numeric)
        return Outcome::Refused;
    NumericValue* record = EnsureValueRecord<NumericValue>(state, option);
    if (!record)
        return Outcome::Refused;
    *record = NumericValue{};
    // The unit is the number before the opening quote, so a value that starts with the quote has
    // unit 0.
    record->unitStringId = LeadingDigits(statement.value);
    TextCursor cursor(statement.value);
    // Without a quoted text only the unit is set and the other fields stay 0.
    if (!SkipPastChar(cursor, '"'))
        return Outcome::Accepted;
    // Each number goes to the next field until one ends at the closing quote or the end of the
    // text. `7 "3 10 1 99"` gives unit 7, 3 digits, default 10, minimum 1 and maximum 99, and
    // leaves the last four fields at 0.
    for (const NumericField field : kNumericFields) {
        char next = '\0';
        field(*record, NextNumber(cursor, &next));
        if (next == '"' || next == '\0')
            break;
    }
    return Outcome::Accepted;
}

// "maxLength class [| display]".
Outcome CompileStringValue(CompileState& state, const Statement& statement) {
    const std::int32_t option = OpenBaseOption(state);
    if (option == kNone)
        return Outcome::NoEffect;
    if (statement.value.empty())
        return Outcome::Refused;
    if (ValueKindOfType(state.database.options[option].type) != ValueKind::String)
        return Outcome::Refused;
    // The record may already hold a default from an earlier default statement, so the reset below
    // carries `defaultStringId` over and clears the rest.
    StringValue* record = EnsureValueRecord<StringValue>(state, option);
    if (!record)
        return Outcome::Refused;
    *record = StringValue{.defaultStringId = record->defaultStringId};
    TextCursor cursor(statement.value);
    char next = '\0';
    record->maxLength = static_cast<std::uint16_t>(NextNumber(cursor, &next));
    char terminator = '\0';
    const std::optional<std::string_view> classWord = NextWord(cursor, &terminator);
    if (!classWord)
        return Outcome::Accepted;
    record->characterClasses = LookupTableWord(state, kCharacterClasses, *classWord, kUnknownCharacterClass);
    // The bar may touch the class word, as in "ASCII|Password", or stand apart, as in "ASCII |
    // Password". In the second case the next read gives an empty word stopped by "|"; anything
    // else there means no display word follows.
    if (terminator != '|') {
        const std::optional<std::string_view> bar = NextWord(cursor, &terminator);
        if (!bar || !bar->empty() || terminator != '|')
            return Outcome::Accepted;
    }
    if (const std::optional<std::string_view> display = NextWord(cursor)) {
        record->displayFlags = LookupTableWord(state, kDisplayFlags, *display, kUnknownDisplayFlags);
    }
    return Outcome::Accepted;
}

// "{ "prefix" "suffix" }": the texts written before and after the value's own command.
Outcome CompileOptionCommand(CompileState& state, const Statement& statement) {
    const std::int32_t option = OpenVariantOption(state);
    if (option == kNone)
        return Outcome::NoEffect;
    if (statement.value.find('{') == std::string_view::npos)
        return Outcome::Refused;
    TextCursor cursor(statement.value);
    char after = '\0';
    OptionCommand command;
    command.prefix = UpToNul(TakeQuotedText(cursor, &after).value_or(""));
    // '\0' means the text ended with the prefix, so there is no suffix to look for.
    if (after != '\0')
        command.suffix = UpToNul(TakeQuotedText(cursor).value_or(""));
    // Each statement adds a new pool entry and points only the open variant at it, so the base
    // option and other variants keep the command they had.
    state.commandPool.push_back(std::move(command));
    state.database.options[option].command = static_cast<std::int32_t>(state.commandPool.size() - 1);
    return Outcome::Accepted;
}

// Finds an item's option through its slot, or through `firstOfItem` when the item has no slot, and
// returns its default in the form an action stores. It gives 0 when there is no option, no value
// data or no matching record. ActionValueField calls it for the word "Default".
std::uint32_t DeclaredOptionDefault(const CompileState& state, ItemId item) {
    const std::int32_t slot = ItemSlotIndex(item);
    std::int32_t option = kNone;
    if (slot != kNone) {
        option = state.slots[slot];
    } else if (const auto found = state.firstOfItem.find(item); found != state.firstOfItem.end()) {
        option = found->second;
    }
    if (option == kNone)
        return 0;
    const OptionNode& node = state.database.options[option];
    if (node.values == kNone)
        return 0;
    const ValueData& data = state.valuePool[node.values];
    // The flags are masked off first, so a type with flags still reaches the case of its base
    // type.
    switch (node.type & kBaseTypeMask) {
        case UiType::PickOne: {
            const auto* list = std::get_if<std::vector<ListValue>>(&data);
            // The index is a position only once CompileCloseUi has run for the option; one outside
            // the list gives 0.
            return list && node.defaultIndex < list->size() ? (*list)[node.defaultIndex].valueId : 0;
        }
        case UiType::Boolean: {
            const auto* record = std::get_if<BooleanValue>(&data);
            return record ? record->defaultValue : 0;
        }
        case UiType::Numeric: {
            const auto* record = std::get_if<NumericValue>(&data);
            // A negative default keeps its bits in the unsigned result: -1 is returned as
            // 0xffffffff.
            return record ? static_cast<std::uint32_t>(record->defaultValue) : 0;
        }
        case UiType::String: {
            const auto* record = std::get_if<StringValue>(&data);
            return record ? record->defaultStringId : 0;
        }
        default:
            return 0;
    }
}

}  // namespace kelm::description
