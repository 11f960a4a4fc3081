// The picture controls: the current choice of an option as a picture, and the page preview on
// which the page extensions draw their overlays.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "engine/sheet_work.h"

namespace kelm::ui {

// Without a DC paints the control's own window; with one composes the picture into the DC at
// `rectangle` (the preset thumbnails).
void PaintOptionPicture(PrinterContext& context, PageState& page, ControlState& control, HDC dc,
                        const RECT* rectangle);

// The size of the sheet of paper that a picture shows (50 x 69 or 68 x 50 pixels), or none for a
// picture that shows no sheet. The page extensions draw their overlays on that sheet.
std::optional<SIZE> PageSizeOfPicture(std::uint32_t pictureId);

}  // namespace kelm::ui
