#include "settings/paper/paper_geometry.h"

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "settings/validation/value_validation.h"

namespace kelm {

bool IsOfferedPaperSize(PrinterContext& context, std::uint32_t paperSize) {
    return CheckItemValueOffered(context, Item::dmPaperSize, paperSize) == ValidationResult::Accepted;
}

bool IsInCustomPaperTable(const PrinterContext&, std::uint32_t) { return false; }

bool IsCustomPaperCode(std::uint32_t code) {
    return (code >= PaperCode::FirstStoredCustom && code <= PaperCode::LastStoredCustom) ||
           code == PaperCode::PrintSize || code == PaperCode::User;
}

bool IsCustomPageSizeValue(std::uint32_t value) { return value == kCustomPageSizeValue; }

std::optional<std::size_t> GetPageSizeCustomIndex(const PrinterContext&) { return std::nullopt; }

std::optional<std::size_t> GetPaperCustomIndex(const PrinterContext&) { return std::nullopt; }

std::optional<PaperGeometry> GetPaperPrintableArea(const PrinterContext&, std::uint32_t) {
    return std::nullopt;
}

std::optional<PaperSize> GetPageRecordSize(const PrinterContext&, ItemId) { return std::nullopt; }

std::optional<PaperSize> GetSelectedPaperSize(PrinterContext&) { return std::nullopt; }

std::optional<PaperSize> GetDstPaperSize(PrinterContext&) { return std::nullopt; }

PaperSize GetSelectedCustomPaperSize(PrinterContext&, std::uint32_t) { return {}; }

PaperSize GetCustomPaperSize(PrinterContext&, std::uint32_t) { return {}; }

std::uint32_t SelectCustomSizeTray(PrinterContext&, std::uint32_t, std::uint32_t) { return 0; }

void SetSrcPaper(PrinterContext&, std::uint32_t, ItemId, std::span<std::uint8_t>) {}

void SetSrcPaperOriented(PrinterContext&, std::uint32_t, ItemId, std::span<std::uint8_t>) {}

void SetDstPaper(PrinterContext&, std::uint32_t, ItemId, std::span<std::uint8_t>) {}

void SetDstPaperOriented(PrinterContext&, std::uint32_t, ItemId, std::span<std::uint8_t>) {}

void SetSrcPaperFromDevmodeSize(PrinterContext&, std::span<std::uint8_t>) {}

}  // namespace kelm
