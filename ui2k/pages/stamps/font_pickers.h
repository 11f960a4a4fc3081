// The font pickers of the text-stamp, header-and-footer and copy-guard dialogs: combo boxes of the
// screen's TrueType families. The picker's own item holds the index of the chosen entry, the font
// item its face name.
#pragma once

#include <cstdint>

#include "engine/sheet_work.h"

namespace kelm::ui {

// Fills the picker with every TrueType family of the screen (not the vertical-writing ones, whose
// names begin with '@'), each entry's data its index, and selects the font item's face. A face
// that is not installed falls back to the default UI font, then to the first family, whose name
// is then stored in the font item.
void FillFontPicker(PrinterContext& context, PageState& page, ControlState& picker, ItemId fontItem);
// Stores the picker's selection: its index in the picker's item, its face in the font item.
void StoreFontPickerChoice(PrinterContext& context, PageState& page, ControlState& picker, ItemId fontItem);
// Selects the default UI font (else the first family) in the page's picker `pickerId` and stores
// it; nothing when the page has no such picker open.
void ResetFontPicker(PrinterContext& context, PageState& page, std::uint16_t pickerId, ItemId fontItem);

}  // namespace kelm::ui
