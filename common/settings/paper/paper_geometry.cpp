#include "settings/paper/paper_geometry.h"

#include <windows.h>

#include <utility>

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/devmode/public_fields.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/display_units.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "settings/paper/custom_size_table.h"
#include "settings/paper/option_actions.h"
#include "settings/paper/resolution_coupling.h"

namespace kelm {
namespace {

// The six items of a paper's dot geometry.
struct GeometryItems {
    ItemId length;
    ItemId width;
    ItemId printableLength;
    ItemId printableWidth;
    ItemId xOffset;
    ItemId yOffset;
};

constexpr GeometryItems kSrcItems = {Item::kdmSrcPaperLengthDot,    Item::kdmSrcPaperWidthDot,
                                     Item::kdmSrcPaperPrnLengthDot, Item::kdmSrcPaperPrnWidthDot,
                                     Item::kdmSrcXOffset,           Item::kdmSrcYOffset};
constexpr GeometryItems kDstItems = {Item::kdmDstPaperLengthDot,    Item::kdmDstPaperWidthDot,
                                     Item::kdmDstPaperPrnLengthDot, Item::kdmDstPaperPrnWidthDot,
                                     Item::kdmDstXOffset,           Item::kdmDstYOffset};

// A printable extent; margins wider than the paper leave none rather than wrapping.
std::uint32_t PrintableExtent(std::int64_t extent) {
    return extent > 0 ? static_cast<std::uint32_t>(extent) : 0;
}

// A size in dots with the record's margins taken equally from both sides.
void WriteCustomGeometry(PrinterContext& context, const GeometryItems& items, std::uint32_t lengthDots,
                         std::uint32_t widthDots, const PrintableArea& area) {
    SetItemValue(context, items.length, lengthDots);
    SetItemValue(context, items.width, widthDots);
    const std::int64_t length = GetItemValue(context, items.length);
    const std::int64_t width = GetItemValue(context, items.width);
    SetItemValue(context, items.printableLength, PrintableExtent(length - 2 * std::int64_t{area.top}));
    SetItemValue(context, items.printableWidth, PrintableExtent(width - 2 * std::int64_t{area.left}));
    SetItemValue(context, items.xOffset, static_cast<std::uint32_t>(area.left));
    SetItemValue(context, items.yOffset, static_cast<std::uint32_t>(area.top));
}

void WriteRecordGeometry(PrinterContext& context, const GeometryItems& items, const PaperGeometry& geometry) {
    const PrintableArea& area = geometry.area;
    SetItemValue(context, items.length, geometry.size.length);
    SetItemValue(context, items.width, geometry.size.width);
    SetItemValue(context, items.printableLength, PrintableExtent(std::int64_t{area.bottom} - area.top));
    SetItemValue(context, items.printableWidth, PrintableExtent(std::int64_t{area.right} - area.left));
    SetItemValue(context, items.xOffset, static_cast<std::uint32_t>(area.left));
    SetItemValue(context, items.yOffset, static_cast<std::uint32_t>(area.top));
}

std::uint32_t PaperValueId(const PrinterContext& context, ItemId item, std::uint32_t code) {
    return MapValueToValueId(context, FindItemRow(context, item), code);
}

// A length in 1/1200 inch held inside the model's custom-size limits of `limitItem`, compared in
// display units.
std::uint32_t ClampToCustomLimits(PrinterContext& context, ItemId limitItem, std::uint32_t length) {
    const std::optional<ExtentLimits> limits = GetCustomSizeLimits(context, limitItem);
    if (!limits)
        return length;
    const std::uint32_t shown = ItemToDisplayUnits(context, 0, static_cast<std::int32_t>(length));
    if (shown < limits->minimum)
        return DisplayUnitsToItem(context, 0, static_cast<std::int32_t>(limits->minimum));
    if (shown > limits->maximum)
        return DisplayUnitsToItem(context, 0, static_cast<std::int32_t>(limits->maximum));
    return length;
}

void SetSrcCustomPaper(PrinterContext& context, std::uint32_t code, const PrintableArea& area,
                       std::span<std::uint8_t> devmode, bool oriented) {
    const CustomSizeRow row = *RefreshFreeSizeRow(context, code);
    ApplySrcFreeSizeRow(context, row);
    const std::uint32_t dpi = GetDstResolutionW(context);
    const std::uint32_t width = ClampToCustomLimits(context, Item::wdmFreeSizeWidth, row.width);
    const std::uint32_t length = ClampToCustomLimits(context, Item::wdmFreeSizeLength, row.length);

    const SrcPaperSwap swap = GetLibraryTraits().srcPaperSwap;
    const bool turnItems = IsLandscapeDevmode(devmode) && (oriented || swap == SrcPaperSwap::Landscape);
    const bool turnDevmode = turnItems && swap != SrcPaperSwap::ItemsOnly;
    const auto [itemWidth, itemLength] = turnItems ? std::pair(length, width) : std::pair(width, length);
    WriteCustomGeometry(context, kSrcItems, RescaleValue(itemLength, kInternalResolution, dpi),
                        RescaleValue(itemWidth, kInternalResolution, dpi), area);

    CustomSizeEvent event{.devmode = devmode};
    BroadcastPageEvent(context, PaperEvent::CustomSizeWritten, &event);
    if (event.answer == 0) {
        const auto [devmodeWidth, devmodeLength] =
            turnDevmode ? std::pair(length, width) : std::pair(width, length);
        PublicField::PaperLength.Set(devmode, ToDevmodePaperLength(devmodeLength));
        PublicField::PaperWidth.Set(devmode, ToDevmodePaperLength(devmodeWidth));
    }
    SetDevmodeFieldBits(devmode, DM_PAPERLENGTH | DM_PAPERWIDTH | DM_PAPERSIZE);
}

void SetSrcPaperGeometry(PrinterContext& context, std::uint32_t code, ItemId item,
                         std::span<std::uint8_t> devmode, bool oriented) {
    const std::optional<PaperGeometry> found =
        GetPaperPrintableArea(context, PaperValueId(context, item, code));
    if (IsInCustomPaperTable(context, code)) {
        SetSrcCustomPaper(context, code, found.value_or(PaperGeometry{}).area, devmode, oriented);
        return;
    }
    if (!found || !IsOfferedPaperSize(context, code))
        return;
    WriteRecordGeometry(context, kSrcItems, *found);
    if (const std::optional<PaperSize> size = GetPageRecordSize(context, 0)) {
        PublicField::PaperLength.Set(devmode, static_cast<std::int16_t>(size->length));
        PublicField::PaperWidth.Set(devmode, static_cast<std::int16_t>(size->width));
    }
    const std::uint32_t fields =
        PublicField::Fields.Get(devmode) & ~static_cast<std::uint32_t>(DM_PAPERLENGTH | DM_PAPERWIDTH);
    PublicField::Fields.Set(devmode, fields | DM_PAPERSIZE);
}

void CopySrcGeometryToDst(PrinterContext& context) {
    SetItemValue(context, kDstItems.length, GetItemValue(context, kSrcItems.length));
    SetItemValue(context, kDstItems.width, GetItemValue(context, kSrcItems.width));
    SetItemValue(context, kDstItems.printableLength, GetItemValue(context, kSrcItems.printableLength));
    SetItemValue(context, kDstItems.printableWidth, GetItemValue(context, kSrcItems.printableWidth));
    SetItemValue(context, kDstItems.xOffset, GetItemValue(context, kSrcItems.xOffset));
    SetItemValue(context, kDstItems.yOffset, GetItemValue(context, kSrcItems.yOffset));
}

void SetDstCustomPaper(PrinterContext& context, std::uint32_t code, const PrintableArea& area,
                       std::span<std::uint8_t> devmode, bool oriented) {
    const CustomSizeRow row = *RefreshFreeSizeRow(context, code);
    ApplyFreeSizeRow(context, row);
    const bool turn = GetLibraryTraits().dstPaperSwap == DstPaperSwap::RowOrientation
                          ? row.orientation == DMORIENT_LANDSCAPE
                          : oriented && IsLandscapeDevmode(devmode);
    const auto [width, length] = turn ? std::pair(row.length, row.width) : std::pair(row.width, row.length);
    WriteCustomGeometry(context, kDstItems,
                        RescaleValue(length, kInternalResolution, GetDstResolutionH(context)),
                        RescaleValue(width, kInternalResolution, GetDstResolutionW(context)), area);
}

void SetDstPaperGeometry(PrinterContext& context, std::uint32_t code, ItemId item,
                         std::span<std::uint8_t> devmode, bool oriented) {
    if (const std::optional<PaperSize> size = GetDstPaperSize(context)) {
        SetItemValue(context, Item::kdmDstPaperLengthMM, size->length);
        SetItemValue(context, Item::kdmDstPaperWidthMM, size->width);
    }
    if (code == OutputPaper::SameAsInput) {
        const std::uint32_t sourcePaper = GetItemValue(context, Item::dmPaperSize);
        if (IsInCustomPaperTable(context, sourcePaper)) {
            CopySrcGeometryToDst(context);
            return;
        }
        code = sourcePaper;
    }
    const ItemRow* row = FindItemRow(context, item);
    const ItemId mapItem = IsValueMapped(context, row, code) ? item : ItemId{Item::dmPaperSize};
    const std::optional<PaperGeometry> found =
        GetPaperPrintableArea(context, PaperValueId(context, mapItem, code));
    if (IsInCustomPaperTable(context, code)) {
        SetDstCustomPaper(context, code, found.value_or(PaperGeometry{}).area, devmode, oriented);
        return;
    }
    if (found && IsOfferedPaperSize(context, code))
        WriteRecordGeometry(context, kDstItems, *found);
}

}  // namespace

std::int16_t ToDevmodePaperLength(std::uint32_t length) {
    return static_cast<std::int16_t>(
        DeviceToDisplayUnits(DisplayUnit::TenthsMillimetre, length, kInternalResolution));
}

void SetSrcPaper(PrinterContext& context, std::uint32_t code, ItemId item, std::span<std::uint8_t> devmode) {
    SetSrcPaperGeometry(context, code, item, devmode, false);
}

void SetSrcPaperOriented(PrinterContext& context, std::uint32_t code, ItemId item,
                         std::span<std::uint8_t> devmode) {
    SetSrcPaperGeometry(context, code, item, devmode, true);
}

void SetDstPaper(PrinterContext& context, std::uint32_t code, ItemId item, std::span<std::uint8_t> devmode) {
    SetDstPaperGeometry(context, code, item, devmode, false);
}

void SetDstPaperOriented(PrinterContext& context, std::uint32_t code, ItemId item,
                         std::span<std::uint8_t> devmode) {
    SetDstPaperGeometry(context, code, item, devmode, true);
}

void SetSrcPaperFromDevmodeSize(PrinterContext& context, std::span<std::uint8_t> devmode) {
    const std::uint32_t dpi = GetSourceResolution(context);
    const std::uint32_t userSize = PaperValueId(context, Item::dmPaperSize, DMPAPER_USER);
    const PrintableArea area = GetPaperPrintableArea(context, userSize).value_or(PaperGeometry{}).area;
    WriteCustomGeometry(context, kSrcItems,
                        DisplayToDeviceUnits(DisplayUnit::TenthsMillimetre,
                                             GetDevmodeExtent(devmode, PublicField::PaperLength), dpi),
                        DisplayToDeviceUnits(DisplayUnit::TenthsMillimetre,
                                             GetDevmodeExtent(devmode, PublicField::PaperWidth), dpi),
                        area);
}

}  // namespace kelm
