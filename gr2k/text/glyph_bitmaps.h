// Text sent as glyph bitmaps behind a device-font select: each glyph's bits from the engine,
// downloaded once a page into the printer's glyph cache and cited by code afterwards.
//
// Plain horizontal text is sent as a glyph download (0x54) for each glyph the page has not had
// and one glyph run (0x55) for the string; rotated, vertical, mirrored and EUDC text glyph by
// glyph, as cached bitmaps (0x53, without data once downloaded) or, when caching is not allowed,
// as uncached bitmaps (0x57).
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include "display_list/display_list_records.h"
#include "text/text_layout.h"

namespace kelm::rendering {

struct DeviceRecord;

// Writes the string's glyphs as bitmaps, as a run when it is horizontal and unrotated and its
// font may be cached (not EUDC, not mirrored by the transform), else glyph by glyph. False when a
// glyph record could not be written or memory ran out.
bool WriteGlyphBitmaps(DeviceRecord& device, FONTOBJ& font, STROBJ& string, const TextSizes& sizes,
                       const XFORML& transform, const FontDescriptor& descriptor);

// One bitmap record a glyph, placed at the character's cell top (the glyph origin moved by the
// ascent against the escapement). With `caching` a glyph the page has had is cited without data
// and a new one is kept in the cache. Glyphs the engine has no bits for are left out.
bool WriteGlyphBitmapsEach(DeviceRecord& device, FONTOBJ& font, STROBJ& string, std::int32_t ascent,
                           bool caching, const FontDescriptor& descriptor);

// A download record for each glyph of the string that the cache does not hold, which is then
// added to it. False when a buffer, a record or a cache entry could not be had; the glyph it
// stopped at is not cached.
bool DownloadGlyphs(DeviceRecord& device, FONTOBJ& font, STROBJ& string);

// Downloads the string's new glyphs and writes one run citing every glyph, or cites them glyph by
// glyph when they are more than a run can count. When a glyph cannot be downloaded (its buffer,
// its record or its cache entry cannot be had) the cache is emptied and the string goes glyph by
// glyph without caching.
bool WriteGlyphRun(DeviceRecord& device, FONTOBJ& font, STROBJ& string, std::int32_t ascent,
                   const FontDescriptor& descriptor);

}  // namespace kelm::rendering
