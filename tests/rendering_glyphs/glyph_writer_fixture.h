// A vector-mode device, a Windows font realised through the stand-in engine and the records the
// glyph writers leave in the display list, read back field by field.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display_list/display_list_records.h"
#include "draw_fixture.h"
#include "engine_services.h"
#include "font_objects.h"
#include "path_objects.h"
#include "text/text_layout.h"

namespace kelm::test {

// One record of the list.
struct ListRecord {
    int opcode = 0;
    std::vector<std::uint8_t> bytes;

    std::uint32_t U8(std::size_t offset) const { return bytes.at(offset); }
    std::uint32_t U16(std::size_t offset) const { return bytes.at(offset) | bytes.at(offset + 1) << 8; }
    std::int32_t S16(std::size_t offset) const { return static_cast<std::int16_t>(U16(offset)); }
    std::uint32_t U32(std::size_t offset) const { return U16(offset) | U16(offset + 2) << 16; }
    std::int32_t S32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
};

// A glyph's bitmap as the engine gives it.
struct EngineBits {
    POINTL origin{};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rows;
};

struct GlyphWriterFixture : DrawFixture {
    engine::EngineImports imports{GetModuleHandleW(nullptr)};
    engine::EngineFont font{L"Liberation Sans", 40, 600};
    rendering::TextSizes sizes{.emWidth = 40, .emHeight = 40, .ascent = 36, .descent = 8};
    XFORML transform{};
    rendering::FontDescriptor descriptor;

    GlyphWriterFixture();

    // WriteGlyphBitmaps for the string.
    bool Write(engine::EngineString& string);
    std::vector<ListRecord> Parsed() const;
    EngineBits BitsOf(const GLYPHPOS& glyph);
    // The rows a glyph data field carries, expanded when compressed.
    static std::vector<std::uint8_t> RowsOf(const ListRecord& record, std::size_t dataOffset,
                                            std::uint32_t count, std::uint32_t kind, const EngineBits& bits);
    // Glyphs the cache holds, of every generation.
    std::size_t CachedGlyphs() const;
};

std::vector<int> OpcodesOf(const std::vector<ListRecord>& records);

}  // namespace kelm::test
