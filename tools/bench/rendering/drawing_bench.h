// The drawing measures of the rendering benchmark, on an A4 page at 600 dpi in vector mode:
//   - 100,000 small calls (strings, solid fills, cosmetic strokes; see drawing_calls.h) straight
//     into the driver take at most half the time GDI takes to record the same calls in a memory
//     metafile;
//   - once warm, the library allocates at most a handful of blocks over the last 50,000 calls of
//     a page (none is needed: the display-list chunks after a flush are the ones it freed);
//   - a page of 100,000 calls takes at most 2.2 times one of 50,000;
//   - with text as glyph bitmaps, a page of 2,000 distinct glyphs takes at most 2.2 times one of
//     1,000, each glyph drawn as often.
#pragma once

#include "library_heap_meter.h"
#include "report.h"
#include "test_printer.h"

namespace kelm::bench {

void MeasureDrawing(const test::TestPrinter& printer, LibraryHeapMeter& meter, Report& report);

}  // namespace kelm::bench
