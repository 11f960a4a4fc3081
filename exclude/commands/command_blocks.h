// The command-block engine: the block of every command a handle holds, the change lines against
// the caller's base, the rewritten base, the candidate test of a value, and the watermark list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "commands/exclusive_context.h"
#include "commands/pjl_line.h"
#include "model/commands/command_table.h"

namespace kelm {

// The first row named `name` whose category shares a bit with `categories`; a row with its own
// condition only while the condition holds on the handle's context.
const CommandEntry* FindCommand(const ExclusiveContext& exclusive, std::string_view name,
                                std::uint32_t categories);
const CommandEntry* FindCommandByItem(ItemId item, std::uint32_t categories);
// The row's item and every item of its test settings were given; FORCEFEED always is.
bool IsCommandPresent(const ExclusiveContext& exclusive, const CommandEntry& row);
// Items 8, 7, 46 and 13 were all given.
bool CheckRequiredCommands(const ExclusiveContext& exclusive);
// Whether item `item` (1 to 625) was given a value, and the value recorded for it (0 outside).
bool IsItemRecorded(const CommandRecords& records, ItemId item);
std::uint32_t RecordedValue(const CommandRecords& records, ItemId item);

// The lines of every present command, in item order.
std::string BuildCommandBlock(const ExclusiveContext& exclusive);
// The lines of `full` whose command the base has and that the driver changed: a value other than
// the base's, unless `line` (the applied line, or null) asked for it, or the base's value when
// `line` asked for another. The walks stop at the first line that does not parse.
std::string DiffCommandBlocks(std::string_view base, std::string_view full, const PjlSetLine* line);
// The base in its own order with the values of `full`; a line that `full` lacks keeps the applied
// or the old value while its command is known and a line was applied, else it is dropped.
std::string RebuildBaseBlock(const ExclusiveContext& exclusive, std::string_view base, std::string_view full,
                             const PjlSetLine* line);
// What ApplyCommandLine did, for the rebuild.
enum class AppliedLine : std::uint32_t { Plain = 0, PunchHole = 2, Punch = 3 };
// Rewrites the full block, the change block and the base after a change; `line` is the applied
// line or null. True when the change block has lines.
bool RebuildCommandBlocks(ExclusiveContext& exclusive, const PjlSetLine* line, AppliedLine applied);
// True when the value can be set without changing any other command of the base.
bool TestCommandValue(ExclusiveContext& exclusive, const CommandEntry& row, const CommandValue& value);
// The lines of the stamp now in the context's settings, of the rows that apply to `kind`, ended
// by a NUL when anything was written.
void BuildWatermarkList(std::string& block, PrinterContext& context, std::uint32_t kind);

}  // namespace kelm
