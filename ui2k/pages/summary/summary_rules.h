// Which lines of a settings summary show: each label may be tied to the settings that make its
// line meaningful (the stamp's lines only while a stamp prints, the colour-matching lines only
// while it is on, and so on).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/sheet_work.h"

namespace kelm::ui {

// Whether the summary line of `label` shows with the current settings. `occurrence` counts the
// lines of the same label before this one in its list, from 0; `valueSymbol` is the line's value
// symbol (0 for none), which ties some labels to the dialog control that edits it.
bool IsSummaryLineShown(PrinterContext& context, std::uint16_t label, std::size_t occurrence,
                        SymbolId valueSymbol);

}  // namespace kelm::ui
