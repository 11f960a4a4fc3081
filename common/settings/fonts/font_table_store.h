// The three font tables of a printer as printer data, shared by the three libraries.
//
// Values of the printer's data key, all REG_BINARY, counts u16 little-endian:
//   "DeviceFontNum", "DeviceFont"     device-font count and its 68-byte rows in one value
//   "OptionFontNum", "OptionFont"     the same for the fonts of the font cartridges
//   "FontTableNum"                    rows of the current substitution table
//   "TTFontTable%d", "DevFontTable%d" 64-byte face and device-font names of row n (from 1)
//   "LastFontTableNum"                name pairs written last; the ones beyond a new table go
//   "DefFontTableNum", "TTFontDefTable%d", "DevFontDefTable%d"   the default substitution table
//
// Rows are always written before the count that covers them, and stale rows are deleted only
// after the new count stands, so a reader never finds a count without its rows. Libraries whose
// traits keep stale rows (deletesStaleFontRows off) leave them in place.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "kelm/font_tables.h"
#include "kelm/printer_context.h"

namespace kelm {

// Bits of the flags of the font-table writers.
namespace FontWrite {
enum : std::uint32_t {
    FromDescription = 0x001,  // rows built from the model description, not the context's
    SkipUnchanged = 0x002,    // nothing written when the rows equal the saved copy (kind 0 only)
    AsDefault = 0x100,        // the substitution table is written as the default table
};
}

// Loads the device-font, option-font and substitution tables into context.fonts; each is tried.
// A table whose count cannot be read is rebuilt from the model description and written first.
// True when all three loaded.
bool LoadFontTables(PrinterHandle printer, PrinterContext& context);

// Replaces the context's substitution table by the default table of printer data. True when it
// loaded; the table is empty otherwise.
bool LoadDefaultFontTable(PrinterHandle printer, PrinterContext& context);

// Writes "DeviceFont" and then "DeviceFontNum" from the context's rows or, with FromDescription,
// from the description. False when there are no rows or a write failed.
bool WriteDeviceFontTable(PrinterHandle printer, const PrinterContext& context, std::uint32_t flags);

// The same for "OptionFont" and "OptionFontNum".
bool WriteOptionFontTable(PrinterHandle printer, const PrinterContext& context, std::uint32_t flags);

// Writes the substitution table (the default one with AsDefault). Rows built from a description
// that has none write nothing and give true. False when a write failed.
bool WriteFontTable(PrinterHandle printer, const PrinterContext& context, std::uint32_t flags);

// Writes the description's table as the default table when "DefFontTableNum" cannot be read.
// True when it was present or is now written.
bool EnsureDefaultFontTable(PrinterHandle printer, const PrinterContext& context);

// Writes the name pairs of `rows` (at most 65535), then the count ("FontTableNum", or
// "DefFontTableNum" with AsDefault). For the current table it then deletes, where the library
// deletes stale rows, the pairs of the last write beyond the new rows (DeleteFontTableRows), and
// writes the count to "LastFontTableNum" too. Nothing is counted or deleted after a failed row
// write. False when any write failed.
bool WriteFontTableRows(PrinterHandle printer, std::span<const FontSubstitutionRow> rows,
                        std::uint32_t flags);

// Reads the name pairs of rows 1 to rows.size() (of the default table with AsDefault) into
// `rows`; a row whose names cannot both be read is emptied. ERROR_SUCCESS, or the error code of
// the last failed read.
DWORD ReadFontTableRows(PrinterHandle printer, std::span<FontSubstitutionRow> rows, std::uint32_t flags);

// Deletes the current table's name pairs that "LastFontTableNum" counts beyond the first
// `keptRows`. Always true: a pair that is already gone is no fault.
bool DeleteFontTableRows(PrinterHandle printer, std::uint16_t keptRows = 0);

}  // namespace kelm
