// What a compile pass builds while it reads a description, before the database is packed.
//
// Options, value data and commands are kept as the statements leave them: options in declaration
// order, variants sharing their base option's value data by handle. Rule blocks and templates
// keep their references to other blocks as written (kind code and number); packing resolves them.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kelm/option_database.h"
#include "model/description/code_page.h"
#include "model/description/description_compiler.h"
#include "model/description/model_names.h"

namespace kelm::description {

// Reference codes of the blocks: a reference is the code ORed with the block number, and only
// the low 16 bits, the number, count when it is resolved.
enum class BlockKind : std::uint8_t { Judge, Item, Action, Transact, AlertAction, Alert };
inline constexpr std::size_t kBlockKinds = 6;
namespace ReferenceCode {
enum : std::uint32_t {
    None = 0,
    Judge = 0x10000,
    Item = 0x20000,
    Action = 0x30000,
    Transact = 0x40000,
    Alert = 0x50000,
    AlertAction = 0x60000,
    Name = 0x70000,
    KindMask = 0xffff0000,
    NumberMask = 0x0000ffff,
};
}  // namespace ReferenceCode
using BlockReference = std::uint32_t;

struct Judge {
    std::uint16_t number;
    Condition cells;
};

template <class Entry>
struct Block {
    std::uint32_t number;
    std::vector<Entry> entries;
};

struct RawValueRule {
    std::uint16_t valueId = 0;
    BlockReference hide = 0;
    BlockReference disable = 0;
};
struct RawTransact {
    BlockReference condition = 0;
    BlockReference actions = 0;
};
struct RawReaction {
    SymbolId button = 0;
    BlockReference transacts = 0;
    std::uint16_t dialogId = 0;
    std::uint16_t controlId = 0;
};
struct RawAlert {
    BlockReference condition = 0;
    SymbolId message = 0;
    std::uint16_t icon = 0;
    std::uint16_t buttons = 0;
    std::uint16_t timing = 0;
    BlockReference reactions = 0;
};
struct RawRule {
    SymbolId option = 0;
    BlockReference hide = 0;
    BlockReference disable = 0;
    BlockReference valueRules = 0;
    BlockReference alerts = 0;
    BlockReference actions = 0;
    BlockReference secondActions = 0;
};

struct RawTemplateItem {
    std::uint16_t type = 0;
    SymbolId symbol = 0;
    std::int16_t variant = 0;
    std::int32_t stringNumber = 0;  // StringType: the "CommandString" number
    std::int32_t group = kNone;     // Group: index into CompileState::templateLists
    std::size_t offset = 0;         // of its statement, for reporting a missing text
};
struct RawTemplateList {
    std::uint32_t judge = 0;  // Judge number; 0 = no condition
    std::vector<RawTemplateItem> whenTrue;
    std::vector<RawTemplateItem> whenFalse;
};

struct CommandStringEntry {
    std::int32_t number;
    std::string text;  // as decoded, NULs included
};

// A reference by number, kept to report it when no block of that number exists.
struct NumberedReference {
    std::size_t offset;  // of its statement
    BlockKind kind;
    std::uint16_t number;
};

struct CompileState {
    CompileState(const ModelNames& modelNames, const CodePage& modelCodePage);

    const ModelNames& names;
    const CodePage& codePage;
    std::size_t offset = 0;  // in the file of the statement being compiled

    // The FileVersion, the two library names, the font lists and the options in declaration
    // order. An option's `values` is a handle into `valuePool`, its `command` an index into
    // `commandPool`; a variant copies both from its base option.
    OptionDatabase database;
    std::vector<ValueData> valuePool;
    std::vector<OptionCommand> commandPool;
    std::vector<std::int32_t> slots;  // the last option declared for each slot item
    std::unordered_map<SymbolId, std::int32_t> firstOfSymbol;
    std::unordered_map<std::uint32_t, std::int32_t> firstOfVariant;  // symbol << 16 | variant field
    std::unordered_map<ItemId, std::int32_t> firstOfItem;
    std::unordered_map<std::uint64_t, std::uint32_t> valuePositions;  // of long lists: handle << 16 | id

    bool optionOpen = false;
    std::string openName;
    std::string openDefaultKeyword;  // "Default" and the open option's name
    SymbolId openSymbol = 0;
    std::uint16_t openVariant = 0;

    std::vector<Judge> judges;
    std::unordered_map<std::uint16_t, std::int32_t> firstJudgeOfNumber;
    std::vector<Block<RawValueRule>> itemBlocks;
    std::vector<Block<Action>> actionBlocks;
    std::vector<Block<RawTransact>> transactBlocks;
    std::vector<Block<RawReaction>> reactionBlocks;
    std::vector<Block<RawAlert>> alertBlocks;
    std::vector<RawRule> rules;
    std::size_t conditionCells = 0;  // of all Judges

