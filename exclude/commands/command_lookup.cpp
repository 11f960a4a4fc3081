// Finding the command of a name or an item, and whether the caller's lines gave it.
#include <algorithm>
#include <array>

#include "commands/command_blocks.h"
#include "kelm/model_ids.h"
#include "model/commands/command_conditions.h"

namespace kelm {
namespace {

// The items that every base must give: paper size, orientation, output paper and tray.
constexpr std::array<ItemId, 4> kRequiredBaseCommands = {Item::dmPaperSize, Item::dmOrientation,
                                                         Item::kdmOutPaperSize, Item::dmDefaultSource};

}  // namespace

bool IsItemRecorded(const CommandRecords& records, ItemId item) {
    return item >= 1 && item <= kCommandItemCount && records.present[item - 1] != 0;
}

std::uint32_t RecordedValue(const CommandRecords& records, ItemId item) {
    return item >= 1 && item <= kCommandItemCount ? records.values[item - 1] : 0;
}

const CommandEntry* FindCommand(const ExclusiveContext& exclusive, std::string_view name,
                                std::uint32_t categories) {
    const std::span<const CommandEntry> table = GetCommandTable();
    const auto row = std::find_if(table.begin(), table.end(),
                                  [name](const CommandEntry& entry) { return entry.name == name; });
    if (row == table.end() || (row->category & categories) == 0) {
        return nullptr;
    }
    if ((row->category & CommandCategory::OwnCondition) != 0 && !row->condition.empty()) {
        if (exclusive.context == nullptr || !EvaluateOptionCondition(*exclusive.context, row->condition)) {
            return nullptr;
        }
    }
    return &*row;
}

const CommandEntry* FindCommandByItem(ItemId item, std::uint32_t categories) {
    const CommandEntry* row = FindCommandEntry(item);
    return row != nullptr && (row->category & categories) != 0 ? row : nullptr;
}

bool IsCommandPresent(const ExclusiveContext& exclusive, const CommandEntry& row) {
    if (row.item == 0) {
        return (row.kind & CommandKind::Special) != 0;
    }
    return IsItemRecorded(exclusive.records, row.item) &&
           std::all_of(row.testSettings.begin(), row.testSettings.end(), [&](const ConditionTerm& term) {
               return IsItemRecorded(exclusive.records, term.item);
           });
}

bool CheckRequiredCommands(const ExclusiveContext& exclusive) {
    return std::all_of(kRequiredBaseCommands.begin(), kRequiredBaseCommands.end(),
                       [&](ItemId item) { return IsItemRecorded(exclusive.records, item); });
}

}  // namespace kelm
