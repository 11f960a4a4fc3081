// The replay of a page's font and glyph records.
//
// Glyph bitmaps (0x53, 0x57) are painted in the text colour over their rectangle where a bit is
// set, and leave the page as it is elsewhere. The page keeps a glyph cache: a bitmap of 0x53
// that carries data and every download (0x54) is kept under the selected font, its character
// and whether that is a glyph index or a character; a 0x53 without data and the entries of a
// glyph run (0x55) paint what the cache holds, and a glyph that the page never downloaded is a
// fault. A later download of the same key replaces the glyph. Fonts are told apart by their
// select records' bytes, so that a font selected again finds its glyphs.
//
// A glyph outline (0x51 of kind 1) is filled by the winding rule in the text brush, its points
// taken from the top-left corner of its cell, as a printer's font rasteriser fills a glyph: by the
// centres of pixel squares, with dropout control (PixelRule::GlyphSquares).
//
// Glyph cells (0x51) and glyph strings (0x52) name characters of the selected font; they are
// drawn by a FaceRenderer when the replay has one, else listed as not replayed. A glyph string's
// characters stand at its point and then one advance further each, along the baseline, or
// downwards for vertical writing; a single negative advance for all (reversed text at a fixed
// pitch) has the string's left end at the point, so its first character stands rightmost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "decoder/face_renderer.h"
#include "decoder/replay_state.h"

namespace test::decoder {

// A glyph bitmap: rows of (width + 7) / 8 bytes, bit 7 the leftmost pixel, 1 = ink.
struct GlyphBitmap {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rows;
};

class GlyphReplay {
public:
    explicit GlyphReplay(const FaceRenderer* faces) : faces_(faces) {}

    // Replays one font or glyph record (opcodes 0x50 to 0x57); false when it is not replayed.
    // Faults of the text are listed in `errors` at `streamOffset`, the record's place.
    bool Replay(const ReplayState& state, Bytes record, std::size_t streamOffset, Raster& raster,
                std::vector<DecodeError>& errors);

private:
    using CacheKey = std::tuple<std::optional<std::size_t>, std::uint16_t, std::uint8_t>;
    struct Context;

    bool SelectFont(Bytes record);
    bool Bitmap(Context& context, Bytes record);
    bool Download(Context& context, Bytes record);
    bool Run(Context& context, Bytes record);
    bool Cell(Context& context, Bytes record);
    bool Outline(Context& context, Bytes record);
    bool String(Context& context, Bytes record);
    bool DrawNamed(Context& context, const std::vector<PlacedCharacter>& characters);
    CacheKey Key(std::uint8_t flags, std::uint16_t character) const;

    const FaceRenderer* faces_;
    std::vector<std::vector<std::uint8_t>> fonts_;  // the distinct select records of the page
    std::optional<std::size_t> font_;               // index into fonts_
    std::optional<SelectedFace> face_;
    std::map<CacheKey, GlyphBitmap> cache_;
};

}  // namespace test::decoder
