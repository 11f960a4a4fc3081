// The fonts that a context's model description declares, in the row formats that the settings
// and printer data keep: the "DeviceFonts" and "FontCartridge" entries and the first font table.
// Names are widened from the ANSI code page and cut to the 31 characters that a row holds.
#pragma once

#include <vector>

#include "kelm/font_tables.h"
#include "kelm/printer_context.h"

namespace kelm {

// One row for each "DeviceFonts" entry, in order; empty without entries or a database.
std::vector<DeviceFontRow> BuildDeviceFontList(const PrinterContext& context);

// The same for the "FontCartridge" entries.
std::vector<DeviceFontRow> BuildOptionFontList(const PrinterContext& context);

// The pairs of the first value with pairs of the first FontTbl option; empty when there is none.
std::vector<FontSubstitutionRow> BuildFontTable(const PrinterContext& context);

}  // namespace kelm
