// Which values of a command-table variable the settings allow.
#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "kelm/model_ids.h"
#include "model/devmode/devmode_layout.h"
#include "model/items/item_access.h"
#include "settings/capabilities/device_capabilities.h"

namespace kelm {
namespace {

// Only items of the document settings below this id are set when a value is tried.
constexpr ItemId kFirstUntriedItem = 624;
constexpr std::size_t kMaxTrialPairs = 20;
// The one value of the sort variable that leaves collation off.
constexpr std::uint32_t kCollateOff = 0;

struct TrialPair {
    ItemId item;
    std::uint32_t value;
};

// Sets the pairs of a trial on the settings, in order, and notes the first kMaxTrialPairs of them
// to be checked; later pairs are set all the same.
class TrialPairs {
public:
    explicit TrialPairs(PrinterContext& context) : context_(context) {}
    void Set(ItemId item, std::uint32_t value) {
        SetItemValue(context_, item, value);
        if (count_ < pairs_.size())
            pairs_[count_++] = {item, value};
    }
    void SetAll(std::span<const ConditionTerm> settings) {
        for (const ConditionTerm& term : settings)
            Set(term.item, term.value);
    }
    std::span<const TrialPair> pairs() const { return std::span(pairs_).first(count_); }

private:
    PrinterContext& context_;
    std::array<TrialPair, kMaxTrialPairs> pairs_{};
    std::size_t count_ = 0;
};

bool SwitchesOff(const CommandValue& value) { return (value.flags & CommandValueFlag::SwitchesOff) != 0; }

// Sets the value on the settings and tells whether every item set keeps its value once the
// dependent items follow; the DEVMODE is put back in every case.
bool TryValueOnSettings(PrinterContext& context, const CommandEntry& entry, const CommandValue& value) {
    const std::span<std::uint8_t> devmode = GetCurrentDevmode(context).first(GetDevmodeSize());
    const std::vector<std::uint8_t> saved(devmode.begin(), devmode.end());
    TrialPairs trial(context);
    if (!SwitchesOff(value) && entry.item < kFirstUntriedItem)
        trial.Set(entry.item, value.itemValue);
    trial.SetAll(entry.testSettings);
    trial.SetAll(value.settings);
    RecoupleDependentItems(context);
    const std::span<const TrialPair> pairs = trial.pairs();
    const bool kept = std::all_of(pairs.rbegin(), pairs.rend(), [&](const TrialPair& pair) {
        return GetItemValue(context, pair.item) == pair.value;
    });
    std::copy(saved.begin(), saved.end(), devmode.begin());
    return kept;
}

}  // namespace

const CommandEntry* FindCommandEntry(const PrinterContext& context, ItemId item, std::uint32_t categoryMask) {
    const CommandEntry* entry = FindCommandEntry(item);
    if (entry == nullptr || (entry->category & categoryMask) == 0)
        return nullptr;
    if ((entry->category & CommandCategory::OwnCondition) != 0 && !entry->condition.empty() &&
        !EvaluateOptionCondition(context, entry->condition))
        return nullptr;
    return entry;
}

bool IsCommandValueAvailable(PrinterContext& context, const CommandEntry* entry, const CommandValue* value) {
    if (entry == nullptr || value == nullptr)
        return false;
    if ((entry->kind & CommandKind::TryOnCopy) != 0) {
        if (GetCurrentDevmode(context).size() < GetDevmodeSize())
            return false;
        return TryValueOnSettings(context, *entry, *value);
    }
    return EvaluateItemCondition(context, value->condition);
}

namespace {

// The allowed item values of the row, or nothing when memory runs out.
std::int32_t CollectAllowedValues(PrinterContext& context, const CommandEntry& entry, bool withoutOff,
                                  std::vector<std::uint32_t>& allowed) {
    try {
        allowed.reserve(entry.values.size());
    } catch (const std::bad_alloc&) {
        return AllowedValues::OutOfMemory;
    }
    for (const CommandValue& value : entry.values) {
        if (withoutOff && SwitchesOff(value))
            continue;
        if (IsCommandValueAvailable(context, &entry, &value))
            allowed.push_back(value.itemValue);
    }
    return AllowedValues::CopiedOrNone;
}

std::int32_t QueryAllowedValues(PrinterContext& context, ItemId item, bool withoutOff, std::size_t capacity,
                                std::uint32_t* values, std::size_t* count) {
    if (count != nullptr)
        *count = 0;
    const CommandEntry* entry = FindCommandEntry(context, item, CommandCategory::JobSettings);
    if (entry == nullptr || entry->values.empty())
        return AllowedValues::CopiedOrNone;
    std::vector<std::uint32_t> allowed;
    if (CollectAllowedValues(context, *entry, withoutOff, allowed) == AllowedValues::OutOfMemory)
        return AllowedValues::OutOfMemory;
    if (allowed.empty())
        return AllowedValues::CopiedOrNone;
    if (count != nullptr)
        *count = allowed.size();
    if (values == nullptr || capacity < allowed.size())
        return AllowedValues::NoRoom;
    std::copy(allowed.begin(), allowed.end(), values);
    return AllowedValues::CopiedOrNone;
}

// Running out of memory is no answer of "none": it reaches the export's guard, as the failure of
// any allocation does, and the export answers its failure value.
std::int32_t UnlessOutOfMemory(std::int32_t result) {
    if (result == AllowedValues::OutOfMemory)
        throw std::bad_alloc();
    return result;
}

}  // namespace

std::int32_t GetAllowedCommandValues(PrinterContext& context, ItemId item, std::size_t capacity,
                                     std::uint32_t* values, std::size_t* count) {
    return QueryAllowedValues(context, item, false, capacity, values, count);
}

bool HasAllowedCommandValue(PrinterContext& context, ItemId item) {
    return UnlessOutOfMemory(QueryAllowedValues(context, item, true, 0, nullptr, nullptr)) ==
           AllowedValues::NoRoom;
}

bool CanCollate(PrinterContext& context) {
    std::size_t count = 0;
    if (UnlessOutOfMemory(GetAllowedCommandValues(context, Item::kdmSortType, 0, nullptr, &count)) !=
            AllowedValues::NoRoom ||
        count == 0)
        return false;
    std::vector<std::uint32_t> values(count);
    if (UnlessOutOfMemory(GetAllowedCommandValues(context, Item::kdmSortType, values.size(), values.data(),
                                                  &count)) != AllowedValues::CopiedOrNone)
        return false;
    return !(count == 1 && values.front() == kCollateOff);
}

}  // namespace kelm
