#include "model/commands/command_conditions.h"

#include <array>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"

namespace kelm {
namespace {

// Each configuration option word and the DEVMODE word that mirrors it, bit for bit.
struct MirrorRange {
    ItemId firstOption;
    ItemId firstMirror;
};

constexpr ItemId kItemsPerOptionWord = 32;

constexpr std::array kMirrorRanges = {
    MirrorRange{Item::kdmSourceOptionTypeDuplex, Item::kdmInOptionSupportDuplex},
    MirrorRange{Item::kdmOutputOptionTypeSimple, Item::kdmOutOptionSupportSimple},
    MirrorRange{Item::kdmOutputOption2TypeFin3000NA2, Item::kdmOutOption2SupportFin3000NA2},
    MirrorRange{Item::kdmOutputOption3TypeFoldingUnit, Item::kdmOutOption3SupportFoldingUnit},
    MirrorRange{Item::kdmOutputOption4Type0, Item::kdmOutOption4Support0},
};

std::uint32_t StoredValue(const PrinterContext& context, ItemId item) {
    return static_cast<std::uint32_t>(GetItemValue(context, item));
}

}  // namespace

std::optional<ItemId> FindConfigurationMirror(ItemId item) {
    for (const MirrorRange& range : kMirrorRanges) {
        if (item >= range.firstOption && item - range.firstOption < kItemsPerOptionWord) {
            return static_cast<ItemId>(range.firstMirror + (item - range.firstOption));
        }
    }
    return std::nullopt;
}

bool EvaluateItemCondition(const PrinterContext& context, std::span<const ConditionTerm> chain) {
    return ChainHolds(
        chain, [&](ItemId item) -> std::optional<std::uint32_t> { return StoredValue(context, item); });
}

bool EvaluateOptionCondition(const PrinterContext& context, std::span<const ConditionTerm> chain) {
    return ChainHolds(chain, [&](ItemId item) -> std::optional<std::uint32_t> {
        const std::optional<ItemId> mirror = FindConfigurationMirror(item);
        if (!mirror) {
            return std::nullopt;
        }
        return StoredValue(context, *mirror);
    });
}

}  // namespace kelm
