#include "model/lists/reported_options.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/items/item_access.h"

namespace kelm {
namespace {

constexpr std::uint32_t kInstalled = 1;
constexpr std::uint32_t kNotInstalled = 0;

constexpr std::uint32_t kPunchVariantCodes[] = {132, 133, 134, 142, 137, 138, 12};

// The punch codes that name a variant of the two generic finishers, by variant index.
constexpr std::array<std::uint32_t, 4> kFamilyPunchCodes = {0, 132, 133, 134};
constexpr std::size_t kNoPunchVariant = 0;

// A generic finisher option and its variants (no punch, then those of kFamilyPunchCodes); the
// rival variants are the other finisher's, which an installed variant excludes.
struct PunchFamily {
    ItemId generic;
    std::array<ItemId, 4> variants;
    std::array<ItemId, 4> rivalVariants;
};

constexpr std::array<ItemId, 4> kFinMfVariants = {
    Item::kdmOutputOption2TypeFIN1NoPunch, Item::kdmOutputOption2TypeFIN1NA, Item::kdmOutputOption2TypeFIN1EU,
    Item::kdmOutputOption2TypeFIN1NE};
constexpr std::array<ItemId, 4> kFin100Variants = {
    Item::kdmOutputOption2TypeFIN3NoPunch, Item::kdmOutputOption2TypeFIN3NA, Item::kdmOutputOption2TypeFIN3EU,
    Item::kdmOutputOption2TypeFIN3NE};

// In this order: the second family's variant wins when both generic options are reported.
constexpr PunchFamily kPunchFamilies[] = {
    {Item::kdmOutputOption2TypeFinMF, kFinMfVariants, kFin100Variants},
    {Item::kdmOutputOption2TypeFin100, kFin100Variants, kFinMfVariants},
};

struct OneStepUnits {
    std::uint32_t code;
    std::uint32_t units;
};

constexpr OneStepUnits kOneStepUnitCodes[] = {{105, 1}, {30, 1}, {106, 2}};

void ApplyPunchVariant(PrinterContext& context, const PunchFamily& family, std::size_t variant) {
    SetItemValue(context, family.variants[variant], kInstalled);
    SetItemValue(context, family.rivalVariants[variant], kNotInstalled);
    if (variant != kNoPunchVariant) {
        SetItemValue(context, family.variants[kNoPunchVariant], kNotInstalled);
    }
}

}  // namespace

bool IsPunchVariantCode(std::uint32_t code) {
    return std::ranges::find(kPunchVariantCodes, code) != std::end(kPunchVariantCodes);
}

void ResolveFinisherPunchVariant(PrinterContext& context, std::uint32_t punchCode) {
    const auto* code = std::ranges::find(kFamilyPunchCodes, punchCode);
    for (const PunchFamily& family : kPunchFamilies) {
        if (GetItemValue(context, family.generic) != 0 && code != kFamilyPunchCodes.end()) {
            ApplyPunchVariant(context, family, static_cast<std::size_t>(code - kFamilyPunchCodes.begin()));
        }
        SetItemValue(context, family.generic, kNotInstalled);
    }
}

void SetOneStepUnitCount(PrinterContext& context, ItemId optionItem, std::uint32_t code,
                         std::uint32_t& state) {
    if (optionItem != Item::kdmSourceOptionType1Step) {
        return;
    }
    for (const OneStepUnits& entry : kOneStepUnitCodes) {
        if (entry.code == code && state < entry.units) {
            SetItemValue(context, Item::kdm1StepOptionNum, entry.units);
            state = entry.units;
            return;
        }
    }
}

void SetTrayItemValue(PrinterContext& context, std::uint16_t /*trayId*/, ItemId item, std::uint32_t value) {
    SetItemValue(context, item, value);
}

}  // namespace kelm
