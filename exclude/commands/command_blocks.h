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

// The lines of every present command, in item order.
std::string BuildCommandBlock(const ExclusiveContext& exclusive);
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
