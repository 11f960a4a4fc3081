// After a change: the change lines against the caller's base, the rewritten base, and the forced feed that
// the finishing rules decide.
#include <array>

#include "commands/command_blocks.h"
#include "commands/command_line_values.h"
#include "kelm/model_ids.h"
#include "settings/capabilities/device_capabilities.h"

namespace kelm {
namespace {

constexpr std::string_view kForceFeedName = "FORCEFEED";

// The feeds in the order they are tried: the first whose test holds is the feed that stands.
constexpr std::array<ForceFeed, 3> kForceFeedOrder = {ForceFeed::ShortEdge, ForceFeed::LongEdge,
                                                      ForceFeed::Either};

enum class ForceFeedMode { Append, Check };

bool IsAppliedName(const PjlSetLine* line, std::string_view name) {
    return line != nullptr && line->name == name;
}

// The FORCEFEED line of a base that asks for finishing. A FORCEFEED request is never taken: the change block
// reports the base value that stands, and false tells the caller to keep the base. In append mode the feed
// that the rules decide is appended to the full block.
bool ForceFeedStep(const ExclusiveContext& exclusive, const PjlSetLine* line, ForceFeedMode mode,
                   std::string& block) {
    if (!IsItemRecorded(exclusive.records, Item::kdmFuncSelectStaple) &&
        !IsItemRecorded(exclusive.records, Item::kdmFuncSelectPunch)) {
        return true;
    }
    const FoundLine base = FindLineValue(exclusive.base, kForceFeedName);
    if (!base.found) {
        return true;
    }
    if (IsAppliedName(line, kForceFeedName)) {
        // The full block of a FORCEFEED request carries no feed, so that the diff reports nothing of it
        // and the check alone answers the request with the one line that stands.
        if (mode == ForceFeedMode::Check && line->value != base.value) {
            AppendSetLine(block, kForceFeedName, base.value);
        }
        return false;
    }
    if (mode == ForceFeedMode::Append) {
        for (const ForceFeed feed : kForceFeedOrder) {
            if (ForceFeedHolds(exclusive, feed)) {
                AppendSetLine(block, kForceFeedName, kForceFeedKeywords[static_cast<std::size_t>(feed)]);
                break;
            }
        }
    }
    return true;
}

// Calls `visit(line)` for every line of `block` up to the first that does not parse.
template <class Visit>
void ForEachLine(std::string_view block, Visit&& visit) {
    PjlSetLine line;
    for (std::size_t offset = 0;
         offset < block.size() && ParsePjlSetLine(block.substr(offset), line) == PjlParse::Line;
         offset += line.length) {
        visit(line);
    }
}

}  // namespace

std::string DiffCommandBlocks(std::string_view base, std::string_view full, const PjlSetLine* line) {
    std::string change;
    ForEachLine(full, [&](const PjlSetLine& current) {
        const FoundLine inBase = FindLineValue(base, current.name);
        if (!inBase.found) {
            return;
        }
        const bool applied = IsAppliedName(line, current.name);
        const bool report = current.value != inBase.value ? !(applied && line->value == current.value)
                                                          : applied && line->value != current.value;
        if (report) {
            AppendSetLine(change, current.name, current.value);
        }
    });
    return change;
}

std::string RebuildBaseBlock(const ExclusiveContext& exclusive, std::string_view base, std::string_view full,
                             const PjlSetLine* line) {
    std::string rebuilt;
    ForEachLine(base, [&](const PjlSetLine& old) {
        if (const FoundLine written = FindLineValue(full, old.name); written.found) {
            AppendSetLine(rebuilt, old.name, written.value);
        } else if (line != nullptr &&
                   FindCommand(exclusive, old.name, CommandCategory::JobSettings) != nullptr) {
            AppendSetLine(rebuilt, old.name, line->name == old.name ? line->value : old.value);
        }
    });
    return rebuilt;
}

bool RebuildCommandBlocks(ExclusiveContext& exclusive, const PjlSetLine* line, AppliedLine applied) {
    if (exclusive.context == nullptr) {
        return false;
    }
    if (applied != AppliedLine::PunchHole) {
        RecoupleDependentItems(*exclusive.context);
        if (applied == AppliedLine::Punch) {
            SyncPunchPosition(exclusive);
        }
        RefreshCommandValues(exclusive, true);
    }
    std::string full = BuildCommandBlock(exclusive);
    ForceFeedStep(exclusive, line, ForceFeedMode::Append, full);
    std::string change = DiffCommandBlocks(exclusive.base, full, line);
    const bool keepsBase = !ForceFeedStep(exclusive, line, ForceFeedMode::Check, change);
    const bool changed = !change.empty();
    if (changed) {
        exclusive.change = std::move(change);
    }
    if (!keepsBase) {
        exclusive.base = RebuildBaseBlock(exclusive, exclusive.base, full, line);
    }
    return changed;
}

}  // namespace kelm
