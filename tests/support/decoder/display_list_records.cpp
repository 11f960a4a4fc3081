#include "decoder/display_list_records.h"

#include <array>
#include <optional>

#include "decoder/little_endian.h"
#include "decoder/record_check.h"
#include "decoder/record_checks.h"

namespace test::decoder {
namespace {

// Where a record keeps its total length.
enum class LengthRule { Fixed, U32At4, Byte1, U16At14, BrushPattern };

struct RecordKind {
    std::uint8_t opcode;
    const char* name;
    LengthRule rule;
    std::size_t fixedLength;  // Fixed only
    void (*check)(RecordCheck&);
};

constexpr std::size_t kBrushHeader = 6;
constexpr std::size_t kPageBeginLength = 16;

constexpr std::array kRecordKinds{
    RecordKind{Opcode::Rectangle, "rectangle", LengthRule::U32At4, 0, CheckRectangle},
    RecordKind{Opcode::BezierPath, "curve path", LengthRule::U32At4, 0, CheckPath},
    RecordKind{Opcode::LinePath, "line path", LengthRule::U32At4, 0, CheckPath},
    RecordKind{Opcode::Image, "image", LengthRule::U32At4, 0, CheckImage},
    RecordKind{Opcode::Colours, "colour", LengthRule::Byte1, 0, CheckColours},
    RecordKind{Opcode::Rop, "raster operation", LengthRule::Fixed, 4, CheckRop},
    RecordKind{Opcode::FillKind, "fill kind", LengthRule::Fixed, 4, CheckFillKind},
    RecordKind{Opcode::LineWidth, "line width", LengthRule::Fixed, 8, CheckLineWidth},
    RecordKind{Opcode::DashOffset, "dash offset", LengthRule::Fixed, 4, CheckSmallRecord},
    RecordKind{Opcode::LineCap, "line cap", LengthRule::Fixed, 4, CheckLineCap},
    RecordKind{Opcode::LineJoin, "line join", LengthRule::Fixed, 8, CheckLineJoin},
    RecordKind{Opcode::ClipOff, "clip off", LengthRule::Fixed, 4, CheckOpcodeOnly},
    RecordKind{Opcode::Brush, "brush", LengthRule::BrushPattern, 0, CheckBrush},
    RecordKind{Opcode::FontSelect, "font select", LengthRule::U16At14, 0, CheckFontSelect},
    RecordKind{Opcode::GlyphCell, "glyph cell", LengthRule::U32At4, 0, CheckGlyphCell},
    RecordKind{Opcode::GlyphString, "glyph string", LengthRule::U32At4, 0, CheckGlyphString},
    RecordKind{Opcode::CachedGlyphBitmap, "cached glyph bitmap", LengthRule::U32At4, 0, CheckGlyphBitmap},
    RecordKind{Opcode::GlyphDownload, "glyph download", LengthRule::U32At4, 0, CheckGlyphDownload},
    RecordKind{Opcode::GlyphRun, "glyph run", LengthRule::U32At4, 0, CheckGlyphRun},
    RecordKind{Opcode::DeviceFontSelect, "device font select", LengthRule::U16At14, 0, CheckDeviceFontSelect},
    RecordKind{Opcode::GlyphBitmap, "glyph bitmap", LengthRule::U32At4, 0, CheckGlyphBitmap},
    RecordKind{Opcode::PageBegin, "page begin", LengthRule::Fixed, kPageBeginLength, CheckOpcodeOnly},
    RecordKind{Opcode::PageEnd, "page end", LengthRule::Fixed, 4, CheckOpcodeOnly},
};

const RecordKind* FindRecordKind(std::uint8_t opcode) {
    for (const RecordKind& kind : kRecordKinds) {
        if (kind.opcode == opcode)
            return &kind;
    }
    return nullptr;
}

// The length the record states, or none when the bytes that hold it lie past the list's end.
std::optional<std::size_t> StatedLength(const RecordKind& kind, Bytes rest) {
    switch (kind.rule) {
        case LengthRule::Fixed:
            return kind.fixedLength;
        case LengthRule::U32At4:
            return ReadU32(rest, 4);
        case LengthRule::Byte1:
            if (rest.size() < 2)
                return std::nullopt;
            return rest[1];
        case LengthRule::U16At14:
            return ReadU16(rest, 14);
        case LengthRule::BrushPattern:
            if (const auto count = ReadU16(rest, 4))
                return RoundUp4(kBrushHeader + *count);
            return std::nullopt;
    }
    return std::nullopt;
}

// A record that crosses from one 0xF5 piece into the next; only images are written in parts.
bool CrossesPieces(const DecodedPage& page, const DisplayListRecord& record) {
    for (const DisplayListPiece& piece : page.pieces) {
        const std::size_t end = piece.listOffset + piece.length;
        if (record.offset >= piece.listOffset && record.offset < end)
            return record.offset + record.length > end;
    }
    return false;
}

// `complete`: every record was found; a list cut short by an untrusted length has no known end.
void CheckPageOrder(DecodedPage& page, std::vector<DecodeError>& errors, std::size_t listEnd, bool complete) {
    const auto& records = page.records;
    if (records.empty() || records.front().opcode != Opcode::PageBegin) {
        errors.push_back({records.empty() ? StreamOffsetOf(page, 0) : records.front().streamOffset,
                          "display list does not start with a page begin record"});
    }
    for (std::size_t index = 0; index < records.size(); ++index) {
        const DisplayListRecord& record = records[index];
        if (record.opcode == Opcode::PageBegin && index != 0)
            errors.push_back({record.streamOffset, "page begin record inside the display list"});
        if (record.opcode == Opcode::PageEnd && index + 1 != records.size())
            errors.push_back({record.streamOffset, "records behind the page end record"});
    }
    if (complete && (records.empty() || records.back().opcode != Opcode::PageEnd)) {
        errors.push_back({StreamOffsetOf(page, listEnd), "display list does not end with a page end record"});
    }
    if (!records.empty() && records.front().opcode == Opcode::PageBegin) {
        const Bytes bytes = page.RecordBytes(records.front());
        page.begin = PageBegin{U32(bytes, 4), U32(bytes, 8), U16(bytes, 12), U16(bytes, 14)};
    }
}

// The record at `offset`, or none when its opcode or its length cannot be trusted: the records
// behind it cannot be found then.
std::optional<DisplayListRecord> FindRecord(const DecodedPage& page, std::size_t offset,
                                            std::vector<DecodeError>& errors) {
    const Bytes list(page.displayList);
    const std::size_t streamOffset = StreamOffsetOf(page, offset);
    const RecordKind* kind = FindRecordKind(list[offset]);
    if (!kind) {
        errors.push_back({streamOffset, "unknown display-list opcode " + Hex(list[offset])});
        return std::nullopt;
    }
    const std::string name = kind->name;
    const auto length = StatedLength(*kind, list.subspan(offset));
    if (!length || *length > list.size() - offset) {
        errors.push_back({streamOffset, name + " record runs past the end of the display list"});
        return std::nullopt;
    }
    if (*length == 0 || *length % 4 != 0) {
        errors.push_back({streamOffset, name + " record length " + std::to_string(*length) +
                                            " is not a positive multiple of 4"});
        return std::nullopt;
    }
    return DisplayListRecord{kind->opcode, offset, streamOffset, *length};
}

}  // namespace

const char* OpcodeName(std::uint8_t opcode) {
    const RecordKind* kind = FindRecordKind(opcode);
    return kind ? kind->name : "unknown";
}

unsigned ImageBitsPerPixel(std::uint8_t depthCode) {
    switch (depthCode) {
        case 0:
            return 1;
        case 1:
            return 4;
        case 2:
            return 8;
        case 4:
            return 24;
        default:
            return 0;
    }
}

std::optional<unsigned> BrushPatternSide(std::uint8_t flags, std::uint8_t size, std::uint16_t count) {
    const bool colour = (flags & kBrushColourPattern) != 0;
    const auto bytesOfSide = [colour](unsigned side) { return colour ? side * side * 3 : side * side / 8; };
    if (size != 0)
        return bytesOfSide(size) == count ? std::optional<unsigned>(size) : std::nullopt;
    constexpr unsigned kLargestSide = 256;
    for (unsigned side = colour ? 1 : 8; side <= kLargestSide; side += colour ? 1 : 8) {
        if (bytesOfSide(side) == count)
            return side;
    }
    return std::nullopt;
}

void DecodeDisplayListRecords(DecodedPage& page, std::vector<DecodeError>& errors) {
    bool complete = true;
    for (std::size_t offset = 0; offset < page.displayList.size();) {
        const auto record = FindRecord(page, offset, errors);
        if (!record) {
            complete = false;
            break;
        }
        page.records.push_back(*record);
        const RecordKind* kind = FindRecordKind(record->opcode);
        if (record->opcode != Opcode::Image && CrossesPieces(page, *record)) {
            errors.push_back(
                {record->streamOffset,
                 std::string(kind->name) + " record continues into the next display-list piece"});
        }
        RecordCheck check(page, page.records.back(), errors);
        kind->check(check);
        offset += record->length;
    }
    CheckPageOrder(page, errors, page.displayList.size(), complete);
}

}  // namespace test::decoder
