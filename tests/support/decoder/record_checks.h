// The checks of each record kind, beyond its length rule. Each reports through the RecordCheck.
#pragma once

#include "decoder/record_check.h"

namespace test::decoder {

void CheckRectangle(RecordCheck& check);
void CheckPath(RecordCheck& check);
void CheckImage(RecordCheck& check);
void CheckColours(RecordCheck& check);
void CheckRop(RecordCheck& check);
void CheckFillKind(RecordCheck& check);
void CheckLineWidth(RecordCheck& check);
void CheckSmallRecord(RecordCheck& check);  // dash offset: byte 1 free, bytes 2 and 3 zero
void CheckLineCap(RecordCheck& check);
void CheckLineJoin(RecordCheck& check);
void CheckOpcodeOnly(RecordCheck& check);  // clip off, page begin's reserved bytes, page end
void CheckBrush(RecordCheck& check);

void CheckFontSelect(RecordCheck& check);
void CheckDeviceFontSelect(RecordCheck& check);
void CheckGlyphCell(RecordCheck& check);
void CheckGlyphString(RecordCheck& check);
void CheckGlyphBitmap(RecordCheck& check);
void CheckGlyphDownload(RecordCheck& check);
void CheckGlyphRun(RecordCheck& check);

// Counts of a path's subpaths and segments, read from `from` to the record's end: u32 segment
// count, start point (2 × s32), then per segment u32 kind (0 line: one point, 1 curve: three).
struct PathShape {
    bool valid = false;
    std::uint64_t subpaths = 0;
    std::uint64_t lines = 0;
    std::uint64_t curves = 0;
};
PathShape ReadSubpaths(RecordCheck& check, std::size_t from);
// The size hint that path and outline records carry for the shape.
std::uint64_t PathSizeHint(const PathShape& shape);

}  // namespace test::decoder
