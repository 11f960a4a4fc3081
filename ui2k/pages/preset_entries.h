// The texts of the preset lists' entries.
#pragma once

#include <string>

#include "engine/sheet_work.h"

namespace kelm::ui {

// What a list row's preset key names in the settings ini: the name, the comment, or the key itself.
enum class PresetEntryPart { Key = 0, Name = 1, Comment = 2 };

// The text of `part` for row `row` of the list; at most 1025 characters, empty when missing.
std::wstring ReadPresetEntryText(PrinterContext& context, ControlState& list, int row, PresetEntryPart part);

}  // namespace kelm::ui
