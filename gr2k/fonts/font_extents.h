// The sizes of a device font on the page that the engine asks for: a glyph's advance and ink
// height, the font's maximum extents, and the advance widths of strings. Lengths come from the
// font's transform of font units to device space, in 28.4 fixed point unless said otherwise.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <cstdint>
#include <span>

namespace kelm::rendering {

// The glyph's advance (along the baseline and as a vector) and the font's ink top and bottom;
// the ink rectangle and the glyph definition stay as given. False when the transform fails.
bool FillGlyphData(const IFIMETRICS& metrics, XFORMOBJ& transform, HGLYPH glyph, GLYPHDATA& data);

// The font's unit base and side vectors, maximum width, ascender and descender, and the
// underline and strike-out lines; every other field 0. False when the transform fails.
bool FillDeviceMetrics(const IFIMETRICS& metrics, XFORMOBJ& transform, FD_DEVICEMETRICS& out);

// The advance of each glyph in 28.4 device units, rounded to whole pixels, cut to 16 bits.
// False when the transform fails.
bool FillAdvanceWidths(const IFIMETRICS& metrics, XFORMOBJ& transform, std::span<const HGLYPH> glyphs,
                       USHORT* widths);

}  // namespace kelm::rendering
