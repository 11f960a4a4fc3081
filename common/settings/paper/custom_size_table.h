// The custom-size table of a context (ContextWorkArea::customSizes): its rows, the paper code of
// each row, and the copies between a row and the custom-size items.
//
// The pairs {row, paper code}: rows 0-9 the stored custom sizes 384-393, row 10 the user size 256
// (items kdmPaperFreeSize*), row 11 the print size 448 (items kdmPrintFreeSize*).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "kelm/printer_context.h"

namespace kelm {

// The row of a paper code, by its low 16 bits; empty for a code that has none.
std::optional<std::size_t> GetFreeSizeRowOfPaper(std::uint32_t code);

// Whether the code is one of the ten stored custom sizes (384-393), by its low 16 bits.
bool IsStoredFreeSizePaper(std::uint32_t code);

// Writes the name of the custom size `code` from the context's table into `slot`, cut to fit with
// its terminator; nothing for a code without a row or an empty slot.
void CopyFreeSizeName(PrinterContext& context, std::uint32_t code, std::span<wchar_t> slot);

// Fills the row of code 256 from items kdmPaperFreeSize* and that of code 448 from items
// kdmPrintFreeSize*, with its name (string 752 or 753 after the suffix rules, at most 31
// characters); the rows of other codes are left.
void FillFreeSizeRowFromItems(PrinterContext& context, std::uint32_t code, CustomSizeRow& row);

// The row of `code` in the context's table: a stored size's row once the table is loaded
// (EnsureFreeSizeTable), the two others filled from the items first; null for a code that has no
// row.
const CustomSizeRow* RefreshFreeSizeRow(PrinterContext& context, std::uint32_t code);

// The items a row is copied to and from: wdmFreeSizeName to wdmFreeSizeOrient, or the source
// custom-size items wdmSrcFreeSizeName to wdmSrcFreeSizeOrient.
enum class FreeSizeItemSet : std::uint8_t { Stored, Source };

// The items into the row's name, width and length (value ids), tray and orientation; its display
// names are left.
void ReadFreeSizeItems(const PrinterContext& context, FreeSizeItemSet set, CustomSizeRow& row);
// Clears the name, width and length items, and unless `keepTrayAndOrientation` the other two.
void ClearFreeSizeItems(PrinterContext& context, FreeSizeItemSet set, bool keepTrayAndOrientation = false);

// The row into the custom-size items wdmFreeSizeName to wdmFreeSizeOrient.
void ApplyFreeSizeRow(PrinterContext& context, const CustomSizeRow& row);
// The row into the source custom-size items wdmSrcFreeSizeName to wdmSrcFreeSizeOrient.
void ApplySrcFreeSizeRow(PrinterContext& context, const CustomSizeRow& row);

}  // namespace kelm
