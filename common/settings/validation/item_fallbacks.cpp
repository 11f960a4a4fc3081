#include "settings/validation/item_fallbacks.h"

#include <array>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/lists/item_lists.h"
#include "settings/validation/value_validation.h"

namespace kelm {
namespace {

constexpr FallbackRange kColorAdjustRange{-50, 50};
constexpr FallbackRange kGammaRange{1, 9};
constexpr std::int32_t kGammaMiddle = 5;
constexpr std::int32_t kMatchingModeDefault = 1;
constexpr std::int32_t kTelLineDefault = 1;
constexpr std::int32_t kIcmIntentDefault = 1;
constexpr std::int32_t kSkipCount = 2;
constexpr std::int32_t kPrintSpeed = 3;
constexpr std::int32_t kCopyProtectDensity = 3;
constexpr std::int32_t kCopyProtectFontPoint = 100;
// A one-bit item is set by its bit's mask within its field.
constexpr std::int32_t kCyanPlane = 0x01;
constexpr std::int32_t kMagentaPlane = 0x02;
constexpr std::int32_t kYellowPlane = 0x04;
constexpr std::int32_t kBlackPlane = 0x08;
constexpr std::int32_t kStoredPrintAction = 0x08;

struct FallbackSpan {
    ItemId first;
    ItemId last;
    FallbackFamily family;
    std::int32_t parameter = 0;
    FallbackRange range{};
};

using F = FallbackFamily;
constexpr FallbackSpan kFallbackSpans[] = {
    {Item::kdmMachineID, Item::kdmMachineID, F::ModelCode},
    {Item::kdmFuncSelectPoster, Item::kdmFuncSelectPoster, F::FixedValue},
    {Item::kdmFuncSelectBooklet, Item::kdmFuncSelectBooklet, F::FixedValue},
    {Item::kdmHFFuncSelect4, Item::kdmHFFuncSelect7, F::FixedValue},
    {Item::kdmColorMatching, Item::kdmColorMatching, F::BuiltInList},
    {Item::kdmICMType, Item::kdmICMType, F::BuiltInList},
    {Item::kdmICMIntent, Item::kdmICMIntent, F::BuiltInList, kIcmIntentDefault},
    {Item::kdmColorMatchingMode, Item::kdmColorMatchingMode, F::BuiltInList, kMatchingModeDefault},
    {Item::kdmColorMode, Item::kdmColorMode, F::BuiltInList},
    {Item::kdmAutoCorrectPhoto, Item::kdmAutoCorrectPhoto, F::BuiltInList},
    {Item::kdmSaturation, Item::kdmColorBalanceB, F::Range, 0, kColorAdjustRange},
    {Item::kdmPlaneUseCMYKCyan, Item::kdmPlaneUseCMYKCyan, F::FixedValue, kCyanPlane},
    {Item::kdmPlaneUseCMYKMagenta, Item::kdmPlaneUseCMYKMagenta, F::FixedValue, kMagentaPlane},
    {Item::kdmPlaneUseCMYKYellow, Item::kdmPlaneUseCMYKYellow, F::FixedValue, kYellowPlane},
    {Item::kdmPlaneUseCMYKBlack, Item::kdmPlaneUseCMYKBlack, F::FixedValue, kBlackPlane},
    {Item::kdmCosmeticLine, Item::kdmCosmeticLine, F::BuiltInList},
    {Item::kdmActionStoredPrn, Item::kdmActionStoredPrn, F::FixedValue, kStoredPrintAction},
    {Item::kdmRemotePrint, Item::kdmRemotePrint, F::BuiltInList},
    {Item::kdmAddressType, Item::kdmAddressType, F::BuiltInList},
    {Item::kdmTelNo, Item::kdmTelNo, F::Keep},
    {Item::kdmTelLine, Item::kdmTelLine, F::BuiltInList, kTelLineDefault},
    {Item::kdmKELMVer, Item::kdmKELMVer, F::ModelVersion},
    {Item::kdmPassMode, Item::kdmPassMode, F::BuiltInList},
    {Item::kdmGammaC, Item::kdmGammaK, F::Range, kGammaMiddle, kGammaRange},
    {Item::kdmSkipCount, Item::kdmSkipCount, F::FixedValue, kSkipCount},
    {Item::kdmPrintSpeed, Item::kdmPrintSpeed, F::FixedValue, kPrintSpeed},
    {Item::kdmCopyProtectColor, Item::kdmCopyProtectColor, F::FixedValue},
    {Item::kdmCopyProtectDensity, Item::kdmCopyProtectDensity, F::FixedValue, kCopyProtectDensity},
    {Item::kdmCopyProtectFuncSelectSwitchPattern, Item::kdmCopyProtectFuncSelectReverse, F::FixedValue},
    {Item::kdmCopyProtectTileMask, Item::kdmCopyProtectPosi, F::FixedValue},
    {Item::kdmCopyProtectFontStyle, Item::kdmCopyProtectFontStyle, F::FixedValue},
    {Item::kdmCopyProtectFontPoint, Item::kdmCopyProtectFontPoint, F::FixedValue, kCopyProtectFontPoint},
    {Item::kdmCopyProtectAngle, Item::kdmCopyProtectLinePitch, F::FixedValue},
    {Item::kdmFunc2SelectJobComplete, Item::kdmFunc2SelectJobErr, F::FixedValue},
    {Item::kdmSupportFunc2SelectJobComplete, Item::kdmSupportFunc2SelectJobErr, F::FixedValue},
};

constexpr std::array<ItemFallbackRow, kFallbackRowCount> BuildFallbackTable() {
    std::array<ItemFallbackRow, kFallbackRowCount> rows{};
    for (std::size_t index = 0; index < rows.size(); ++index)
        rows[index].item = static_cast<ItemId>(kFirstFallbackItem + index);
    for (const FallbackSpan& span : kFallbackSpans) {
        for (ItemId item = span.first; item <= span.last; ++item)
            rows[item - kFirstFallbackItem] = {item, span.family, span.parameter, span.range};
    }
    return rows;
}

constexpr std::array<ItemFallbackRow, kFallbackRowCount> kItemFallbackTable = BuildFallbackTable();

bool Write(PrinterContext& context, const ItemRow* row, std::uint32_t value) {
    SetRowValue(context, row, value);
    return false;
}

// The families that a take-in lets keep an acceptable value.
bool KeepsOnTakeIn(const PrinterContext& context, const ItemFallbackRow& fallback, std::uint32_t value) {
    const auto number = static_cast<std::int32_t>(value);
    switch (fallback.family) {
        case F::ModelCode:
            return value == context.model.modelCode;
        case F::BuiltInList:
            return IsBuiltInValue(fallback.item, number);
        case F::Range:
            return number >= fallback.range.minimum && number <= fallback.range.maximum;
        default:
            return false;
    }
}

}  // namespace

std::span<const ItemFallbackRow> GetItemFallbackTable() { return kItemFallbackTable; }

const ItemFallbackRow* FindItemFallback(ItemId item) {
    if (item < kFirstFallbackItem || item > kLastFallbackItem)
        return nullptr;
    return &kItemFallbackTable[item - kFirstFallbackItem];
}

bool RunItemFallback(PrinterContext& context, const ItemRow* row, const ItemFallbackRow& fallback,
                     std::uint32_t value, FallbackMode mode) {
    switch (fallback.family) {
        case F::None:
            return false;
        case F::Keep:
            return true;
        case F::FixedValue:
            return Write(context, row, static_cast<std::uint32_t>(fallback.parameter));
        case F::ModelVersion:
            return Write(context, row, context.model.defaultKelmVersion);
        case F::ModelCode:
            if (mode == FallbackMode::TakeIn && KeepsOnTakeIn(context, fallback, value))
                return true;
            return Write(context, row, context.model.modelCode);
        case F::BuiltInList:
        case F::Range:
            if (mode == FallbackMode::TakeIn && KeepsOnTakeIn(context, fallback, value))
                return true;
            return Write(context, row, static_cast<std::uint32_t>(fallback.parameter));
    }
    return false;
}

void ApplyItemFallbacks(PrinterContext& context, FallbackMode mode) {
    for (const ItemFallbackRow& fallback : kItemFallbackTable) {
        const ItemRow* row = FindItemRow(context, fallback.item);
        const std::uint32_t value = GetRowValue(context, row);
        if (ValidateItemValue(context, fallback.item, value) == ValidationResult::NotDescribed &&
            fallback.family != FallbackFamily::None)
            RunItemFallback(context, row, fallback, value, mode);
    }
}

}  // namespace kelm
