// Whether a value can be set without side effects: it is tried on the handle's settings, and the block it
// gives is compared with the caller's base.
#include "api/settings_state.h"
#include "commands/command_blocks.h"
#include "commands/command_line_values.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "settings/capabilities/device_capabilities.h"

namespace kelm {
namespace {

// Position codes of the first hole kind; PunchPositionCode moves them to the recorded kind.
constexpr std::uint32_t kPunchTopCode = 1;
constexpr std::uint32_t kPunchLeftCode = 3;

// The records and the DEVMODE part of the settings, put back when the trial ends.
class TrialScope {
public:
    explicit TrialScope(ExclusiveContext& exclusive)
        : exclusive_(exclusive), records_(exclusive.records), devmode_(*exclusive.context) {}
    ~TrialScope() {
        devmode_.Restore(*exclusive_.context);
        exclusive_.records = records_;
    }
    TrialScope(const TrialScope&) = delete;
    TrialScope& operator=(const TrialScope&) = delete;

private:
    ExclusiveContext& exclusive_;
    CommandRecords records_;
    DevmodeBackup devmode_;
};

void SetPairs(ExclusiveContext& exclusive, std::span<const ConditionTerm> pairs) {
    for (const ConditionTerm& pair : pairs) {
        SetCommandValue(exclusive, pair.item, pair.value, CommandMode::Setting);
    }
}

// The position items follow a new hole kind or booklet kind as the apply step would move them.
void FollowKindChange(ExclusiveContext& exclusive, const CommandEntry& row) {
    PrinterContext& context = *exclusive.context;
    if ((row.kind & CommandKind::Booklet) != 0 && IsItemRecorded(exclusive.records, Item::kdmDuplexType)) {
        SetItemValue(context, Item::kdmDuplexType,
                     BindingPositionCode(exclusive, RecordedValue(exclusive.records, Item::kdmDuplexType)));
    }
    if ((row.kind & CommandKind::PunchHole) != 0 && IsItemRecorded(exclusive.records, Item::kdmPunchType)) {
        const std::uint32_t left = PunchPositionCode(exclusive, kPunchLeftCode);
        SetItemValue(context, Item::kdmPunchType, left);
        RunItemRules(context, Item::kdmPunchType);
        if (GetItemValue(context, Item::kdmPunchType) != left) {
            SetItemValue(context, Item::kdmPunchType, PunchPositionCode(exclusive, kPunchTopCode));
        }
    }
}

}  // namespace

bool TestCommandValue(ExclusiveContext& exclusive, const CommandEntry& row, const CommandValue& value) {
    if (exclusive.base.empty() || exclusive.context == nullptr || exclusive.context->settings == nullptr ||
        !IsValueAllowed(*exclusive.context, row, value)) {
        return false;
    }
    TrialScope trial(exclusive);
    if ((value.flags & CommandValueFlag::SwitchesOff) == 0 && row.item != 0) {
        SetCommandValue(exclusive, row.item, value.itemValue, CommandMode::Setting);
    }
    SetPairs(exclusive, row.testSettings);
    SetPairs(exclusive, value.settings);
    std::string candidate;
    AppendSetLine(candidate, row.name, value.keyword != nullptr ? value.keyword : "");
    PjlSetLine line;
    ParsePjlSetLine(candidate, line);
    FollowKindChange(exclusive, row);
    RecoupleDependentItems(*exclusive.context);
    const bool punchKindKnown = IsItemRecorded(exclusive.records, kPunchHoleSlot) &&
                                IsItemRecorded(exclusive.records, Item::kdmPunchType) &&
                                IsItemRecorded(exclusive.records, Item::kdmFuncSelectPunch);
    RefreshCommandValues(exclusive, !punchKindKnown);
    return DiffCommandBlocks(exclusive.base, BuildCommandBlock(exclusive), &line).empty();
}

}  // namespace kelm
