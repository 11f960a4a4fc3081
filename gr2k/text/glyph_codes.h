// Text sent as character codes for the printer's own font handling: one glyph string record
// (0x52) for text at a fixed pitch or along an axis, a glyph cell record (0x51) a character for
// rotated text, advances too long for the string record or more characters than it can count.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include "display_list/display_list_records.h"
#include "text/text_layout.h"

namespace kelm::rendering {

struct DeviceRecord;

// False when a record could not be written, or ERROR_NOT_ENOUGH_MEMORY when the string's buffers
// could not be had.
bool WriteGlyphCodes(DeviceRecord& device, FONTOBJ& font, STROBJ& string, const TextSizes& sizes,
                     const FontDescriptor& descriptor);

}  // namespace kelm::rendering
