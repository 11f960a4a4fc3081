#include "settings/validation/value_validation.h"

#include <array>
#include <variant>

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/options/option_access.h"
#include "model/rules/rule_queries.h"

namespace kelm {
namespace {

// kdmNUPType layouts that ClassifyNupValue sorts into kinds.
constexpr std::uint32_t kTwoInOnePortrait = 1;
constexpr std::uint32_t kTwoInOneSecond = 2;
constexpr std::uint32_t kTwoInOneLandscape = 3;
constexpr std::array<std::uint32_t, 4> kFourInOneLayouts{33, 34, 37, 38};
constexpr std::array<std::uint32_t, 4> kNineInOneLayouts{65, 66, 69, 70};
constexpr std::array<std::uint32_t, 4> kSixteenInOneLayouts{97, 98, 101, 102};
constexpr std::uint32_t kFirstPosterLayout = 0x8001;
constexpr std::uint32_t kLastPosterLayout = 0x8003;

constexpr std::uint32_t kPortrait = 1;  // dmOrientation DMORIENT_PORTRAIT

// kdmPresetNo: 119-134 are older spellings of presets 0-15 and 118 of "no preset" (255); any
// other number above the last preset that is not "no preset" is refused.
constexpr std::int32_t kFirstPresetAlias = 119;
constexpr std::int32_t kLastPresetAlias = 134;
constexpr std::int32_t kNoPresetAlias = 118;
constexpr std::int32_t kNoPreset = 255;
constexpr std::uint32_t kLastPreset = 127;
constexpr std::uint32_t kLowByte = 0xff;

// Items whose hidden values are refused only while their switch item is on; they are never
// refused as disabled.
struct GuardedItem {
    ItemId item;
    ItemId switchItem;
};
constexpr std::array<GuardedItem, 4> kGuardedItems{{
    {Item::kdmDuplexType, Item::kdmFuncSelectDuplex},
    {Item::kdmStapleType, Item::kdmFuncSelectStaple},
    {Item::kdmPunchType, Item::kdmFuncSelectPunch},
    {Item::kdmFoldType, Item::kdmFuncSelectFold},
}};

template <std::size_t N>
bool Holds(const std::array<std::uint32_t, N>& values, std::uint32_t value) {
    for (std::uint32_t candidate : values) {
        if (candidate == value)
            return true;
    }
    return false;
}

const NumericValue* NumericRecordOf(const PrinterContext& context, const OptionNode& node) {
    if (context.options == nullptr || node.values < 0 ||
        static_cast<std::size_t>(node.values) >= context.options->values.size())
        return nullptr;
    return std::get_if<NumericValue>(&context.options->values[node.values]);
}

// A switch item counts as on when its option is shown and enabled and its value is nonzero.
bool IsSwitchOn(PrinterContext& context, ItemId switchItem) {
    const OptionNode* node = FindOptionNode(context, switchItem);
    return node != nullptr && !IsValueHidden(context, node, 0) && !IsValueDisabled(context, node, 0) &&
           GetItemValue(context, switchItem) != 0;
}

const GuardedItem* FindGuardedItem(ItemId item) {
    for (const GuardedItem& guarded : kGuardedItems) {
        if (guarded.item == item)
            return &guarded;
    }
    return nullptr;
}

bool IsKindOfLayout(std::uint32_t kind) {
    switch (static_cast<NupKind>(kind)) {
        case NupKind::TwoInOne:
        case NupKind::FourInOne:
        case NupKind::NineInOne:
        case NupKind::SixteenInOne:
        case NupKind::Poster:
            return true;
        default:
            return false;
    }
}

void SetTwoInOneLayout(PrinterContext& context) {
    const bool portrait = GetItemValue(context, Item::dmOrientation) == kPortrait;
    SetItemValue(context, Item::kdmNUPType, portrait ? kTwoInOnePortrait : kTwoInOneLandscape);
}

// Makes kdmNUPPOSTKind agree with the layout being checked; a kind without a layout is left.
void RepairNupKind(PrinterContext& context, const OptionNode* node, std::uint32_t layout,
                   std::uint32_t valueId) {
    const std::uint32_t kind = GetItemValue(context, Item::kdmNUPPOSTKind);
    const auto layoutKind = static_cast<std::uint32_t>(ClassifyNupValue(layout));
    if (IsKindOfLayout(kind) && layoutKind != kind) {
        SetItemValue(context, Item::kdmNUPPOSTKind, layoutKind);
        if (layoutKind == static_cast<std::uint32_t>(NupKind::TwoInOne))
            SetTwoInOneLayout(context);
    } else if (kind == static_cast<std::uint32_t>(NupKind::TwoInOne) && layoutKind == kind &&
               IsValueHidden(context, node, valueId)) {
        SetTwoInOneLayout(context);
    }
}

// The value's checks that need no rule: its type, the row's value map and the option's list.
// Gives the answer when these decide it, else the value id to try against the rules.
struct ListCheck {
    bool decided;
    ValueCheck answer;
    std::uint32_t valueId;
};

ListCheck CheckAgainstList(const PrinterContext& context, const ItemRow* row, std::uint32_t value,
                           const OptionNode* node) {
    const std::uint16_t type = node != nullptr ? node->type & ~UiType::FlagMask : 0;
    const auto decided = [](bool offered) {
        return ListCheck{true, offered ? ValueCheck::Offered : ValueCheck::NotOffered, 0};
    };
    switch (type) {
        case 0:
            return decided(true);
        case UiType::Boolean:
            return decided(IsBooleanValue(value));
        case UiType::Numeric: {
            const NumericValue* range = NumericRecordOf(context, *node);
            return decided(range != nullptr && IsInNumericRange(*range, static_cast<std::int32_t>(value)));
        }
        case UiType::PickOne:
        case UiType::PickMany:
        case UiType::PickPage:
        case UiType::PickSlot:
            break;
        default:
            return decided(true);
    }
    const bool mapped = row != nullptr && row->map != nullptr;
    std::uint32_t valueId = value;
    if (mapped) {
        valueId = MapValueToValueId(context, row, value);
        if (valueId == value && !IsValueMapped(context, row, value))
            return decided(false);
    }
    const std::span<const ListValue> values = GetListValues(context, *node);
    if (values.empty())
        return decided(mapped && valueId != 0);
    if (!IsValueInList(values, valueId))
        return decided(false);
    return {false, ValueCheck::Offered, valueId};
}

void RepairPresetNumber(PrinterContext& context, const ItemRow* row, std::uint32_t value) {
    auto number = static_cast<std::int32_t>(value);
    if (number >= kFirstPresetAlias && number <= kLastPresetAlias)
        number -= kFirstPresetAlias;
    else if (number == kNoPresetAlias)
        number = kNoPreset;
    const auto unsignedNumber = static_cast<std::uint32_t>(number);
    if (unsignedNumber > kLastPreset && (unsignedNumber & kLowByte) != kLowByte)
        SetRowValueId(context, row, 0);
}

void RepairItemValue(PrinterContext& context, const ItemRow* row, ItemId item, std::uint32_t value) {
    if (item == Item::kdmPresetNo)
        RepairPresetNumber(context, row, value);
    else if (context.work.takeInFlags & TakeInFlag::SharedSettings)
        ClampOrResetItemValue(context, row, item, value);
    else
        ResetItemToDefault(context, row);
}

bool IsDescribed(const ItemRow* row) { return row != nullptr && row->symbol != 0; }

// The user quality macro and the colour mode that the libraries without a sheet keep whatever the
// description offers.
constexpr std::uint32_t kQualityMacroValue = 160;
constexpr std::uint32_t kColorModeQualityValue = 255;

bool IsQualityMacroValue(ItemId item, std::uint32_t value) {
    return (item == Item::kdmUserPrintMacro && value == kQualityMacroValue) ||
           (item == Item::kdmColorMode && value == kColorModeQualityValue);
}

ValueCheck CheckAgainstOptionAndRules(PrinterContext& context, const ItemRow* row, ItemId item,
                                      std::uint32_t value, const OptionNode* node) {
    const ListCheck list = CheckAgainstList(context, row, value, node);
    if (list.decided)
        return list.answer;
    if (item == Item::kdmNUPType) {
        if (IsSwitchOn(context, Item::kdmFuncSelectNup))
            RepairNupKind(context, node, value, list.valueId);
        return ValueCheck::Offered;
    }
    if (const GuardedItem* guarded = FindGuardedItem(item)) {
        const bool refused =
            IsSwitchOn(context, guarded->switchItem) && IsValueHidden(context, node, list.valueId);
        return refused ? ValueCheck::Hidden : ValueCheck::Offered;
    }
    if (IsValueHidden(context, node, list.valueId))
        return ValueCheck::Hidden;
    if (IsValueDisabled(context, node, list.valueId))
        return ValueCheck::Disabled;
    return ValueCheck::Offered;
}

}  // namespace

NupKind ClassifyNupValue(std::uint32_t nupType, std::uint32_t* pages) {
    if (pages != nullptr)
        *pages = nupType == kTwoInOneLandscape ? 2 : 1;
    if (nupType == kTwoInOnePortrait || nupType == kTwoInOneSecond || nupType == kTwoInOneLandscape)
        return NupKind::TwoInOne;
    if (Holds(kFourInOneLayouts, nupType))
        return NupKind::FourInOne;
    if (Holds(kNineInOneLayouts, nupType))
        return NupKind::NineInOne;
    if (Holds(kSixteenInOneLayouts, nupType))
        return NupKind::SixteenInOne;
    if (nupType >= kFirstPosterLayout && nupType <= kLastPosterLayout)
        return NupKind::Poster;
    return NupKind::None;
}

bool IsValueInList(std::span<const ListValue> values, std::uint32_t valueId) {
    for (const ListValue& entry : values) {
        if (entry.valueId == static_cast<std::uint16_t>(valueId))
            return true;
    }
    return false;
}

bool IsBooleanValue(std::uint32_t value) { return value == 0 || value == 1; }

bool IsInNumericRange(const NumericValue& range, std::int32_t value) {
    return range.minimum <= value && value <= range.maximum;
}

ValueCheck CheckItemValue(PrinterContext& context, const ItemRow* row, ItemId item, std::uint32_t value,
                          const OptionNode* node) {
    const ValueCheck check = CheckAgainstOptionAndRules(context, row, item, value, node);
    if (GetLibraryTraits().offersQualityMacroValues && IsQualityMacroValue(item, value))
        return ValueCheck::Offered;
    return check;
}

bool IsValueOffered(PrinterContext& context, const ItemRow* row, ItemId item, std::uint32_t value) {
    const OptionNode* node = FindOptionNode(context, item);
    const ListCheck list = CheckAgainstList(context, row, value, node);
    if (list.decided)
        return list.answer == ValueCheck::Offered;
    return !IsValueHidden(context, node, list.valueId);
}

void ResetItemToDefault(PrinterContext& context, const ItemRow* row) {
    if (row != nullptr)
        SetRowValueId(context, row, GetOptionDefault(context, row->id));
}

void ClampOrResetItemValue(PrinterContext& context, const ItemRow* row, ItemId item, std::uint32_t value) {
    const bool zoom = item == Item::kdmScaleH || item == Item::kdmScaleV;
    if (zoom && GetOptionType(context, item) == UiType::Numeric) {
        const ValueData* values = GetOptionValues(context, item);
        if (const NumericValue* range = values ? std::get_if<NumericValue>(values) : nullptr) {
            const auto number = static_cast<std::int32_t>(value);
            if (number < range->minimum) {
                SetRowValueId(context, row, static_cast<std::uint32_t>(range->minimum));
                return;
            }
            if (number > range->maximum) {
                SetRowValueId(context, row, static_cast<std::uint32_t>(range->maximum));
                return;
            }
        }
    }
    ResetItemToDefault(context, row);
}

ValidationResult ValidateItemValue(PrinterContext& context, ItemId item, std::uint32_t value) {
    const ItemRow* row = FindItemRow(context, item);
    if (!IsDescribed(row))
        return ValidationResult::NotDescribed;
    const OptionNode* node = FindOptionNode(context, item);
    if (node == nullptr)
        return ValidationResult::NoOption;
    const ValueCheck check = CheckItemValue(context, row, item, value, node);
    if (check == ValueCheck::NotOffered || check == ValueCheck::Hidden)
        RepairItemValue(context, row, item, value);
    return ValidationResult::Accepted;
}

ValidationResult CheckItemValueOffered(PrinterContext& context, ItemId item, std::uint32_t value) {
    const ItemRow* row = FindItemRow(context, item);
    if (!IsDescribed(row))
        return ValidationResult::NotDescribed;
    const OptionNode* node = FindOptionNode(context, item);
    if (node == nullptr || node->type == UiType::TypeUnknown)
        return ValidationResult::NoOption;
    return IsValueOffered(context, row, item, value) ? ValidationResult::Accepted
                                                     : ValidationResult::NotOffered;
}

ValidationResult ValidateMappedItemValue(PrinterContext& context, ItemId item, std::uint32_t value) {
    const ValidationResult offered = CheckItemValueOffered(context, item, value);
    if (offered != ValidationResult::NotOffered)
        return offered;
    const ItemRow* row = FindItemRow(context, item);
    const OptionNode* node = FindOptionNode(context, item);
    if (row->map != nullptr && (node->type & UiType::ListMask) != 0)
        return IsValueMapped(context, row, value) ? ValidationResult::Accepted : ValidationResult::NotOffered;
    RepairItemValue(context, row, item, value);
    return ValidationResult::Accepted;
}

}  // namespace kelm
