// The full block: one line for every command whose item the caller's lines gave.
#include <array>

#include "commands/command_blocks.h"
#include "commands/command_line_values.h"
#include "kelm/model_ids.h"
#include "kelm/option_database.h"

namespace kelm {
namespace {

// Items whose line is that of another item's command.
struct CommandAlias {
    ItemId item;
    ItemId lineItem;
};
constexpr std::array<CommandAlias, 1> kCommandAliasTable = {{{Item::kdmFuncSelectSort, Item::kdmSortType}}};

// The row that writes the line of `item`, and the item whose done-marker and value it uses.
struct LineSource {
    const CommandEntry* row = nullptr;
    ItemId item = 0;
};

LineSource FindLineSource(ItemId item) {
    if (const CommandEntry* row = FindCommandByItem(item, CommandCategory::JobSettings)) {
        return {row, item};
    }
    for (const CommandAlias& alias : kCommandAliasTable) {
        if (alias.item == item) {
            return {FindCommandByItem(alias.lineItem, CommandCategory::JobSettings), alias.lineItem};
        }
    }
    return {};
}

// The command text of the row's option, in which a description-formatted value stands; null
// without an option that has one.
const OptionCommand* FindOptionCommand(const PrinterContext& context, const CommandEntry& row) {
    const OptionNode* option = FindCommandOption(context, row.item, 0);
    if (option == nullptr || context.options == nullptr || option->command < 0 ||
        static_cast<std::size_t>(option->command) >= context.options->commands.size()) {
        return nullptr;
    }
    return &context.options->commands[static_cast<std::size_t>(option->command)];
}

// Nothing of a line is written when no value text results.
void AppendCommandLine(std::string& block, const ExclusiveContext& exclusive, const CommandEntry& row,
                       std::uint32_t value) {
    const std::optional<std::string> text = RecordedValueText(exclusive, row, value, &exclusive.records);
    if (!text || text->empty()) {
        return;
    }
    if ((row.kind & CommandKind::Numeric) == 0) {
        AppendSetLine(block, row.name, *text);
    } else if (const OptionCommand* command = FindOptionCommand(*exclusive.context, row)) {
        block.append(command->prefix).append(*text).append(command->suffix);
    }
}

}  // namespace

std::string BuildCommandBlock(const ExclusiveContext& exclusive) {
    std::string block;
    std::array<bool, kCommandItemCount> done{};
    for (ItemId item = 1; item <= kCommandItemCount; ++item) {
        if (!IsItemRecorded(exclusive.records, item)) {
            continue;
        }
        const LineSource source = FindLineSource(item);
        if (source.row == nullptr || done[source.item - 1]) {
            continue;
        }
        done[source.item - 1] = true;
        AppendCommandLine(block, exclusive, *source.row, RecordedValue(exclusive.records, source.item));
    }
    return block;
}

}  // namespace kelm
