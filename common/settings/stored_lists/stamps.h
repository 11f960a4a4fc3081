// Stamps: watermark definitions, the stamp-class items of one section "Stamp<n><language code>"
// each in the per-printer settings ini; "StampCount" of the language section counts them. The
// install list holds the driver's own stamps in the same form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

// The index that SaveStamp writes without counting it. Its section also keeps the pattern,
// two-plane and print-order fields of the watermark, which LoadStamp of that index reads back.
inline constexpr int kUncountedStamp = 256;

int GetStampCount(PrinterContext& context);
void SetStampCount(PrinterContext& context, int count);
std::wstring FormatStampSection(PrinterContext& context, int index);  // "Stamp<index><language>"

bool LoadStamp(PrinterContext& context, int index);  // then kdmWmID := index
void SaveStamp(PrinterContext& context, int index);
void DeleteStamp(PrinterContext& context, int index);
void RefreshStamps(PrinterContext& context);
// Loads the selected stamp again when a built-in stamp kind is selected.
void ReapplySelectedStamp(PrinterContext& context);

// Every stamp-class item to 0 and empty text. A load takes only the keys that a section holds
// with a value, so a stamp copied from section to section is loaded onto cleared items, or it
// keeps the texts of the one loaded before.
void ClearStampItems(PrinterContext& context);

int GetInstallStampCount(PrinterContext& context);
bool LoadInstallStamp(PrinterContext& context, int index);
int GetFileStampCount(PrinterContext& context, std::wstring_view path, std::wstring_view section);
bool LoadFileStamp(PrinterContext& context, std::wstring_view path, int index);

}  // namespace kelm
