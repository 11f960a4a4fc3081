// The preset list of the presets page, kept in the printer's section of the per-printer settings
// ini:
//   Count                 number of presets
//   PresetList<n>         full path of preset n's settings file (n from 0)
//   PresetList<n>Name     its name
//   PresetList<n>Comment  its comment
#pragma once

#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

// Appends a preset at index Count (0 when the key is missing) and raises Count. No limit is
// checked: the presets page keeps the list at 16 entries or fewer.
void AppendPresetEntry(PrinterContext& context, std::wstring_view path, std::wstring_view name,
                       std::wstring_view comment);

// Sets Count to 0; the entries' keys stay in the file.
void ClearPresetList(PrinterContext& context);

}  // namespace kelm
