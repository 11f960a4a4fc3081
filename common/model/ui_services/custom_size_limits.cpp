/*
 * Holds a constant table of custom paper size limits, one row for each tray and orientation, and
 * answers two questions from it and the context. GetEditedFreeSizeTray turns the page on screen
 * into a tray and orientation. FindFreeSizeLimits takes such a pair, searches the table for its
 * row and picks the column that fits the display unit. Both return nothing when there is no
 * answer, so callers must test the result.
 */
#include "model/ui_services/custom_size_limits.h"

#include <array>

#include "kelm/model_ids.h"
#include "model/items/display_units.h"
#include "model/items/item_access.h"

namespace kelm {
namespace {

// The trays that take custom sizes, as dmDefaultSource codes.
constexpr std::uint16_t kTray2 = 3;
// The codes do not follow the tray names: 3 is tray 2 and 2 is tray 3.
constexpr std::uint16_t kTray3 = 2;
constexpr std::uint16_t kTray7 = 263;

constexpr std::uint32_t kPaperFreeSizeInput = 1;  // wdmInputFreeSizeType: the document's paper size

constexpr std::uint16_t kPortrait = 1;
constexpr std::uint16_t kLandscape = 2;

// Lengths in 1/1200 inch; the short side may reach a little further while sizes are shown in
// inches.
constexpr std::uint32_t kMinimum = 6600;
constexpr std::uint32_t kShortSideMaximumMetric = 14408;
// 14412 is 12.01 inches; 14408 is about 304.97 mm, just under 305.
constexpr std::uint32_t kShortSideMaximumInch = 14412;
constexpr std::uint32_t kLongSideMaximum = 21636;

// The values follow the field order of CustomSizeLimits, maximum before minimum. In landscape the
// length also stops at the short-side maximum, so 21636 applies to the portrait length alone.
constexpr CustomSizeLimitRow LandscapeRow(std::uint16_t tray) {
    return {kCustomSizeLimitKind,
            tray,
            kLandscape,
            0,
            {kShortSideMaximumMetric, kMinimum, kShortSideMaximumMetric, kMinimum},
            {kShortSideMaximumInch, kMinimum, kShortSideMaximumInch, kMinimum}};
}

constexpr CustomSizeLimitRow PortraitRow(std::uint16_t tray) {
    return {kCustomSizeLimitKind,
            tray,
            kPortrait,
            0,
            {kLongSideMaximum, kMinimum, kShortSideMaximumMetric, kMinimum},
            {kLongSideMaximum, kMinimum, kShortSideMaximumInch, kMinimum}};
}

constexpr std::array kCustomSizeLimits{
    LandscapeRow(kTray2), PortraitRow(kTray2),  LandscapeRow(kTray3),
    PortraitRow(kTray3),  LandscapeRow(kTray7), PortraitRow(kTray7),
};

FreeSizeTray ReadTray(const PrinterContext& context, ItemId tray, ItemId orientation) {
    return {static_cast<std::uint16_t>(GetItemValue(context, tray)),
            static_cast<std::uint16_t>(GetItemValue(context, orientation))};
}

}  // namespace

std::span<const CustomSizeLimitRow> GetCustomSizeLimitTable() { return kCustomSizeLimits; }

std::optional<ExtentLimits> FindFreeSizeLimits(const PrinterContext& context, std::uint16_t tray,
                                               std::uint16_t orientation, bool length) {
    for (const CustomSizeLimitRow& row : GetCustomSizeLimitTable()) {
        if (row.tray != tray || row.orientation != orientation)
            continue;
        const CustomSizeLimits& limits = IsMetricUnit(context) ? row.millimetres : row.inches;
        // ExtentLimits is filled minimum first, the reverse of the row. Tray code 3 in portrait,
        // shown in inches, gives 6600 to 21636 for the length and 6600 to 14412 for the width.
        return length ? ExtentLimits{limits.lengthMinimum, limits.lengthMaximum}
                      : ExtentLimits{limits.widthMinimum, limits.widthMaximum};
    }
    return std::nullopt;
}

std::optional<FreeSizeTray> GetEditedFreeSizeTray(const PrinterContext& context) {
    if (context.currentPage == Dialog::KLX_IDD_DIALOG_FREESIZE)
        return ReadTray(context, Item::wdmFreeSizeTray, Item::wdmFreeSizeOrient);
    if (context.currentPage != Dialog::KLX_IDD_DIALOG_FREESIZE_INPUT)
        return std::nullopt;
    // Any value other than 1 selects the print size.
    if (GetItemValue(context, Item::wdmInputFreeSizeType) == kPaperFreeSizeInput)
        return ReadTray(context, Item::kdmPaperFreeSizeTray, Item::kdmPaperFreeSizeOrient);
    return ReadTray(context, Item::kdmPrintFreeSizeTray, Item::kdmPrintFreeSizeOrient);
}

}  // namespace kelm
