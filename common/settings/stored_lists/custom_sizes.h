// The ten stored custom paper sizes: sections "FreeSize<n><language code>" (n 0-9) of the
// per-printer settings ini, each holding wdmFreeSizeName-wdmFreeSizeOrient, and the context's
// custom-size table that the paper lists, capability answers and the DEVMODE coupling read.
// Widths and lengths are 1/1200 inch; the dialogs show tenths of a millimetre or hundredths of an
// inch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "kelm/model.h"
#include "kelm/printer_context.h"

namespace kelm {

inline constexpr int kStoredFreeSizes = 10;

// The page request that marks the context's custom-size table as loaded; clearing the page
// requests makes the next reader load it again.
inline constexpr std::uint32_t kFreeSizeTableLoaded = 0x4000000;

int GetFreeSizeCount();                                                  // 10
std::wstring FormatFreeSizeSection(PrinterContext& context, int index);  // "FreeSize<index><language>"

// Items wdmFreeSizeName-wdmFreeSizeOrient (the source forms wdmSrcFreeSize*) cleared, then loaded
// from the stored size `index`.
bool LoadFreeSize(PrinterContext& context, int index);
bool LoadSrcFreeSize(PrinterContext& context, int index);
void SaveFreeSize(PrinterContext& context, int index);

// Loads the table's stored rows once per context (kFreeSizeTableLoaded marks it loaded). Every
// reader of a row calls it first; the settings are left as they were.
void EnsureFreeSizeTable(PrinterContext& context);
void SaveFreeSizeTable(PrinterContext& context);
void RefreshFreeSizes(PrinterContext& context);
void LoadDefaultFreeSizeTable(PrinterContext& context);  // rows 0-9 from the install list
void StoreFreeSizeRow(PrinterContext& context, std::size_t row);
void StoreSrcFreeSizeRow(PrinterContext& context, std::size_t row);

int GetInstallFreeSizeCount(PrinterContext& context);  // 10 or 0
void SetFreeSizeCount(PrinterContext& context, int count);
bool LoadInstallFreeSize(PrinterContext& context, int index);

// dmPaperSize is the custom page size and sizes are shown in inches / in millimetres.
bool IsInchCustomPaper(const PrinterContext& context);
bool IsMetricCustomPaper(const PrinterContext& context);
// The smallest tenths of a millimetre that convert back to at least `value` hundredths of an inch.
std::uint32_t InchHundredthsToMmTenths(std::uint32_t value);
// Hundredths of an inch, truncated.
std::uint32_t MmTenthsToInchHundredths(std::uint32_t value);

// The limits (model/ui_services/custom_size_limits.h, FindFreeSizeLimits) of a length or width
// control of the custom-size dialogs, for the tray and orientation the current page edits, in
// 1/1200 inch; empty for another control or page or a tray without limits.
std::optional<ExtentLimits> GetFreeSizeControlLimits(const PrinterContext& context, std::uint16_t control);

}  // namespace kelm
