// Font-select and glyph records.
//
// Font select (0x50) and device-font select (0x56): charset, pitch and family, u16 flags, weight,
// escapement, em width, em height, u16 length at 14, u32 0, internal leading, default character,
// (0x56: 8 zero bytes), then the face name's bytes rounded up to an even count and one zero.
#include <algorithm>
#include <cstring>

#include "display_list/display_list_records.h"
#include "display_list/record_fields.h"
#include "job/output_context.h"

namespace kelm::rendering {
namespace {

constexpr std::size_t kFontSelectNameOffset = 24;
constexpr std::size_t kDeviceFontSelectNameOffset = 32;
constexpr std::size_t kGlyphCellSize = 36;
constexpr std::size_t kGlyphStringHeaderSize = 36;
constexpr std::size_t kGlyphBitmapHeaderSize = 64;
constexpr std::size_t kGlyphDownloadHeaderSize = 28;
constexpr std::size_t kGlyphRunHeaderSize = 36;
constexpr std::size_t kGlyphRunEntrySize = 6;
constexpr std::uint8_t kGlyphOutline = 1;
constexpr std::uint8_t kAdvanceForEachCharacter = 0x80;

namespace FontFlag {
enum : std::uint16_t {
    SimulatedItalic = 0x0001,
    SimulatedBold = 0x0002 | 0x0020,
    GlyphCodes = 0x0008,
    Outlines = 0x0200,
    Vertical = 0x0080,
    NotGlyphCodes = 0x2000,
};
}

std::uint16_t FontFlags(const FontDescriptor& font) {
    std::uint16_t flags = 0;
    flags |= font.simulatedItalic ? FontFlag::SimulatedItalic : 0;
    flags |= font.simulatedBold ? FontFlag::SimulatedBold : 0;
    flags |= font.vertical ? FontFlag::Vertical : 0;
    if (font.type == FontType::GlyphCodes) {
        flags |= FontFlag::GlyphCodes;
    } else {
        flags |= FontFlag::NotGlyphCodes;
        flags |= font.type == FontType::Outlines ? FontFlag::Outlines : 0;
    }
    return flags;
}

// The face name's bytes, without its terminating zero and inside its buffer.
std::span<const std::uint8_t> FaceNameBytes(const FontDescriptor& font) {
    const auto* name = reinterpret_cast<const std::uint8_t*>(font.faceName.data());
    const auto* end = std::find(name, name + font.faceName.size() - 1, 0);
    return {name, static_cast<std::size_t>(end - name)};
}

// Both font-select forms; the device-font form has one zero byte less before the charset.
std::uint8_t* WriteFontRecord(OutputContext& output, const FontDescriptor& font, std::uint8_t opcode,
                              std::size_t nameOffset) {
    const std::span<const std::uint8_t> name = FaceNameBytes(font);
    const std::size_t evenName = (name.size() + 1) & ~std::size_t{1};
    const std::size_t length = RoundUp4(nameOffset + evenName + 1);
    RecordFields record = StartRecord(output, opcode, length);
    const std::size_t byteFields = opcode == Opcode::FontSelect ? 2 : 1;
    record.U8(byteFields, font.charSet);
    record.U8(byteFields + 1, font.pitchAndFamily);
    record.U16(4, FontFlags(font));
    record.U16(6, font.weight);
    record.U16(8, font.escapement);
    record.U16(10, font.emWidth);
    record.U16(12, font.emHeight);
    record.U16(14, static_cast<std::uint16_t>(length));
    record.S16(20, std::max<std::int16_t>(font.internalLeading, 0));
    record.U16(22, font.defaultCharacter);
    record.Bytes(nameOffset, name);
    return record.record();
}

void PutGlyphPlacement(RecordFields& record, const GlyphPlacement& glyph) {
    record.Rectangle(8, glyph.cell);
    record.S32(24, glyph.x);
    record.S32(28, glyph.y);
}

}  // namespace

std::uint8_t* WriteFontSelectRecord(OutputContext& output, const FontDescriptor& font) {
    return WriteFontRecord(output, font, Opcode::FontSelect, kFontSelectNameOffset);
}

std::uint8_t* WriteDeviceFontSelectRecord(OutputContext& output, const FontDescriptor& font) {
    return WriteFontRecord(output, font, Opcode::DeviceFontSelect, kDeviceFontSelectNameOffset);
}

std::uint8_t* WriteGlyphCellRecord(OutputContext& output, const GlyphPlacement& glyph) {
    return WriteGlyphOutlineRecord(output, glyph, {});
}

std::uint8_t* WriteGlyphOutlineRecord(OutputContext& output, const GlyphPlacement& glyph,
                                      std::span<const std::uint8_t> outline) {
    const std::size_t length = kGlyphCellSize + RoundUp4(outline.size());
    RecordFields record =
        StartSizedRecord(output, Opcode::GlyphCell, outline.empty() ? 0 : kGlyphOutline, length);
    PutGlyphPlacement(record, glyph);
    record.U16(32, glyph.character);
    record.Bytes(kGlyphCellSize, outline);
    return record.record();
}

std::uint8_t* WriteGlyphStringRecord(OutputContext& output, const RECTL& background, std::int32_t x,
                                     std::int32_t y, std::span<const std::uint16_t> characters,
                                     std::span<const std::int16_t> advances) {
    if (characters.size() > kLargestGlyphCount) {
        return nullptr;
    }
    const std::size_t length = kGlyphStringHeaderSize + RoundUp4(2 * (advances.size() + characters.size()));
    RecordFields record =
        StartSizedRecord(output, Opcode::GlyphString,
                         advances.size() == characters.size() ? kAdvanceForEachCharacter : 0, length);
    record.Rectangle(8, background);
    record.S32(24, x);
    record.S32(28, y);
    record.U16(32, static_cast<std::uint16_t>(characters.size()));
    std::size_t offset = kGlyphStringHeaderSize;
    for (const std::int16_t advance : advances) {
        record.S16(offset, advance);
        offset += 2;
    }
    for (const std::uint16_t character : characters) {
        record.U16(offset, character);
        offset += 2;
    }
    return record.record();
}

std::uint8_t* WriteGlyphBitmapRecord(OutputContext& output, bool cached, const GlyphPlacement& glyph,
                                     std::uint8_t flags, const GlyphBitmapData& bitmap) {
    const std::size_t length = kGlyphBitmapHeaderSize + RoundUp4(bitmap.data.size());
    RecordFields record =
        StartSizedRecord(output, cached ? Opcode::CachedGlyphBitmap : Opcode::GlyphBitmap, flags, length);
    PutGlyphPlacement(record, glyph);
    record.U32(32, bitmap.data.empty() ? 0 : static_cast<std::uint32_t>(kGlyphBitmapHeaderSize));
    record.S32(36, bitmap.left);
    record.S32(40, bitmap.top);
    record.U32(44, bitmap.width);
    record.U32(48, bitmap.height);
    record.U32(52, static_cast<std::uint32_t>(bitmap.data.size()));
    record.U16(60, glyph.character);
    record.U8(62, bitmap.kind);
    record.Bytes(kGlyphBitmapHeaderSize, bitmap.data);
    return record.record();
}

std::uint8_t* WriteGlyphDownloadRecord(OutputContext& output, std::uint8_t flags, std::uint16_t character,
                                       const GlyphBitmapData& bitmap) {
    if (bitmap.data.empty()) {
        return nullptr;
    }
    const std::size_t length = kGlyphDownloadHeaderSize + RoundUp4(bitmap.data.size());
    RecordFields record = StartSizedRecord(output, Opcode::GlyphDownload, flags, length);
    record.U32(8, static_cast<std::uint32_t>(bitmap.data.size()));
    record.U32(12, bitmap.width);
    record.U32(16, bitmap.height);
    record.U16(24, character);
    record.U8(26, bitmap.kind);
    record.Bytes(kGlyphDownloadHeaderSize, bitmap.data);
    return record.record();
}

std::uint8_t* WriteGlyphRunRecord(OutputContext& output, const RECTL& background, std::uint8_t flags,
                                  std::int32_t x, std::int32_t y, std::span<const GlyphRunEntry> entries) {
    if (entries.size() > kLargestGlyphCount) {
        return nullptr;
    }
    const std::size_t length = kGlyphRunHeaderSize + RoundUp4(kGlyphRunEntrySize * entries.size());
    RecordFields record = StartSizedRecord(output, Opcode::GlyphRun, flags, length);
    record.Rectangle(8, background);
    record.S32(24, x);
    record.S32(28, y);
    record.U16(32, static_cast<std::uint16_t>(entries.size()));
    std::size_t offset = kGlyphRunHeaderSize;
    for (const GlyphRunEntry& entry : entries) {
        record.S16(offset, entry.dx);
        record.S16(offset + 2, entry.dy);
        record.U16(offset + 4, entry.character);
        offset += kGlyphRunEntrySize;
    }
    return record.record();
}

}  // namespace kelm::rendering
