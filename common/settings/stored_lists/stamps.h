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

// A load takes the keys that the stamp's section holds with a value and gives whether the section
// held a whole stamp (IsStampSectionComplete); LoadStamp then sets kdmWmID := index either way.
bool LoadStamp(PrinterContext& context, int index);
void SaveStamp(PrinterContext& context, int index);
void DeleteStamp(PrinterContext& context, int index);
void RefreshStamps(PrinterContext& context);
// Loads the selected stamp again when a built-in stamp kind is selected.
void ReapplySelectedStamp(PrinterContext& context);

// Every stamp-class item to 0 and empty text. A load takes only the keys that a section holds
// with a value, so a stamp copied from section to section is loaded onto cleared items, or it
// keeps the texts of the one loaded before.
void ClearStampItems(PrinterContext& context);

// Whether the section of a settings file's text holds a whole stamp: its kind, and a value for
// every other stamp key, where the texts are needed only by a text stamp and the picture only by
// an image stamp.
bool IsStampSectionComplete(const PrinterContext& context, std::string_view fileText,
                            std::wstring_view section);

int GetInstallStampCount(PrinterContext& context);
bool LoadInstallStamp(PrinterContext& context, int index);
int GetFileStampCount(PrinterContext& context, std::wstring_view path, std::wstring_view section);

}  // namespace kelm
