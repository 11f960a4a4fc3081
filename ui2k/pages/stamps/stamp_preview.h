// The overlays on the page previews: the current stamp, and the copy guard's tint and pattern text
// on the two previews of the copy-guard dialog. Both draw into the open preview composition, on the
// page of `pageWidth` x `pageHeight` pixels centred in `rectangle`.
#pragma once

#include <windows.h>

#include <cstdint>

#include "engine/sheet_work.h"

namespace kelm::ui {

// Control ids of the copy-guard dialog's two previews.
namespace CopyGuardPreview {
enum : std::uint16_t {
    Tint = 2931,
    PatternText = 2943,
};
}

// Draws the stamp when the stamp is switched on and the control carries the stamp items.
void DrawStampPreview(PrinterContext& context, const ControlRecord* record, int pageWidth, int pageHeight,
                      const RECT& rectangle);
// Draws the copy guard on its dialog's previews while the copy guard is switched on.
void DrawCopyGuardPreview(PrinterContext& context, const ControlRecord* record, int pageWidth, int pageHeight,
                          const RECT& rectangle);

// The image stamp's picture from the cache, read from `path` when the cache holds another file;
// null when the file cannot be read.
HBITMAP GetStampPicture(PrinterContext& context, const std::wstring& path, SIZE& size);

}  // namespace kelm::ui
