// Single settings items as keys of an ini file, in the text the settings files use: numbers in
// decimal (signed types and one-bit items signed, the others unsigned), text items as their text.
#pragma once

#include <string_view>

#include "kelm/model.h"
#include "kelm/printer_context.h"

namespace kelm {

// Where an item lies in an ini file.
struct IniItemPlace {
    const wchar_t* section = nullptr;  // null: the printer's section
    const wchar_t* key = nullptr;      // null: the item is not kept there
};

// The row's own place: its section and its value name.
inline IniItemPlace IniPlaceOf(const ItemRow& row) { return {row.section, row.valueName}; }

// Reads the item from its place in the ini at `iniPath` into the current settings. True without
// effect for a path without a drive or a place without a key. False, with the item unchanged, for
// a key that is missing or empty (kdmCopyProtectChar alone takes an empty value and is refused
// only when its key is missing). Numbers are read as decimal text up to the first character that
// is not a digit, and cut to the item's type.
bool ReadItemFromIni(PrinterContext& context, const ItemRow* row, IniItemPlace place,
                     std::wstring_view iniPath);

// Writes the item's current value to its place. True without effect for a path without a drive or
// a place without a key; false when the write fails.
bool WriteItemToIni(PrinterContext& context, const ItemRow* row, IniItemPlace place,
                    std::wstring_view iniPath);

// True for the printer-configuration items that the printer-configuration files carry: ids
// 10001-10385 except the user-code and font-table items and the paper and media of trays 9-24.
bool IsPrinterConfigFileItem(const ItemRow& row);

}  // namespace kelm
