// What the writers of a text call share: the font's sizes on the page and the string's glyphs in
// order, each where it stands.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kelm::rendering {

// Sizes of the font of a text call in device pixels, from its metrics and transform.
struct TextSizes {
    std::int32_t emWidth = 0;
    std::int32_t emHeight = 0;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t internalLeading = 0;  // ascent + descent - em height, at least 0
};

// The sizes of a font of the metrics drawn through the transform; lengths are rounded to whole
// pixels from tenths.
TextSizes TextSizesOf(const IFIMETRICS& metrics, const XFORML& transform);

struct PlacedGlyph {
    const GLYPHPOS* glyph = nullptr;  // the engine's entry: handle, definition and position
    POINTL position{};                // where the glyph stands
    std::size_t index = 0;            // in the string
    wchar_t character = 0;            // the string's character for the glyph
};

// A page coordinate moved by `by`, held within the 32-bit range.
LONG Moved(LONG from, std::int64_t by);

// The top of a glyph's cell, the reference point the printer places a character by: the glyph's
// baseline point moved up by the ascent, turned through the escapement in degrees
// counter-clockwise. Held within the 32-bit range.
POINTL CellTop(POINTL position, std::int32_t ascent, int escapement);

// A string at a fixed pitch: default placement with a nonzero character increment.
bool IsFixedPitch(const STROBJ& string);

// The glyphs of a string in order, across the engine's batches when the string gives its
// positions only through enumeration. A string at a fixed pitch places every glyph at the first
// glyph's position plus index times the increment (minus for reversed text) along its writing
// direction: x for horizontal text, y otherwise.
class GlyphWalk {
public:
    explicit GlyphWalk(STROBJ& string);

    // The next glyph; none at the end of the string.
    std::optional<PlacedGlyph> Next();

    bool fixedPitch() const { return fixedPitch_; }

private:
    bool NextBatch();

    STROBJ& string_;
    GLYPHPOS* batch_ = nullptr;
    ULONG batchCount_ = 0;
    ULONG inBatch_ = 0;
    bool moreBatches_ = false;
    std::size_t index_ = 0;
    bool fixedPitch_ = false;
    POINTL first_{};
};

}  // namespace kelm::rendering
