// Text sent as the engine's outlines of its glyphs: one glyph outline record (0x51) a glyph, its
// points relative to the top-left corner of the glyph's bounds.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

namespace kelm::rendering {

struct DeviceRecord;

// False when the engine has no outline for a glyph or a record could not be written. A glyph
// whose outline the path writer rejects gets no record.
bool WriteGlyphOutlines(DeviceRecord& device, FONTOBJ& font, STROBJ& string);

}  // namespace kelm::rendering