    // The offset of the statement that holds each Judge's and block's number. References count
    // the low 16 bits of a number only, so those are what a later statement may not take again.
    std::array<std::unordered_map<std::uint16_t, std::size_t>, kBlockKinds> numberHolders;
    // Set by a statement refused with Outcome::NumberTaken: the offset of the holder.
    std::size_t refusedFor = 0;

    // Block names of each kind, the first declaration of a name counting.
    std::deque<std::string> blockNameTexts;
    std::array<std::unordered_map<std::string_view, std::uint32_t>, kBlockKinds> blockNames;

    std::vector<CommandStringEntry> commandStrings;
    std::vector<RawTemplateList> templateLists;
    std::array<std::int32_t, TemplateSlot::Count> templates{kNone, kNone, kNone, kNone, kNone};

    // Reports carry the offset of their statement until the lines are counted at the end.
    std::vector<SkippedStatement> skipped;
    std::vector<UnresolvedName> unresolved;
    std::vector<std::size_t> skippedOffsets;
    std::vector<std::size_t> holderOffsets;  // of each skipped statement's number holder, or kNoHolder
    std::vector<std::size_t> unresolvedOffsets;
    std::vector<NumberedReference> numberedReferences;
};

// The parts of one statement.
struct Statement {
    std::string_view keyword;
    std::string_view optionWord;
    std::string_view qualifier;
    std::string_view value;
    // The bare comment line right after the value, if any (StatementReader::FollowingLine).
    std::string_view followingLine;
};

enum class Outcome : std::uint8_t { Accepted, Refused, NoEffect, NumberTaken };
inline constexpr std::size_t kNoHolder = static_cast<std::size_t>(-1);
using StatementHandler = Outcome (*)(CompileState&, const Statement&);

void ReportUnresolved(CompileState& state, std::string_view name, NameKind kind);
void ReportUnresolvedAt(CompileState& state, std::size_t offset, std::string name, NameKind kind);

// The "FileVersion" value as the database keeps it.
std::u16string FileVersionText(std::string_view value, const CodePage& codePage);

// Option statements.
Outcome CompileFileVersion(CompileState& state, const Statement& statement);
Outcome CompileResourceLibraryName(CompileState& state, const Statement& statement);
Outcome CompileSecondLibraryName(CompileState& state, const Statement& statement);
Outcome CompileOpenUi(CompileState& state, const Statement& statement);
Outcome CompileCloseUi(CompileState& state, const Statement& statement);
Outcome CompileOptionValue(CompileState& state, const Statement& statement);
Outcome CompileOptionDefault(CompileState& state, const Statement& statement);
Outcome CompileNumericValue(CompileState& state, const Statement& statement);
Outcome CompileStringValue(CompileState& state, const Statement& statement);
Outcome CompilePageValue(CompileState& state, const Statement& statement);
Outcome CompilePageMmValue(CompileState& state, const Statement& statement);
Outcome CompileSlotPaper(CompileState& state, const Statement& statement);
Outcome CompileFontSubstitutions(CompileState& state, const Statement& statement);
Outcome CompileOptionCommand(CompileState& state, const Statement& statement);
Outcome CompileDeviceFonts(CompileState& state, const Statement& statement);
Outcome CompileCartridgeFonts(CompileState& state, const Statement& statement);

// Rule statements.
Outcome CompileJudge(CompileState& state, const Statement& statement);
Outcome CompileItemBlock(CompileState& state, const Statement& statement);
Outcome CompileActionBlock(CompileState& state, const Statement& statement);
Outcome CompileTransactBlock(CompileState& state, const Statement& statement);
Outcome CompileAlertActionBlock(CompileState& state, const Statement& statement);
Outcome CompileAlertBlock(CompileState& state, const Statement& statement);
Outcome CompileExclusive(CompileState& state, const Statement& statement);

// Template statements.
Outcome CompileCommandString(CompileState& state, const Statement& statement);
Outcome CompileCommandGroup(CompileState& state, const Statement& statement);

// Enters the name that follows the first "=" of a block's option word, when there is one.
void AddBlockName(CompileState& state, BlockKind kind, std::string_view optionWord, std::uint32_t number);
// The number of the first block of that kind and name.
std::optional<std::uint32_t> LookupBlockName(const CompileState& state, BlockKind kind,
                                             std::string_view name);

// Block references as written: a word with a block prefix gives the prefix's code and its number,
// "NULL" gives None, any other word is a Name.
BlockReference ParseBlockReference(std::string_view word);
// The reference a field that expects `kind` takes from a word: a numbered reference of that kind,
// or the number of the block of that name; anything else is no reference.
BlockReference ReadReferenceField(CompileState& state, std::string_view word, BlockKind kind);

// The default the description has declared so far for an item's option, as the database would
// answer it: a list option's value id at its default index, a Boolean's flag, a Numeric's
// number, a String's default id; 0 without an option or value data.
std::uint32_t DeclaredOptionDefault(const CompileState& state, ItemId item);

// Packs what the pass built into the database, resolving every reference.
OptionDatabase PackDatabase(CompileState& state);

}  // namespace kelm::description
