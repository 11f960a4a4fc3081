// The rule statements: "Judge" conditions, the numbered Item, Action, Transact, AlertAction and
// Alert blocks, and the "Exclusive" rule records that tie them to options.
//
// A block's value is a braced list of fields; its entries take the fields in turn, so braces
// around each entry only group. References to other blocks are kept as written and resolved
// when the database is packed, so blocks may refer to blocks declared later by number; names
// must be declared before they are used.
#include <span>

#include "model/description/character_classes.h"
#include "model/description/conditions.h"
#include "model/description/option_records.h"

namespace kelm::description {
namespace {

// Indexed by BlockKind, so the rows must stay in the order of that enum; ReadReferenceField uses
// the row to test that a reference is of the kind its field expects.
constexpr std::uint32_t kKindCodes[kBlockKinds] = {
    ReferenceCode::Judge,    ReferenceCode::Item,        ReferenceCode::Action,
    ReferenceCode::Transact, ReferenceCode::AlertAction, ReferenceCode::Alert,
};
// Indexed like kKindCodes and in the same order; it picks the kind of name reported when a
// reference cannot be resolved.
constexpr NameKind kBlockNameKinds[kBlockKinds] = {
    NameKind::Judge,         NameKind::ItemBlock,        NameKind::ActionBlock,
    NameKind::TransactBlock, NameKind::AlertActionBlock, NameKind::AlertBlock,
};

// Checked in this order, each over its own length: "AlertAction" before "Alert".
constexpr KeywordRow<std::uint32_t> kReferencePrefixes[] = {
    {"Judge", ReferenceCode::Judge},
    {"Item", ReferenceCode::Item},
    {"Action", ReferenceCode::Action},
    {"Transact", ReferenceCode::Transact},
    {"AlertAction", ReferenceCode::AlertAction},
    {"Alert", ReferenceCode::Alert},
    {"NULL", ReferenceCode::None},
};

// 0 cannot stand for an unknown word, because it is a real value in the tables below (MB_OK and
// AlertAtOnce); 0xffff appears in none of them.
inline constexpr std::uint16_t kUnknownAlertWord = 0xffff;
// The values are those of the Win32 MessageBox flags with the same names.
constexpr KeywordRow<std::uint16_t> kAlertIcons[] = {
    {"MB_ICONEXCLAMATION", 0x30},
    {"MB_ICONINFORMATION", 0x40},
    {"MB_ICONQUESTION", 0x20},
    {"MB_ICONSTOP", 0x10},
};
// These too are the Win32 MessageBox values, and they share no bits with the icon values above.
constexpr KeywordRow<std::uint16_t> kAlertButtons[] = {
    {"MB_ABORTRETRYIGNORE", 2}, {"MB_OK", 0},    {"MB_OKCANCEL", 1},
    {"MB_RETRYCANCEL", 5},      {"MB_YESNO", 4}, {"MB_YESNOCANCEL", 3},
};
constexpr KeywordRow<std::uint16_t> kAlertTimings[] = {
    {"AlertAtOnce", 0},
    {"AlertProperty", 1},
    {"AlertOkApply", 2},
    {"AlertDialog", 3},
};

// An unknown word is reported and stored as kUnknownAlertWord; reading goes on, so the alert's
// later fields still get their own words.
std::uint16_t AlertWord(CompileState& state, std::span<const KeywordRow<std::uint16_t>> table,
                        std::string_view word) {
    const std::optional<std::uint16_t> value = FindKeyword(table, word);
    if (!value)
        ReportUnresolved(state, word, NameKind::Word);
    return value.value_or(kUnknownAlertWord);
}

// Gives 0 for an unknown name after reporting it, so the entry is kept with an empty field instead
// of the whole block being refused.
SymbolId SymbolOf(CompileState& state, std::string_view name) {
    const std::optional<SymbolName> symbol = state.names.FindSymbol(name);
    if (!symbol)
        ReportUnresolved(state, name, NameKind::Symbol);
    return symbol ? symbol->symbol : 0;
}

std::uint16_t PageOf(CompileState& state, std::string_view name) {
    const std::optional<std::uint16_t> page = state.names.FindPage(name);
    if (!page)
        ReportUnresolved(state, name, NameKind::Page);
    return page.value_or(0);
}

// An action sets an item (named by its option's symbol) or opens a page (named by the page).
void ActionTargetField(CompileState& state, Action& action, std::string_view word) {
    // Pages are tried first, so a word that names both a page and an option opens the page.
    if (const std::optional<std::uint16_t> page = state.names.FindPage(word)) {
        action.target = *page;
        action.targetKind = ActionTarget::Dialog;
    } else if (const std::optional<SymbolName> symbol = state.names.FindSymbol(word)) {
        // The item is stored rather than the symbol, because ActionValueField passes the target on
        // to DeclaredOptionDefault, which looks options up by item.
        action.target = symbol->item;
        action.targetKind = ActionTarget::Item;
    } else {
        ReportUnresolved(state, word, NameKind::Symbol);
    }
}

// A number, "Default" (the default declared so far for the target item) or a value keyword.
void ActionValueField(CompileState& state, Action& action, std::string_view word) {
    if (IsDigitString(word)) {
        action.value = static_cast<std::uint32_t>(ParseDecimal(word));
    } else if (word == "Default") {
        // Relies on the target having been read already, which the order of kActionFields ensures.
        // The default is copied now, so an option declared or changed later does not alter this
        // action.
        action.value = DeclaredOptionDefault(state, action.target);
    } else if (const std::optional<std::uint16_t> value = FindValueReported(state, word)) {
        action.value = *value;
    }
}

// One reader per field. A table of these describes a block's entry: the place of a reader in the
// table is the place of its word in the text, so reordering a table changes the format that is
// read.
template <class Entry>
using Field = void (*)(CompileState&, Entry&, std::string_view);

// Binds the expected kind at compile time, so each row of the tables below states which kind of
// block its field may refer to.
template <BlockKind kind>
BlockReference Reference(CompileState& state, std::string_view word) {
    return ReadReferenceField(state, word, kind);
}

constexpr Field<RawValueRule> kValueRuleFields[] = {
    [](CompileState& s, RawValueRule& e, std::string_view w) {
        // An unknown value keyword is reported and stored as 0, and the rule's two conditions are
        // still read.
        e.valueId = FindValueReported(s, w).value_or(0);
    },
    [](CompileState& s, RawValueRule& e, std::string_view w) { e.hide = Reference<BlockKind::Judge>(s, w); },
    [](CompileState& s, RawValueRule& e, std::string_view w) {
        e.disable = Reference<BlockKind::Judge>(s, w);
    },
};
// The target must come before the value, since "Default" is looked up for the target.
constexpr Field<Action> kActionFields[] = {ActionTargetField, ActionValueField};
constexpr Field<RawTransact> kTransactFields[] = {
    [](CompileState& s, RawTransact& e, std::string_view w) {
        e.condition = Reference<BlockKind::Judge>(s, w);
    },
    [](CompileState& s, RawTransact& e, std::string_view w) {
        e.actions = Reference<BlockKind::Action>(s, w);
    },
};
constexpr Field<RawReaction> kReactionFields[] = {
    [](CompileState& s, RawReaction& e, std::string_view w) { e.button = SymbolOf(s, w); },
    [](CompileState& s, RawReaction& e, std::string_view w) {
        e.transacts = Reference<BlockKind::Transact>(s, w);
    },
    [](CompileState& s, RawReaction& e, std::string_view w) { e.dialogId = PageOf(s, w); },
    [](CompileState& s, RawReaction& e, std::string_view w) {
        // A control that is not known is reported and stored as 0; the reaction keeps its other
        // fields.
        const std::optional<std::uint16_t> control = s.names.FindControl(w);
        if (!control)
            ReportUnresolved(s, w, NameKind::Control);
        e.controlId = control.value_or(0);
    },
};
constexpr Field<RawAlert> kAlertFields[] = {
    [](CompileState& s, RawAlert& e, std::string_view w) { e.condition = Reference<BlockKind::Judge>(s, w); },
    [](CompileState& s, RawAlert& e, std::string_view w) {
        const std::optional<SymbolId> message = s.names.FindMessage(w);
        if (!message)
            ReportUnresolved(s, w, NameKind::Message);
        e.message = message.value_or(0);
    },
    [](CompileState& s, RawAlert& e, std::string_view w) { e.icon = AlertWord(s, kAlertIcons, w); },
    [](CompileState& s, RawAlert& e, std::string_view w) { e.buttons = AlertWord(s, kAlertButtons, w); },
    [](CompileState& s, RawAlert& e, std::string_view w) { e.timing = AlertWord(s, kAlertTimings, w); },
    [](CompileState& s, RawAlert& e, std::string_view w) {
        e.reactions = Reference<BlockKind::AlertAction>(s, w);
    },
};
// Seven words make one rule, and alerts, value rules and actions each accept only references to
// their own kind of block. Both action fields refer to Transact blocks, not directly to Action
// blocks.
constexpr Field<RawRule> kRuleFields[] = {
    [](CompileState& s, RawRule& e, std::string_view w) { e.option = SymbolOf(s, w); },
    [](CompileState& s, RawRule& e, std::string_view w) { e.hide = Reference<BlockKind::Judge>(s, w); },
    [](CompileState& s, RawRule& e, std::string_view w) { e.disable = Reference<BlockKind::Judge>(s, w); },
    [](CompileState& s, RawRule& e, std::string_view w) { e.valueRules = Reference<BlockKind::Item>(s, w); },
    [](CompileState& s, RawRule& e, std::string_view w) { e.alerts = Reference<BlockKind::Alert>(s, w); },
    [](CompileState& s, RawRule& e, std::string_view w) { e.actions = Reference<BlockKind::Transact>(s, w); },
    [](CompileState& s, RawRule& e, std::string_view w) {
        e.secondActions = Reference<BlockKind::Transact>(s, w);
    },
};

// Reads the fields of a braced value into entries; false when the value ends before the brace
// that closes it.
template <class Entry>
bool ReadEntries(CompileState& state, std::string_view value, std::span<const Field<Entry>> fields,
                 std::vector<Entry>& entries) {
    TextCursor cursor(value);
    // Counts the open braces, so that only the brace matching the first one ends the value and
    // those around single entries pass through.
    std::ptrdiff_t depth = 0;
    // Starting as if an entry were full makes the first word open a new one. This matters for
    // `state.rules`, which is shared by all Exclusive statements: a statement never continues a
    // record that an earlier one left short.
    std::size_t position = fields.size();
    for (;;) {
        const Token token = ScanConditionToken(cursor);
        // Braces change only the depth. With three fields per entry, `{ { A Judge1 NULL } { B NULL
        // Judge2 } }` and `{ A Judge1 NULL B NULL Judge2 }` both give the same two entries.
        if (token.kind == TokenKind::Bracket && token.text == "{") {
            ++depth;
        } else if (token.kind == TokenKind::Bracket && token.text == "}") {
            if (--depth == 0)
                return true;
        } else if (token.text.empty()) {
            // An empty token that is no bracket ends the reading before the value was closed. The
            // entries read so far stay in the vector, and the caller decides what becomes of them.
            return false;
        } else {
            // An entry is created only when a word arrives for it, so empty braces add none. A
            // last entry with too few words keeps the initial state of its remaining fields.
            if (position == fields.size()) {
                entries.emplace_back();
                position = 0;
            }
            fields[position++](state, entries.back(), token.text);
        }
    }
}

// References by number and by name find the first Judge or block of a number, so a later one of
// that number would never be reached, nor would what its name stands for: such a statement is
// refused before its name is entered, and references to its name are left unresolved.
bool IsNumberTaken(CompileState& state, BlockKind kind, std::uint32_t number) {
    const auto& holders = state.numberHolders[static_cast<std::size_t>(kind)];
    // The number is cut to 16 bits exactly as in HoldNumber; both must use the same cast, and
    // numbers that differ by 65536 count as the same.
    const auto holder = holders.find(static_cast<std::uint16_t>(number));
    if (holder == holders.end())
        return false;
    // Notes the offset of the statement that already holds the number, to go with the NumberTaken
    // outcome.
    state.refusedFor = holder->second;
    return true;
}

// Called only once a Judge or block has been stored, so a refused statement leaves its number free
// for a later one.
void HoldNumber(CompileState& state, BlockKind kind, std::uint32_t number) {
    state.numberHolders[static_cast<std::size_t>(kind)].emplace(static_cast<std::uint16_t>(number),
                                                                state.offset);
}

// A numbered block: "Kind number[=name]: { fields }". Number 0 is refused.
template <class Entry>
Outcome CompileBlock(CompileState& state, const Statement& statement, BlockKind kind,
                     std::span<const Field<Entry>> fields, std::vector<Block<Entry>>& blocks) {
    const auto number = static_cast<std::uint32_t>(ParseEmbeddedNumber(statement.optionWord));
    if (number == 0)
        return Outcome::Refused;
    if (IsNumberTaken(state, kind, number))
        return Outcome::NumberTaken;
    // The name is entered before the fields are read, so the block's own fields can already refer
    // to it, and it stays entered if the block is then refused for a missing brace.
    AddBlockName(state, kind, statement.optionWord, number);
    // The entries are gathered in a local block and moved in only when the value is complete, so a
    // refused statement leaves `blocks` unchanged.
    Block<Entry> block{number, {}};
    if (!ReadEntries(state, statement.value, fields, block.entries))
        return Outcome::Refused;
    blocks.push_back(std::move(block));
    HoldNumber(state, kind, number);
    return Outcome::Accepted;
}

}  // namespace

// Takes the name behind "=" in the option word: "Judge5=IsColor" enters IsColor with the number 5
// among the Judge names. A word without "=", or with nothing behind it, has no name to enter.
void AddBlockName(CompileState& state, BlockKind kind, std::string_view optionWord, std::uint32_t number) {
    const std::size_t equals = optionWord.find('=');
    if (equals == std::string_view::npos || equals + 1 == optionWord.size())
        return;
    const std::string_view name = optionWord.substr(equals + 1);
    auto& names = state.blockNames[static_cast<std::size_t>(kind)];
    // The first statement to use a name keeps it; a repeat within the same kind is ignored without
    // a report.
    if (names.contains(name))
        return;
    // The text is first copied into storage owned by the state, so the map entry does not depend
    // on the statement's text.
    const std::string& kept = state.blockNameTexts.emplace_back(name);
    names.emplace(kept, number);
}

// Each kind has its own names, so a Judge and an Item block may share one. A missing name is not
// reported here; ReadReferenceField does that.
std::optional<std::uint32_t> LookupBlockName(const CompileState& state, BlockKind kind,
                                             std::string_view name) {
    const auto& names = state.blockNames[static_cast<std::size_t>(kind)];
    const auto found = names.find(name);
    if (found == names.end())
        return std::nullopt;
    return found->second;
}

// Packs a reference into one value, with the kind's code combined with the number: "Item7" gives
// ReferenceCode::Item | 7. The word is treated as a name only when no prefix matches, so one that
// begins with a prefix is never looked up by name.
BlockReference ParseBlockReference(std::string_view word) {
    for (const KeywordRow<std::uint32_t>& prefix : kReferencePrefixes) {
        if (word.starts_with(prefix.name)) {
            return prefix.value | static_cast<std::uint32_t>(ParseEmbeddedNumber(word));
        }
    }
    return ReferenceCode::Name;
}

BlockReference ReadReferenceField(CompileState& state, std::string_view word, BlockKind kind) {
    const std::size_t kindIndex = static_cast<std::size_t>(kind);
    const BlockReference reference = ParseBlockReference(word);
    std::optional<std::uint32_t> number;
    // A reference of another kind, such as "Item3" where a Judge is expected, leaves `number`
    // empty and is reported below.
    if ((reference & ReferenceCode::KindMask) == kKindCodes[kindIndex]) {
        number = reference;
    } else if (reference == ReferenceCode::Name) {
        // A name gives the plain number without the kind's code, so the result takes one of two
        // forms; the mask below reduces both to the block number.
        number = LookupBlockName(state, kind, word);
    } else if (word.starts_with("NULL")) {
        // "NULL" is the written way to say that there is no reference, so it is not reported.
        return ReferenceCode::None;
    }
    // A wrong kind, an unknown name and the number 0 all end as 0 here and are handled alike. 0
    // can mean this because CompileBlock and CompileJudge refuse it as a number.
    const auto blockNumber = static_cast<std::uint16_t>(number.value_or(0) & ReferenceCode::NumberMask);
    if (blockNumber == 0) {
        ReportUnresolved(state, word, kBlockNameKinds[kindIndex]);
        return ReferenceCode::None;
    }
    // The block may be declared further on, so its existence is not tested here; the use is noted
    // with the statement's offset instead.
    state.numberedReferences.push_back({state.offset, kind, blockNumber});
    return *number;
}

Outcome CompileJudge(CompileState& state, const Statement& statement) {
    const std::int32_t number = ParseEmbeddedNumber(statement.optionWord);
    if (number == 0)
        return Outcome::Refused;
    if (IsNumberTaken(state, BlockKind::Judge, static_cast<std::uint32_t>(number)))
        return Outcome::NumberTaken;
    AddBlockName(state, BlockKind::Judge, statement.optionWord, static_cast<std::uint32_t>(number));
    // A condition that carries on in the following line is refused as a whole instead of being
    // compiled from its first part. The name was entered above and stays known.
    if (ContinuesCondition(statement.followingLine))
        return Outcome::Refused;
    std::optional<Condition> cells = CompileCondition(state, statement.value);
    if (!cells || !IsValidCondition(*cells))
        return Outcome::Refused;
    // The limit applies to the cells of all Judges together. A Judge that reaches it exactly is
    // accepted, and a refused one adds nothing to the total.
    if (state.conditionCells + cells->size() > kMaxAllConditionCells)
        return Outcome::Refused;
    // The size must be added before the cells are moved into `state.judges` below.
    state.conditionCells += cells->size();
    const auto judgeNumber = static_cast<std::uint16_t>(number);
    // The index is the size before push_back, so it points at the Judge added next.
    state.firstJudgeOfNumber.emplace(judgeNumber, static_cast<std::int32_t>(state.judges.size()));
    state.judges.push_back({judgeNumber, std::move(*cells)});
    HoldNumber(state, BlockKind::Judge, judgeNumber);
    return Outcome::Accepted;
}

Outcome CompileItemBlock(CompileState& state, const Statement& statement) {
    // The entry type is spelled out because it cannot be deduced from a plain array passed where a
    // span is expected.
    return CompileBlock<RawValueRule>(state, statement, BlockKind::Item, kValueRuleFields, state.itemBlocks);
}

Outcome CompileActionBlock(CompileState& state, const Statement& statement) {
    return CompileBlock<Action>(state, statement, BlockKind::Action, kActionFields, state.actionBlocks);
}

Outcome CompileTransactBlock(CompileState& state, const Statement& statement) {
    return CompileBlock<RawTransact>(state, statement, BlockKind::Transact, kTransactFields,
                                     state.transactBlocks);
}

Outcome CompileAlertActionBlock(CompileState& state, const Statement& statement) {
    return CompileBlock<RawReaction>(state, statement, BlockKind::AlertAction, kReactionFields,
                                     state.reactionBlocks);
}

Outcome CompileAlertBlock(CompileState& state, const Statement& statement) {
    return CompileBlock<RawAlert>(state, statement, BlockKind::Alert, kAlertFields, state.alertBlocks);
}

// "Exclusive: { option hide disable valueRules alerts actions secondActions ... }": rule records,
// all statements together forming one list in declaration order. A record joins the list when its
// option is read, so one whose value is never closed is refused but keeps the records it read.
Outcome CompileExclusive(CompileState& state, const Statement& statement) {
    // The records go straight into `state.rules`, not into a local block as in CompileBlock.
    const bool closed = ReadEntries<RawRule>(state, statement.value, kRuleFields, state.rules);
    return closed ? Outcome::Accepted : Outcome::Refused;
}

}  // namespace kelm::description
