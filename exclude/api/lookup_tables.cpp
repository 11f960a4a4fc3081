/*
 * Holds the interface's fixed tables and the searches over them. Each search walks its table from
 * the front and returns the first match. The pointers and the span handed out refer to constant
 * static data, so they stay valid and need no release. ResolveAdjustItem alone depends on the
 * current settings: it reads the adjust mode and object, then uses the per-object table to swap a
 * general adjustment item for the text, graphics or image one.
 */
#include "api/lookup_tables.h"

#include <algorithm>
#include <array>

#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "model/items/item_access.h"

namespace kelm {
namespace {

using namespace Item;

// Status identifiers whose feature has an on/off item. Only the cover and mark statuses pass
// items over by their switch.
constexpr std::array<StatusSwitch, 13> kStatusSwitchItems{{
    {11, kdmFuncSelectScale, 0},
    {12, kdmFuncSelectCover, SwitchFlag::SkipWhileSwitchRuledOut | SwitchFlag::SkipKindWhileOff},
    {13, kdmFuncSelectMark, SwitchFlag::SkipKindWhileOff},
    {14, kdmFuncSelectNup, 0},
    {15, kdmFuncSelectDuplex, 0},
    {17, kdmFuncSelectWaterMark, 0},
    {18, kdmFuncSelectMargin, 0},
    {19, kdmFuncSelectSort, 0},
    {20, kdmFuncSelectStaple, 0},
    {21, kdmFuncSelectPunch, 0},
    {262, kdmUseUserMacro, 0},
    {264, kdmFuncSelectTonerSave, 0},
    {51, kdmFuncSelectFold, 0},
}};

// The dialog controls (dialog, control id) whose option the interface takes for an item.
constexpr std::array<ControlLink, 10> kControlLinks{{
    {dmDefaultSource, Dialog::KLX_IDD_BASIC, 2007},
    {kdmMediaType, Dialog::KLX_IDD_BASIC, 2064},
    {kdmOutputTrayID, Dialog::KLX_IDD_BASIC, 2066},
    {dmPaperSize, Dialog::KLX_IDD_BASIC, 2017},
    {kdmOutPaperSize, Dialog::KLX_IDD_BASIC, 2053},
    {kdmPrnMethod, Dialog::KLX_IDD_BASIC, 2041},
    {kdmFuncSelectCover, Dialog::KLX_IDD_CVRMARK, 2071},
    {kdmFuncSelectMark, Dialog::KLX_IDD_CVRMARK, 2073},
    {kdmAdjustMode, Dialog::KLX_IDD_DIALOG_USER_BALANCE, 2633},
    {kdmAdjustObject, Dialog::KLX_IDD_DIALOG_USER_BALANCE, 2635},
}};

// Each row is index, red, green, blue, so {4, 0, 255, 255} is cyan. The index is searched for, not
// used as a position.
constexpr std::array<WatermarkColor, 7> kWatermarkColors{{
    {0, 0, 0, 0},
    {1, 255, 0, 0},
    {2, 0, 255, 0},
    {3, 0, 0, 255},
    {4, 0, 255, 255},
    {5, 255, 0, 255},
    {6, 255, 255, 0},
}};

// These are kind values, not positions: 128 follows 3, so a place in the list cannot stand in for
// the kind.
constexpr std::array<std::uint32_t, 4> kWatermarkKinds{1, 2, 3, 128};

// The colour adjustments kept per object (text, graphics, image), with the control of each.
// An item's first row is the one used; the later rows name the same items on other controls.
constexpr std::array<ObjectVariant, 17> kObjectVariants{{
    {kdmDitherType,
     {wdmDitherTypeText, wdmDitherTypeLine, wdmDitherTypeImage},
     Dialog::KLX_IDD_DIALOG_USER_PQC,
     2256},
    {kdmColorMatchingMode,
     {wdmColorMatchingText, wdmColorMatchingLine, wdmColorMatchingImage},
     Dialog::KLX_IDD_DIALOG_USER_PQC,
     2260},
    {kdmColorMode,
     {wdmColorModeText, wdmColorModeLine, wdmColorModeImage},
     Dialog::KLX_IDD_DIALOG_USER_PQC,
     2574},
    {kdmICMIntent,
     {wdmICMIntentText, wdmICMIntentLine, wdmICMIntentImage},
     Dialog::KLX_IDD_DIALOG_USER_PQC,
     2820},
    {kdmQualityFuncColorRevision,
     {wdmQualityFuncTextColorRevision, wdmQualityFuncLineColorRevision, wdmQualityFuncImageColorRevision},
     Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2264},
    {kdmBrightness,
     {wdmBrightnessText, wdmBrightnessLine, wdmBrightnessImage},
     Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2267},
    {kdmContrast,
     {wdmContrastText, wdmContrastLine, wdmContrastImage},
     Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2270},
    {kdmSaturation,
     {wdmSaturationText, wdmSaturationLine, wdmSaturationImage},
     Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2273},
    {kdmColorBalanceR,
     {wdmColorBalanceRText, wdmColorBalanceRLine, wdmColorBalanceRImage},
     Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2275},
    {kdmColorBalanceG,
     {wdmColorBalanceGText, wdmColorBalanceGLine, wdmColorBalanceGImage},
     Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2277},
    {kdmColorBalanceB,
     {wdmColorBalanceBText, wdmColorBalanceBLine, wdmColorBalanceBImage},
     Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2263},
    {kdmBrightness,
     {wdmBrightnessText, wdmBrightnessLine, wdmBrightnessImage},
     Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2266},
    {kdmContrast,
     {wdmContrastText, wdmContrastLine, wdmContrastImage},
     Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2269},
    {kdmSaturation,
     {wdmSaturationText, wdmSaturationLine, wdmSaturationImage},
     Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2272},
    {kdmColorBalanceR,
     {wdmColorBalanceRText, wdmColorBalanceRLine, wdmColorBalanceRImage},
     Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2274},
    {kdmColorBalanceG,
     {wdmColorBalanceGText, wdmColorBalanceGLine, wdmColorBalanceGImage},
     Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2276},
    {kdmColorBalanceB,
     {wdmColorBalanceBText, wdmColorBalanceBLine, wdmColorBalanceBImage},
     Dialog::KLX_IDD_DIALOG_USER_BALANCE,
     2249},
}};

// kdmAdjustMode: 1 adjusts each object on its own.
constexpr std::uint32_t kAdjustPerObject = 1;

}  // namespace

// Id 13 gives kdmFuncSelectMark and a row with SkipKindWhileOff; id 16 has no row, so the result
// is 0 and the row pointer null.
ItemId FindStatusSwitchItem(std::uint32_t id, const StatusSwitch** row) {
    // A linear search, because the table is not sorted by id: 51 stands after 264. A binary search
    // would need the rows reordered first.
    const auto found = std::find_if(kStatusSwitchItems.begin(), kStatusSwitchItems.end(),
                                    [&](const StatusSwitch& entry) { return entry.id == id; });
    const StatusSwitch* match = found == kStatusSwitchItems.end() ? nullptr : &*found;
    // Written on failure too, so a caller's old pointer never survives the call.
    if (row != nullptr)
        *row = match;
    return match != nullptr ? match->item : 0;
}

// Null is the normal answer for most items and means that no dialog control stands for the item.
// FindLinkedOptionNode then falls back to the item's own option.
const ControlLink* FindControlLink(ItemId item) {
    for (const ControlLink& link : kControlLinks) {
        if (link.item == item)
            return &link;
    }
    return nullptr;
}

const WatermarkColor* FindWatermarkColor(std::uint32_t index) {
    for (const WatermarkColor& color : kWatermarkColors) {
        // Only the low byte of the index takes part: 2 finds green, and so does 258, while 7 finds
        // nothing.
        if (color.index == static_cast<std::uint8_t>(index))
            return &color;
    }
    return nullptr;
}

std::span<const std::uint32_t> WatermarkKindList() { return kWatermarkKinds; }

// Takes the object as a plain number, so stored settings can be passed without a check. The
// context is not used.
ItemId FindObjectVariantItem(const PrinterContext&, ItemId item, std::uint32_t object) {
    // Guards the array access below. The objects 0, 1 and 2 have variants; from 3 on the item
    // comes back unchanged.
    if (object >= std::size(ObjectVariant{}.variants))
        return item;
    for (const ObjectVariant& row : kObjectVariants) {
        // Object 1, graphics, selects the items with Line in their names: kdmBrightness becomes
        // wdmBrightnessLine. Repeated rows of an item list the same variants and differ only in
        // the control, so their order does not affect this result. Keep them equal when editing.
        if (row.item == item)
            return row.variants[object];
    }
    return item;
}

// With mode 1 and object 2, kdmContrast becomes wdmContrastImage; with another mode it stays
// kdmContrast. Items without a table row, such as dmPaperSize, come back unchanged in either case,
// so callers can pass any item.
ItemId ResolveAdjustItem(const PrinterContext& context, ItemId item) {
    if (GetItemValue(context, kdmAdjustMode) != kAdjustPerObject)
        return item;
    return FindObjectVariantItem(context, item, GetItemValue(context, kdmAdjustObject));
}

}  // namespace kelm
