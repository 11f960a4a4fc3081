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

const OptionNode* FindCommandOption(const PrinterContext& context, ItemId item, std::uint16_t variant);
bool IsValueAllowed(const PrinterContext& context, const CommandEntry& row, const CommandValue& value);
namespace api {
// The row's value entry for the keyword (the core has a value lookup of this name).
const CommandValue* FindValueRecord(const PrinterContext& context, const CommandEntry& row,
                                    std::string_view keyword);
}  // namespace api

AppliedLine ApplyCommandLine(ExclusiveContext& exclusive, const CommandEntry& row, const PjlSetLine& line,
                             CommandMode mode);
void SetCommandValue(ExclusiveContext& exclusive, ItemId item, std::uint32_t value, CommandMode mode);
bool RecordCommandValue(ExclusiveContext& exclusive, std::uint32_t item, std::uint32_t value);
void RunItemRules(PrinterContext& context, ItemId item);
void RefreshCommandValues(ExclusiveContext& exclusive, bool punchKind);
void SyncPunchPosition(ExclusiveContext& exclusive);

enum class ForceFeed : std::uint32_t { ShortEdge = 0, LongEdge = 1, Either = 2 };
bool ForceFeedHolds(const ExclusiveContext& exclusive, ForceFeed feed);
std::uint32_t NumericBoundAfterRules(PrinterContext& context, const CommandEntry& row, std::int32_t value);

// The punch position code under a hole kind, and the hole kind of a position code.
std::uint32_t PunchPositionCode(const ExclusiveContext& exclusive, std::uint32_t code);
std::uint32_t PunchKindOfPosition(const ExclusiveContext& exclusive, std::uint32_t code);
std::uint32_t BindingPositionCode(const ExclusiveContext& exclusive, std::uint32_t code);

// The value text of the recorded value of a row: its keyword (table-formatted rows; null records
// for ExcGetPrinterValue, which has only the value) or the description's formatting. Nothing when
// no text results.
std::optional<std::string> RecordedValueText(const ExclusiveContext& exclusive, const CommandEntry& row,
                                             std::uint32_t value, const CommandRecords* records);
// A description-formatted value of `item` as text, by the value type of the watermark and
// command rows (1 keyword, 4 two-state, 8 number, 16 text); nothing when no text results.
std::optional<std::string> FormatOptionValue(const PrinterContext& context, const OptionNode& option,
                                             std::uint32_t valueType, std::uint32_t value);

// The NUL-separated list of ExcGetCommandValue, ended by one more NUL; empty when there is none.
std::string ListCommandValues(ExclusiveContext& exclusive, const CommandEntry& row, bool onlyAllowed);

}  // namespace kelm
