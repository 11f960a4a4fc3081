// What one command's value text means: applying a line to the settings, the keyword of a recorded
// value, the finishing remaps, the description-formatted values and the value lists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "commands/command_blocks.h"
#include "kelm/option_database.h"

namespace kelm {

enum class CommandMode : std::uint32_t { Setting = 0, Updating = 1 };

// Value types of the command and watermark rows.
namespace CommandValueType {
enum : std::uint32_t { Keyword = 1, TwoState = 4, Number = 8, Text = 16 };
}

// The item's option of that variant that carries a command; else the last of that variant;
// else the item's first option. Null when the item has none.
const OptionNode* FindCommandOption(const PrinterContext& context, ItemId item, std::uint16_t variant);
// False for entries never offered and for internal codes without a condition; else whether the
// entry's condition holds on the current settings.
bool IsValueAllowed(const PrinterContext& context, const CommandEntry& row, const CommandValue& value);
namespace api {
// The row's value entry for the keyword (the core has a value lookup of this name): the first
// whose condition holds, else the first with that keyword; null when no entry has it.
const CommandValue* FindValueRecord(const PrinterContext& context, const CommandEntry& row,
                                    std::string_view keyword);
}  // namespace api

// Sets the line's value, and what goes with it, in the handle's context and records; `mode`
// Updating runs the rules of every item that changes.
AppliedLine ApplyCommandLine(ExclusiveContext& exclusive, const CommandEntry& row, const PjlSetLine& line,
                             CommandMode mode);
// Records the value and writes items up to 623 to the context; Updating does nothing for a value
// already recorded and otherwise runs the item's rules and refreshes the records.
void SetCommandValue(ExclusiveContext& exclusive, ItemId item, std::uint32_t value, CommandMode mode);
// False for item 0 and items past the record count.
bool RecordCommandValue(ExclusiveContext& exclusive, std::uint32_t item, std::uint32_t value);
// Runs the Transact list of the item's option.
void RunItemRules(PrinterContext& context, ItemId item);
// Every recorded item up to 623 takes the context's current value; the booklet kind follows the
// binding position, and with `punchKind` the hole kind follows the punch position.
void RefreshCommandValues(ExclusiveContext& exclusive, bool punchKind);
// After a PUNCH line: a punch position of another hole kind than the recorded one is moved to
// the recorded kind, and punching is switched off.
void SyncPunchPosition(ExclusiveContext& exclusive);
void SyncPunchKind(ExclusiveContext& exclusive);
void SyncBookletKind(ExclusiveContext& exclusive);

enum class ForceFeed : std::uint32_t { ShortEdge = 0, LongEdge = 1, Either = 2 };
inline constexpr const char* kForceFeedKeywords[] = {"SEF", "LEF", "ALL"};
// False unless stapling or punching was given; else whether the finishing asks for that feed
// (Either: for neither of the two).
bool ForceFeedHolds(const ExclusiveContext& exclusive, ForceFeed feed);
// The value that the row's item keeps when set to `value` and re-coupled; the settings are left
// as they were.
std::uint32_t NumericBoundAfterRules(PrinterContext& context, const CommandEntry& row, std::int32_t value);

// The punch position code under the recorded hole kind, and the hole kind of a position code.
std::uint32_t PunchPositionCode(const ExclusiveContext& exclusive, std::uint32_t code);
std::uint32_t PunchKindOfPosition(const ExclusiveContext& exclusive, std::uint32_t code);
// The binding code under the recorded booklet kind.
std::uint32_t BindingPositionCode(const ExclusiveContext& exclusive, std::uint32_t code);
// The hole kind that a PUNCHHOLE entry stands for (the first allowed kind when its own is not),
// with the punch position moved to it; and the booklet kind of a BOOKLET entry, with the binding
// moved to it.
std::uint32_t PunchHoleValue(ExclusiveContext& exclusive, const CommandEntry& row, const CommandValue& entry,
                             CommandMode mode);
std::uint32_t BookletValue(ExclusiveContext& exclusive, const CommandValue& entry, CommandMode mode);

// The value text of the recorded value of a row: its keyword (table-formatted rows; null records
// for ExcGetPrinterValue, which has only the value) or the description's formatting by the kind
// of the option's values (a name, an on or off text, a number or a quoted text). Nothing when no
// text results.
std::optional<std::string> RecordedValueText(const ExclusiveContext& exclusive, const CommandEntry& row,
                                             std::uint32_t value, const CommandRecords* records);
// A description-formatted value of `item` as text, by the value type of the watermark and
// command rows (1 keyword, 4 two-state, 8 number, 16 text); nothing when no text results.
std::optional<std::string> FormatOptionValue(const PrinterContext& context, const OptionNode& option,
                                             std::uint32_t valueType, std::uint32_t value);
// The value id of a value text of a description-formatted row (texts are set by
// ApplyCommandLine itself).
std::uint32_t ParseOptionValue(const PrinterContext& context, const OptionNode& option,
                               std::uint32_t valueType, std::string_view text);

// A value id held to the range of a numeric option (the nearer bound for one outside it); other
// options' ids as they are.
std::uint32_t HoldToOptionRange(const PrinterContext& context, const OptionNode& option,
                                std::uint32_t valueId);

// The NUL-separated list of ExcGetCommandValue, ended by one more NUL; empty when there is none.
std::string ListCommandValues(ExclusiveContext& exclusive, const CommandEntry& row, bool onlyAllowed);

}  // namespace kelm
