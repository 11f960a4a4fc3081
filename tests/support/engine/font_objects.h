// The text objects GDI hands a driver: a FONTOBJ of a Windows font realised at the device's
// size, with its IFIMETRICS, its transform and its glyphs as bitmaps or outlines, and a STROBJ of
// a string laid out with that font at a baseline origin. Glyph handles are the font's glyph
// indexes. Fonts are drawn without antialiasing, so that GDI's picture is the same on every
// depth.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "path_objects.h"
#include "scene.h"

namespace kelm::test::engine {

class EngineFont {
public:
    // The face at an em height in device pixels; `resolution` is the device's dots per inch. An
    // escapement (tenths of a degree, counter-clockwise) rotates the baseline and the glyphs.
    EngineFont(const std::wstring& face, LONG emHeight, LONG resolution, bool bold = false,
               bool italic = false, LONG escapement = 0);
    // A device font of the driver (DEVICE_FONTTYPE, iFace `deviceFace`) with the driver's
    // IFIMETRICS, scaled to the em height; GDI draws `face` in its place.
    EngineFont(const IFIMETRICS& deviceMetrics, ULONG deviceFace, const std::wstring& face, LONG emHeight,
               LONG resolution);
    ~EngineFont();

    EngineFont(const EngineFont&) = delete;
    EngineFont& operator=(const EngineFont&) = delete;

    bool ready() const { return font_ != nullptr && !metrics_.empty(); }
    FONTOBJ* get() { return &object_; }
    HFONT font() const { return font_; }
    const LOGFONTW& logFont() const { return logFont_; }

    static EngineFont* Find(const FONTOBJ* object);

    IFIMETRICS* metrics() { return reinterpret_cast<IFIMETRICS*>(metrics_.data()); }
    XFORMOBJ* transform() { return transform_ ? transform_->get() : nullptr; }

    LONG escapement() const { return logFont_.lfEscapement; }
    bool deviceFont() const { return (object_.flFontType & DEVICE_FONTTYPE) != 0; }
    // The advance of a glyph along the baseline in whole pixels, unrotated.
    LONG Advance(HGLYPH glyph);
    // The face's ascent and descent in pixels, and its underline and strike-out as offsets of
    // their top edge above the baseline and thicknesses.
    struct LineMetrics {
        LONG ascent = 0;
        LONG descent = 0;
        LONG underlineTop = 0;
        LONG underlineSize = 1;
        LONG strikeOutTop = 0;
        LONG strikeOutSize = 1;
    };
    const LineMetrics& lineMetrics() const { return lines_; }

    // FONTOBJ_cGetGlyphs for one glyph: its data with the bitmap (FO_GLYPHBITS) or the outline
    // (FO_PATHOBJ) in device space; null when GDI has none. The data lives as long as the font.
    GLYPHDATA* Glyph(HGLYPH glyph, ULONG mode);

private:
    struct GlyphEntry {
        GLYPHDATA data{};
        std::vector<std::uint8_t> bits;  // a GLYPHBITS
        std::unique_ptr<EnginePath> outline;
    };
    bool Measure(HGLYPH glyph, ULONG mode, GlyphEntry& entry);

    void MeasureLines();

    FONTOBJ object_{};
    LOGFONTW logFont_{};
    HFONT font_ = nullptr;
    HFONT upright_ = nullptr;  // the face unrotated, for advances
    LineMetrics lines_;
    std::vector<BlockUnit> metrics_;
    std::unique_ptr<EngineTransform> transform_;
    std::map<std::pair<HGLYPH, ULONG>, std::unique_ptr<GlyphEntry>> glyphs_;
};

// How a string's glyphs are laid out from the origin (see TextRun).
struct StringLayout {
    TextLayout layout = TextLayout::Proportional;
    LONG pitch = 0;
    bool glyphIndexes = false;  // the text holds glyph handles
};

class EngineString {
public:
    // The text laid out with the font's advances from the baseline origin, left to right.
    EngineString(EngineFont& font, const std::wstring& text, POINTL origin);
    // The text laid out as asked, its glyphs the font's glyph indexes of the characters (or the
    // text itself as indexes), or the given handles with their advances in pixels.
    EngineString(EngineFont& font, const std::wstring& text, POINTL origin, StringLayout layout);
    EngineString(EngineFont& font, const std::wstring& text, POINTL origin, StringLayout layout,
                 const std::vector<HGLYPH>& handles, const std::vector<LONG>& advances);
    ~EngineString();

    EngineString(const EngineString&) = delete;
    EngineString& operator=(const EngineString&) = delete;

    STROBJ* get() { return &object_; }
    static EngineString* Find(const STROBJ* object);

    // STROBJ_vEnumStart and STROBJ_bEnum: a short string in one batch with its glyphs also in
    // pgp; a longer one in batches of a few glyphs and no pgp, as GDI gives glyphs it has not
    // cached yet.
    void StartEnumeration() { cursor_ = 0; }
    bool Enumerate(ULONG& count, GLYPHPOS*& glyphs);

    const std::vector<GLYPHPOS>& glyphs() const { return glyphs_; }
    // The underline and strike-out rectangles asked for, then an empty one (prclExtra).
    RECTL* Extra(bool underline, bool strikeOut);

private:
    void Lay(EngineFont& font, POINTL origin, StringLayout layout, const std::vector<HGLYPH>& handles,
             const std::vector<LONG>& advances);

    STROBJ object_{};
    std::wstring text_;
    std::vector<GLYPHPOS> glyphs_;
    std::size_t cursor_ = 0;
    EngineFont::LineMetrics lines_;
    std::vector<RECTL> extra_;
};

}  // namespace kelm::test::engine
