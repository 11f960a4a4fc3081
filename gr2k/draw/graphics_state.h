// The page's graphics state as the display list last stated it. A drawing call writes a state
// record only when its value differs from the one remembered here; DrvStartPage forgets it all,
// so each page states what it uses afresh.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kelm::rendering {

// Colours are held as the engine gives them (blue in the low byte) until a record is written.
struct ColourState {
    std::uint8_t mix = 0;             // foreground ROP2 code 1-16
    std::int16_t backgroundMode = 0;  // BackgroundMode
    std::uint32_t background = 0;
    std::uint32_t foreground = 0;
    std::uint32_t pen = 0;  // outline colour of a stroke and fill
    bool penPresent = false;
    std::int16_t operation = 0;  // OperationKind
    bool hostColourManaged = false;
};

namespace BackgroundMode {
enum : std::int16_t { Transparent = 1, Opaque = 2 };
}
namespace OperationKind {
enum : std::int16_t { Fill = 0, Stroke = 1, Text = 2, StrokeAndFill = 3 };
}

// Brush kinds of a drawing brush and a realised brush.
namespace BrushKind {
enum : std::int16_t { Solid = 0, Pattern1Bit = 2, Pattern24Bit = 3 };
}

// The brush a drawing call works with: a realised pattern, or a solid colour on white.
struct DrawingBrush {
    std::int16_t kind = BrushKind::Solid;
    std::uint32_t foreground = 0;  // engine form, blue in the low byte
    std::uint32_t background = 0xFFFFFF;
    std::uint16_t depth = 0;                // of a pattern: 1 or 24 bits
    std::uint16_t size = 0;                 // of a pattern: width and height in pixels
    std::span<const std::uint8_t> pattern;  // top row first
    std::uint8_t originX = 0;               // low byte of the brush origin
    std::uint8_t originY = 0;
    bool hostColourManaged = false;
};

// Line attributes as the line records carry them.
struct LineAttributes {
    std::uint16_t width = 1;  // device pixels
    std::uint32_t dashMask = 0xFFFFFFFF;
    std::uint16_t dashUnit = 1;
    std::uint16_t dashOffset = 0;
    std::uint8_t cap = 0;
    std::uint8_t join = 0;
    std::uint32_t miterLimit = 0;  // 8.8 fixed point
    std::uint32_t colour = 0;      // of the pen's brush; no line record carries it
};

// What a font-select record says of the font of a text call.
namespace FontType {
enum : std::uint8_t { GlyphCodes = 2, Outlines = 4, GlyphBitmaps = 5 };
}
inline constexpr std::size_t kFontNameBufferSize = 260;

struct FontDescriptor {
    bool simulatedItalic = false;
    bool simulatedBold = false;
    std::uint8_t type = FontType::GlyphCodes;
    bool vertical = false;
    std::uint8_t charSet = 0;
    std::uint8_t pitchAndFamily = 0;
    std::uint16_t weight = 0;
    std::uint16_t escapement = 0;  // degrees counter-clockwise, 0-359
    std::uint16_t emHeight = 0;
    std::uint16_t emWidth = 0;
    std::array<char, kFontNameBufferSize> familyName{};  // 8-bit text, zero-ended
    std::array<char, kFontNameBufferSize> faceName{};
    std::int16_t internalLeading = 0;
    std::uint16_t defaultCharacter = 0;
};

struct GraphicsStateCache {
    bool lineValid = false;
    LineAttributes line;
    bool ropValid = false;
    std::uint8_t rop = 0;
    bool fillKindValid = false;
    std::uint8_t fillKind = 0;
    bool brushValid = false;
    std::int16_t brushKind = 0;
    std::uint8_t brushOriginX = 0;
    std::uint8_t brushOriginY = 0;
    bool coloursValid = false;
    ColourState colours;
    // The last font select: its record (opcode), the FONTOBJ it was written for and its fields.
    bool fontSelected = false;
    std::uint8_t fontOpcode = 0;
    std::uint32_t fontId = 0;
    FontDescriptor font;
};

namespace ClipKind {
enum : std::uint8_t { None = 0, Rectangle = 1, Path = 3 };
}

// The clip the display list is under. A page start clears only the valid flag: the kind stays,
// so the first unclipped call of a page turns a clip of the previous page off.
struct ClipCache {
    bool valid = false;
    std::uint32_t clipId = 0;  // the CLIPOBJ's unique id
    std::uint8_t kind = ClipKind::None;
    std::int32_t rectangle[4] = {};  // left, top, right, bottom
};

}  // namespace kelm::rendering
