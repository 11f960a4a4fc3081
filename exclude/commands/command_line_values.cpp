// Applying one "@PJL SET" line to a handle: the row's settings, its value entry, the finishing
// remaps and the records of what the caller gave.
#include "commands/command_line_values.h"

#include <string>

#include "api/settings_state.h"
#include "kelm/model_ids.h"
#include "model/commands/command_conditions.h"
#include "model/derived/finishing.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "model/rules/action_lists.h"
#include "platform/text.h"
#include "settings/capabilities/device_capabilities.h"

namespace kelm {
namespace {

bool HasCommand(const OptionDatabase& database, const OptionNode& node) {
    return node.command >= 0 && static_cast<std::size_t>(node.command) < database.commands.size();
}

void SetEach(ExclusiveContext& exclusive, std::span<const ConditionTerm> settings, CommandMode mode) {
    for (const ConditionTerm& term : settings)
        SetCommandValue(exclusive, term.item, term.value, mode);
}

// A description-formatted line: the value text read through the item's option. A number outside
// the option's range would be cut to the item's width when stored, so the nearer bound is set and
// the change lines report it.
void ApplyDescribedValue(ExclusiveContext& exclusive, const CommandEntry& row, std::string_view text) {
    PrinterContext& context = *exclusive.context;
    const OptionNode* option = FindCommandOption(context, row.item, 0);
    if (option == nullptr)
        return;
    if (row.width == CommandValueType::Text) {
        SetRowString(context, FindItemRow(context, row.item), AnsiToWide(text));
    } else {
        const std::uint32_t valueId = ParseOptionValue(context, *option, row.width, text);
        SetItemValueId(context, row.item, HoldToOptionRange(context, *option, valueId));
    }
    RecordCommandValue(exclusive, row.item, GetItemValue(context, row.item));
}

}  // namespace

const OptionNode* FindCommandOption(const PrinterContext& context, ItemId item, std::uint16_t variant) {
    if (context.options == nullptr)
        return nullptr;
    const OptionDatabase& database = *context.options;
    const OptionNode* lastOfVariant = nullptr;
    const OptionNode* firstOfItem = nullptr;
    for (const OptionNode& node : database.options) {
        if (node.item != item)
            continue;
        if (firstOfItem == nullptr)
            firstOfItem = &node;
        if (node.variant != variant)
            continue;
        if (HasCommand(database, node))
            return &node;
        lastOfVariant = &node;
    }
    return lastOfVariant != nullptr ? lastOfVariant : firstOfItem;
}

bool IsValueAllowed(const PrinterContext& context, const CommandEntry& /*row*/, const CommandValue& value) {
    if (value.flags & CommandValueFlag::PunchVariant)
        return false;
    if ((value.flags & CommandValueFlag::Secondary) && value.condition.empty())
        return false;
    return EvaluateItemCondition(context, value.condition);
}

namespace api {
const CommandValue* FindValueRecord(const PrinterContext& context, const CommandEntry& row,
                                    std::string_view keyword) {
    const CommandValue* firstMatch = nullptr;
    for (const CommandValue& value : row.values) {
        if (value.keyword == nullptr || keyword != value.keyword)
            continue;
        if (EvaluateItemCondition(context, value.condition))
            return &value;
        if (firstMatch == nullptr)
            firstMatch = &value;
    }
    return firstMatch;
}
}  // namespace api

AppliedLine ApplyCommandLine(ExclusiveContext& exclusive, const CommandEntry& row, const PjlSetLine& line,
                             CommandMode mode) {
    SetEach(exclusive, row.testSettings, mode);
    if (row.kind & CommandKind::Numeric) {
        ApplyDescribedValue(exclusive, row, line.value);
        return AppliedLine::Plain;
    }
    const bool keywordType =
        row.width == CommandValueType::Keyword || row.width == CommandValueType::TwoState;
    if (row.item == 0 || !(row.kind & CommandKind::Enumerated) || !keywordType)
        return AppliedLine::Plain;
    const CommandValue* entry = api::FindValueRecord(*exclusive.context, row, line.value);
    if (entry == nullptr)
        return AppliedLine::Plain;
    SetEach(exclusive, entry->settings, mode);
    if (entry->flags & CommandValueFlag::SwitchesOff) {
        RecordCommandValue(exclusive, row.item, GetItemValue(*exclusive.context, row.item));
        return AppliedLine::Plain;
    }
    std::uint32_t value = entry->itemValue;
    AppliedLine applied = AppliedLine::Plain;
    if (row.kind & CommandKind::Special) {
        if (row.kind & CommandKind::Punch) {
            value = PunchPositionCode(exclusive, value);
            applied = AppliedLine::Punch;
        } else if (row.kind & CommandKind::PunchHole) {
            value = PunchHoleValue(exclusive, row, *entry, mode);
            applied = AppliedLine::PunchHole;
        } else if (row.kind & CommandKind::Binding) {
            value = BindingPositionCode(exclusive, value);
        } else if (row.kind & CommandKind::Booklet) {
            value = BookletValue(exclusive, *entry, mode);
        }
    }
    SetCommandValue(exclusive, row.item, value, mode);
    return applied;
}

void SetCommandValue(ExclusiveContext& exclusive, ItemId item, std::uint32_t value, CommandMode mode) {
    if (mode == CommandMode::Updating && IsItemRecorded(exclusive.records, item) &&
        RecordedValue(exclusive.records, item) == value)
        return;
    RecordCommandValue(exclusive, item, value);
    if (item > kLastSettingsCommandItem)
        return;
    SetItemValue(*exclusive.context, item, value);
    if (mode == CommandMode::Updating) {
        RunItemRules(*exclusive.context, item);
        RefreshCommandValues(exclusive, false);
    }
}

bool RecordCommandValue(ExclusiveContext& exclusive, std::uint32_t item, std::uint32_t value) {
    if (item == 0 || item > kCommandItemCount)
        return false;
    exclusive.records.present[item - 1] = 1;
    exclusive.records.values[item - 1] = value;
    return true;
}

void RunItemRules(PrinterContext& context, ItemId item) {
    if (const OptionNode* option = FindCommandOption(context, item, 0))
        RunOptionTransact(context, option);
}

void RefreshCommandValues(ExclusiveContext& exclusive, bool punchKind) {
    if (exclusive.context == nullptr)
        return;
    for (std::uint32_t item = 1; item <= kLastSettingsCommandItem; ++item) {
        if (exclusive.records.present[item - 1])
            exclusive.records.values[item - 1] = GetItemValue(*exclusive.context, item);
    }
    SyncBookletKind(exclusive);
    if (punchKind)
        SyncPunchKind(exclusive);
}

bool ForceFeedHolds(const ExclusiveContext& exclusive, ForceFeed feed) {
    if (exclusive.context == nullptr)
        return false;
    if (!IsItemRecorded(exclusive.records, Item::kdmFuncSelectStaple) &&
        !IsItemRecorded(exclusive.records, Item::kdmFuncSelectPunch))
        return false;
    const std::uint32_t direction = GetForcedFeedDirection(*exclusive.context);
    const bool shortEdge = direction == ForcedFeed::Portrait;
    const bool longEdge = direction == ForcedFeed::Landscape;
    switch (feed) {
        case ForceFeed::ShortEdge:
            return shortEdge;
        case ForceFeed::LongEdge:
            return longEdge;
        case ForceFeed::Either:
            return !shortEdge && !longEdge;
    }
    return false;
}

std::uint32_t NumericBoundAfterRules(PrinterContext& context, const CommandEntry& row, std::int32_t value) {
    const DevmodeTrial trial(context);
    if (row.kind & CommandKind::Numeric) {
        SetItemValueId(context, row.item, static_cast<std::uint32_t>(value));
    } else {
        SetItemValue(context, row.item, static_cast<std::uint32_t>(value));
    }
    RecoupleDependentItems(context);
    return GetItemValue(context, row.item);
}

}  // namespace kelm
