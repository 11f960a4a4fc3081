// The drawing of text that names a font: a glyph cell or a glyph string is printed by the device
// in a face of its own choosing, so the replay asks a renderer for the ink of the characters. The
// decoder holds no renderer; a test passes one (the GDI renderer of decoder_faces/).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace test::decoder {

// The font of a font-select record.
struct SelectedFace {
    std::string name;  // 8-bit text in the job's ANSI code page, without its zero
    std::uint8_t characterSet = 0;
    std::uint8_t pitchAndFamily = 0;
    std::uint16_t weight = 0;
    bool italic = false;  // simulated italic
    bool bold = false;    // simulated bold
    bool vertical = false;
    std::uint16_t escapement = 0;  // degrees counter-clockwise, 0 to 359
    std::uint16_t emWidth = 0;     // device pixels
    std::uint16_t emHeight = 0;
};

// A character at its reference point: the top-left corner of its cell, which the escapement
// turns about that point.
struct PlacedCharacter {
    char16_t character = 0;
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// Ink on the page: one byte a pixel, rows top first, nonzero where a character has ink.
struct InkMask {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> ink;

    bool Ink(std::uint32_t x, std::uint32_t y) const {
        return ink[static_cast<std::size_t>(y) * width + x] != 0;
    }
};

class FaceRenderer {
public:
    virtual ~FaceRenderer() = default;
    // The ink of the characters in the face, each at its own reference point, without
    // antialiasing; none when the face cannot be drawn.
    virtual std::optional<InkMask> Render(const SelectedFace& face,
                                          std::span<const PlacedCharacter> characters) const = 0;
};

}  // namespace test::decoder
