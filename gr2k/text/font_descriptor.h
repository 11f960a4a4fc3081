// The font of a text call as the display list selects it: the descriptor built from the engine's
// font, the choice among character codes, outlines and glyph bitmaps, and the font-select record
// written when the page's selected font changes.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include "display_list/display_list_records.h"
#include "text/text_layout.h"

namespace kelm::rendering {

struct DeviceRecord;

// The descriptor of an engine font and its font select (0x50). The font is sent as character
// codes unless it may be embedded, is mirrored, is an end-user-defined (EUDC) font, or is drawn by
// glyph index; then as outlines. EUDC text sent as outlines names its FONTOBJ in both names and
// is selected on every call. False when a select record was needed and could not be written.
bool BuildFontDescriptor(DeviceRecord& device, STROBJ& string, FONTOBJ& font, const IFIMETRICS& metrics,
                         const XFORML& transform, const TextSizes& sizes, FontDescriptor& out);

// The descriptor of text printed as glyph bitmaps behind a device-font select (0x56), or as
// character codes with a font select (0x50) in one of the printer's resident families.
bool BuildBitmapFontDescriptor(DeviceRecord& device, STROBJ& string, FONTOBJ& font, const IFIMETRICS& metrics,
                               const XFORML& transform, const TextSizes& sizes, FontDescriptor& out);

// The baseline angle of a font transform in degrees counter-clockwise, 0 to 359.
std::uint16_t EscapementOf(const XFORML& transform);

}  // namespace kelm::rendering
