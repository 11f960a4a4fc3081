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

#include "kelm/printer_context.h"

namespace kelm {

inline constexpr int kStoredFreeSizes = 10;

int GetFreeSizeCount();                                                  // 10
std::wstring FormatFreeSizeSection(PrinterContext& context, int index);  // "FreeSize<index><language>"

// Items wdmFreeSizeName-wdmFreeSizeOrient (the source forms wdmSrcFreeSize*) cleared, then loaded
// from the stored size `index`.
bool LoadFreeSize(PrinterContext& context, int index);
bool LoadSrcFreeSize(PrinterContext& context, int index);
void SaveFreeSize(PrinterContext& context, int index);

// Loads the table's stored rows once per context (page request 0x4000000 marks it loaded).
void EnsureFreeSizeTable(PrinterContext& context);
void SaveFreeSizeTable(PrinterContext& context);
void RefreshFreeSizes(PrinterContext& context);
void LoadDefaultFreeSizeTable(PrinterContext& context);  // rows 0-9 from the install list
void StoreFreeSizeRow(PrinterContext& context, std::size_t row);
void StoreSrcFreeSizeRow(PrinterContext& context, std::size_t row);

int GetInstallFreeSizeCount(PrinterContext& context);  // 10 or 0
void SetFreeSizeCount(PrinterContext& context, int count);
bool LoadInstallFreeSize(PrinterContext& context, int index);

bool IsInchCustomPaper(const PrinterContext& context);
bool IsMetricCustomPaper(const PrinterContext& context);
std::uint32_t InchHundredthsToMmTenths(std::uint32_t value);
std::uint32_t MmTenthsToInchHundredths(std::uint32_t value);

struct SizeLimits {
    std::uint32_t maximum = 0;
    std::uint32_t minimum = 0;
};
// The limits of the custom-size limit table for a tray and orientation, in 1/1200 inch, in the
// columns of the display unit.
std::optional<SizeLimits> FindFreeSizeLimits(const PrinterContext& context, std::uint16_t tray,
                                             std::uint16_t orientation, bool length);
// The limits of a length or width control of the custom-size dialogs on the current page.
std::optional<SizeLimits> GetFreeSizeControlLimits(const PrinterContext& context, std::uint16_t control);

}  // namespace kelm
