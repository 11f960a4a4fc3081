// The picture controls: the current choice of an option as a picture, and the page preview on
// which the page extensions draw their overlays.
#pragma once

#include <windows.h>

#include "engine/sheet_work.h"

namespace kelm::ui {

// Without a DC paints the control's own window; with one composes the picture into the DC at
// `rectangle` (the preset thumbnails).
void PaintOptionPicture(PrinterContext& context, PageState& page, ControlState& control, HDC dc,
                        const RECT* rectangle);

}  // namespace kelm::ui
