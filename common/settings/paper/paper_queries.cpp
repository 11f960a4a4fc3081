#include <windows.h>

#include <utility>

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/derived/paper_sources.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/public_fields.h"
#include "model/items/display_units.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/options/option_access.h"
#include "settings/paper/custom_size_table.h"
#include "settings/paper/paper_geometry.h"
#include "settings/validation/value_validation.h"

namespace kelm {
namespace {

bool SameId(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::uint16_t>(a) == static_cast<std::uint16_t>(b);
}

std::uint32_t NonNegative(std::int64_t value) { return value > 0 ? static_cast<std::uint32_t>(value) : 0; }

PaperSize Turned(PaperSize size) { return {size.length, size.width}; }

const OptionNode* PaperOption(const PrinterContext& context) {
    return context.options ? FindOptionNode(context, Item::dmPaperSize) : nullptr;
}

// The paper option's value record of a paper value id.
const ListValue* FindPaperValue(const PrinterContext& context, std::uint32_t paperValueId) {
    const OptionNode* option = PaperOption(context);
    if (!option)
        return nullptr;
    for (const ListValue& value : GetListValues(context, *option)) {
        if (SameId(value.valueId, paperValueId))
            return &value;
    }
    return nullptr;
}

// The row that holds the paper the description's paper option describes.
const ItemRow* PaperSymbolRow(const PrinterContext& context) {
    const OptionNode* option = PaperOption(context);
    return option ? FindItemRowBySymbol(context, option->symbol) : nullptr;
}

bool ConditionHolds(const PrinterContext& context, const PageArea& area) {
    if (area.conditionSymbol == 0)
        return true;
    return SameId(GetRowValueId(context, FindItemRowBySymbol(context, area.conditionSymbol)),
                  area.conditionValue);
}

PaperGeometry UprightGeometry(const PageArea& area) {
    return {.area = {area.left, area.top, area.left + area.width, area.top + area.height},
            .size = {NonNegative(area.pageWidth), NonNegative(area.pageLength)}};
}

// A record of the other orientation, read with its axes exchanged.
PaperGeometry TurnedGeometry(const PageArea& area) {
    return {.area = {area.top, area.left, area.top + area.height, area.left + area.width},
            .size = {NonNegative(area.pageLength), NonNegative(area.pageWidth)}};
}

bool IsLandscapeContext(const PrinterContext& context) {
    return GetItemValue(context, Item::dmOrientation) == DMORIENT_LANDSCAPE;
}

std::optional<PaperSize> PageRecordSizeOf(const PrinterContext& context, std::uint32_t paperValueId) {
    const ListValue* paper = FindPaperValue(context, paperValueId);
    if (!paper)
        return std::nullopt;
    const PaperSize size = {NonNegative(paper->paperWidth), NonNegative(paper->paperLength)};
    return IsLandscapeContext(context) ? Turned(size) : size;
}

std::uint32_t ToDevmodeLength(std::uint32_t length) {
    return DeviceToDisplayUnits(DisplayUnit::TenthsMillimetre, length, kInternalResolution);
}

// The size of a custom paper as the custom-size items hold it once its row is loaded into them.
PaperSize LoadedCustomSize(PrinterContext& context, std::uint32_t code) {
    if (const CustomSizeRow* row = RefreshFreeSizeRow(context, code))
        ApplyFreeSizeRow(context, *row);
    return {ToDevmodeLength(GetItemValueId(context, Item::wdmFreeSizeWidth)),
            ToDevmodeLength(GetItemValueId(context, Item::wdmFreeSizeLength))};
}

std::optional<std::size_t> StoredCustomIndex(std::uint32_t code) {
    return IsStoredFreeSizePaper(code) ? GetFreeSizeRowOfPaper(code) : std::nullopt;
}

}  // namespace

bool IsOfferedPaperSize(PrinterContext& context, std::uint32_t paperSize) {
    return CheckItemValueOffered(context, Item::dmPaperSize, paperSize) == ValidationResult::Accepted;
}

bool IsInCustomPaperTable(const PrinterContext&, std::uint32_t code) {
    return code != 0 && GetFreeSizeRowOfPaper(code).has_value();
}

bool IsCustomPaperCode(std::uint32_t code) { return GetFreeSizeRowOfPaper(code).has_value(); }

std::optional<std::size_t> GetPageSizeCustomIndex(const PrinterContext& context) {
    return StoredCustomIndex(GetItemValue(context, Item::dmPaperSize));
}

std::optional<std::size_t> GetPaperCustomIndex(const PrinterContext& context) {
    return StoredCustomIndex(GetItemValue(context, Item::kdmOutPaperSize));
}

std::optional<PaperGeometry> GetPaperPrintableArea(const PrinterContext& context,
                                                   std::uint32_t paperValueId) {
    const ListValue* paper = FindPaperValue(context, paperValueId);
    if (!paper)
        return std::nullopt;
    const std::uint32_t resolution = GetItemValueId(context, Item::kdmDstResolutionW);
    const std::uint32_t orientation = GetItemValueId(context, Item::dmOrientation);
    for (const PageArea& area : paper->areas) {
        if (SameId(area.resolution, resolution) && SameId(area.orientation, orientation) &&
            ConditionHolds(context, area))
            return UprightGeometry(area);
    }
    for (const PageArea& area : paper->areas) {
        if (SameId(area.resolution, resolution) && ConditionHolds(context, area))
            return TurnedGeometry(area);
    }
    return std::nullopt;
}

std::optional<PaperSize> GetPageRecordSize(const PrinterContext& context, ItemId item) {
    const ItemRow* row = item != 0 ? FindItemRow(context, item) : PaperSymbolRow(context);
    if (!row)
        return std::nullopt;
    return PageRecordSizeOf(context, GetRowValueId(context, row));
}

std::optional<PaperSize> GetSelectedPaperSize(PrinterContext& context) {
    const ItemRow* row = PaperSymbolRow(context);
    if (!row)
        return std::nullopt;
    const std::uint32_t paper = GetRowValue(context, row);
    if (IsCustomPaperCode(paper))
        return GetSelectedCustomPaperSize(context, paper);
    return GetPageRecordSize(context, 0);
}

// A standard output paper is measured as if dmPaperSize held it, without writing dmPaperSize.
std::optional<PaperSize> GetDstPaperSize(PrinterContext& context) {
    const std::uint32_t code = GetItemValue(context, Item::kdmOutPaperSize);
    if (code == OutputPaper::SameAsInput)
        return GetSelectedPaperSize(context);
    if (IsCustomPaperCode(code))
        return GetCustomPaperSize(context, code);
    const ItemRow* row = PaperSymbolRow(context);
    if (!row)
        return std::nullopt;
    const bool heldByPaperSize = row->id == Item::dmPaperSize;
    return PageRecordSizeOf(
        context, heldByPaperSize ? MapValueToValueId(context, row, code) : GetRowValueId(context, row));
}

PaperSize GetSelectedCustomPaperSize(PrinterContext& context, std::uint32_t code) {
    const std::span<const std::uint8_t> devmode = GetCurrentDevmode(std::as_const(context));
    const bool landscape = IsLandscapeContext(context);
    if (!HasDevmodeFields(devmode, DM_PAPERSIZE) || PublicField::PaperSize.Get(devmode) == DMPAPER_USER) {
        const PaperSize size = {GetDevmodeExtent(devmode, PublicField::PaperWidth),
                                GetDevmodeExtent(devmode, PublicField::PaperLength)};
        const bool turn = landscape && GetLibraryTraits().customSizeSwap == CustomSizeSwap::WithFlag;
        return turn ? Turned(size) : size;
    }
    const PaperSize size = LoadedCustomSize(context, code);
    return landscape ? Turned(size) : size;
}

PaperSize GetCustomPaperSize(PrinterContext& context, std::uint32_t code) {
    PaperSize size;
    const CustomSizeRow* row = RefreshFreeSizeRow(context, code);
    if (code == static_cast<std::uint32_t>(PaperCode::CustomOutput) && row)
        size = {ToDevmodeLength(row->width), ToDevmodeLength(row->length)};
    else
        size = LoadedCustomSize(context, code);
    const bool turn = GetLibraryTraits().customSizeSwap == CustomSizeSwap::CustomByOrientation && row &&
                      row->orientation == DMORIENT_LANDSCAPE;
    return turn ? Turned(size) : size;
}

std::uint32_t SelectCustomSizeTray(PrinterContext& context, std::uint32_t code, std::uint32_t mode) {
    if (!IsCustomPaperCode(code))
        return 0;
    const CustomSizeRow* row = RefreshFreeSizeRow(context, code);
    switch (mode) {
        case CustomTrayMode::Query:
            return row->tray;
        case CustomTrayMode::SetDefaultSource:
            SetItemValue(context, Item::dmDefaultSource, row->tray);
            return 1;
    }
    return 0;
}

}  // namespace kelm
