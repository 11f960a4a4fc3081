// The preset list's entries as the preset lists show them and the maintenance dialog edits them:
// each list row's text is the preset's key ("PresetList<n>") in the printer's section of the
// settings ini, beside which stand its name and comment keys.
#pragma once

#include <string>
#include <string_view>

#include "engine/sheet_work.h"

namespace kelm::ui {

// What a list row's preset key names in the settings ini: the name, the comment, or the key itself.
enum class PresetEntryPart { Key = 0, Name = 1, Comment = 2 };

// The text of `part` for row `row` of the list; at most 1025 characters, empty when missing.
std::wstring ReadPresetEntryText(PrinterContext& context, ControlState& list, int row, PresetEntryPart part);

// Exchanges the values of two keys of `section` in the settings ini (at most 1025 characters each).
void SwapIniValues(PrinterContext& context, std::wstring_view section, const std::wstring& first,
                   const std::wstring& second);
// Exchanges the file, name and comment of the presets of two rows of the list.
void SwapPresetEntries(PrinterContext& context, ControlState& list, int first, int second);
// Writes the name and comment of the row's preset; its file is left as it is.
void SetPresetNameAndComment(PrinterContext& context, ControlState& list, int row, std::wstring_view name,
                             std::wstring_view comment);
// Empties the row's file, name and comment and drops the list's last entry from Count. The
// preset's settings file itself stays where it is.
void RemoveLastPresetEntry(PrinterContext& context, ControlState& list, int row);
// The higher index of the first two stored presets that carry the same name (lower index first,
// then the higher one); -1 when every name is its own.
int FindDuplicatePresetName(PrinterContext& context);

}  // namespace kelm::ui
