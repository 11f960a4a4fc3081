// The punch position and the binding position are coded together with the hole kind and the
// booklet kind: a code is the base of its kind plus the offset of its side (top 0, right 1,
// left 2). PUNCHHOLE and BOOKLET change the kind, PUNCH and BINDING the side.
#include <array>
#include <optional>

#include "commands/command_line_values.h"
#include "kelm/model_ids.h"
#include "model/commands/command_conditions.h"
#include "model/items/item_access.h"

namespace kelm {
namespace {

struct KindBase {
    std::uint32_t kind;
    const char* keyword;
    std::uint32_t base;
};

namespace HoleKind {
enum : std::uint32_t { JapanTwo = 1, UsTwo = 2, UsThree = 3, EuropeFour = 4, NorthEuropeFour = 5 };
}

constexpr std::array<KindBase, 5> kPunchKindTable{{
    {HoleKind::JapanTwo, "JP2", 1},
    {HoleKind::UsTwo, "US2", 1},
    {HoleKind::UsThree, "US3", 17},
    {HoleKind::EuropeFour, "EU4", 33},
    {HoleKind::NorthEuropeFour, "NEU4", 49},
}};

constexpr std::array<KindBase, 3> kBookletKindTable{{
    {0, "OFF", 1},
    {1, "BOOKLETC", 17},
    {2, "BOOKLETF", 20},
}};

// Sides: top 0, right 1, left 2.
constexpr std::uint32_t kLastSideOffset = 2;

template <std::size_t N>
std::optional<std::uint32_t> BaseOfKind(const std::array<KindBase, N>& table, std::uint32_t kind) {
    for (const KindBase& row : table) {
        if (row.kind == kind)
            return row.base;
    }
    return std::nullopt;
}

// The side offset of a code: the code minus the base of the range it lies in; codes in no range
// are top codes.
template <std::size_t N>
std::uint32_t SideOffset(const std::array<KindBase, N>& table, std::uint32_t code) {
    for (const KindBase& row : table) {
        if (code >= row.base && code <= row.base + kLastSideOffset)
            return code - row.base;
    }
    return 0;
}

// The code moved to the kind's base, keeping its side; unchanged for a kind without a row.
template <std::size_t N>
std::uint32_t MoveToKind(const std::array<KindBase, N>& table, std::uint32_t code, std::uint32_t kind) {
    const std::optional<std::uint32_t> base = BaseOfKind(table, kind);
    return base ? *base + SideOffset(table, code) : code;
}

}  // namespace

std::uint32_t PunchPositionCode(const ExclusiveContext& exclusive, std::uint32_t code) {
    if (code == 0 || !IsItemRecorded(exclusive.records, kPunchHoleSlot))
        return code;
    return MoveToKind(kPunchKindTable, code, RecordedValue(exclusive.records, kPunchHoleSlot));
}

std::uint32_t PunchKindOfPosition(const ExclusiveContext& exclusive, std::uint32_t code) {
    const std::uint32_t recordedKind = RecordedValue(exclusive.records, kPunchHoleSlot);
    const std::uint32_t top = code - SideOffset(kPunchKindTable, code);
    for (const KindBase& row : kPunchKindTable) {
        if (row.base != top)
            continue;
        // Both two-hole kinds punch at base 1; the recorded kind tells them apart.
        if (row.kind == HoleKind::JapanTwo || row.kind == HoleKind::UsTwo) {
            return recordedKind == HoleKind::UsTwo || recordedKind == HoleKind::UsThree ? HoleKind::UsTwo
                                                                                        : HoleKind::JapanTwo;
        }
        return row.kind;
    }
    return recordedKind;
}

std::uint32_t BindingPositionCode(const ExclusiveContext& exclusive, std::uint32_t code) {
    if (!IsItemRecorded(exclusive.records, kBookletSlot))
        return code;
    return MoveToKind(kBookletKindTable, code, RecordedValue(exclusive.records, kBookletSlot));
}

std::uint32_t PunchHoleValue(ExclusiveContext& exclusive, const CommandEntry& row, const CommandValue& entry,
                             CommandMode mode) {
    const PrinterContext& context = *exclusive.context;
    std::uint32_t kind = entry.itemValue;
    if (!EvaluateItemCondition(context, entry.condition)) {
        for (const CommandValue& other : row.values) {
            if (EvaluateItemCondition(context, other.condition)) {
                kind = other.itemValue;
                break;
            }
        }
    }
    if (IsItemRecorded(exclusive.records, Item::kdmPunchType)) {
        SetCommandValue(exclusive, kPunchHoleSlot, kind, mode);
        SetCommandValue(exclusive, Item::kdmPunchType,
                        PunchPositionCode(exclusive, RecordedValue(exclusive.records, Item::kdmPunchType)),
                        mode);
    }
    return kind;
}

std::uint32_t BookletValue(ExclusiveContext& exclusive, const CommandValue& entry, CommandMode mode) {
    const std::uint32_t kind = entry.itemValue;
    if (IsItemRecorded(exclusive.records, Item::kdmDuplexType)) {
        SetCommandValue(exclusive, kBookletSlot, kind, mode);
        SetCommandValue(exclusive, Item::kdmDuplexType,
                        BindingPositionCode(exclusive, RecordedValue(exclusive.records, Item::kdmDuplexType)),
                        mode);
    }
    return kind;
}

void SyncPunchPosition(ExclusiveContext& exclusive) {
    if (!IsItemRecorded(exclusive.records, kPunchHoleSlot))
        return;
    PrinterContext& context = *exclusive.context;
    const std::uint32_t position = GetItemValue(context, Item::kdmPunchType);
    if (PunchKindOfPosition(exclusive, position) == RecordedValue(exclusive.records, kPunchHoleSlot))
        return;
    SetItemValue(context, Item::kdmPunchType, PunchPositionCode(exclusive, position));
    SetItemValue(context, Item::kdmFuncSelectPunch, 0);
}

void SyncPunchKind(ExclusiveContext& exclusive) {
    if (!IsItemRecorded(exclusive.records, Item::kdmPunchType) ||
        !IsItemRecorded(exclusive.records, kPunchHoleSlot))
        return;
    RecordCommandValue(exclusive, kPunchHoleSlot,
                       PunchKindOfPosition(exclusive, RecordedValue(exclusive.records, Item::kdmPunchType)));
}

void SyncBookletKind(ExclusiveContext& exclusive) {
    if (!IsItemRecorded(exclusive.records, Item::kdmDuplexType) ||
        !IsItemRecorded(exclusive.records, kBookletSlot))
        return;
    const std::uint32_t binding = RecordedValue(exclusive.records, Item::kdmDuplexType);
    const std::uint32_t top = binding - SideOffset(kBookletKindTable, binding);
    for (const KindBase& row : kBookletKindTable) {
        if (row.base == top) {
            RecordCommandValue(exclusive, kBookletSlot, row.kind);
            return;
        }
    }
}

}  // namespace kelm
