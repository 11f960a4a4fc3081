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

namespace kelm::test::engine {

class EngineFont {
public:
    // The face at an em height in device pixels; `resolution` is the device's dots per inch.
    EngineFont(const std::wstring& face, LONG emHeight, LONG resolution, bool bold = false,
               bool italic = false);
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

    FONTOBJ object_{};
    LOGFONTW logFont_{};
    HFONT font_ = nullptr;
    std::vector<std::max_align_t> metrics_;
    std::unique_ptr<EngineTransform> transform_;
    std::map<std::pair<HGLYPH, ULONG>, std::unique_ptr<GlyphEntry>> glyphs_;
};

class EngineString {
public:
    // The text laid out with the font's advances from the baseline origin, left to right.
    EngineString(EngineFont& font, const std::wstring& text, POINTL origin);
    ~EngineString();

    EngineString(const EngineString&) = delete;
    EngineString& operator=(const EngineString&) = delete;

    STROBJ* get() { return &object_; }
    static EngineString* Find(const STROBJ* object);

    // STROBJ_vEnumStart and STROBJ_bEnum: every glyph in one batch.
    void StartEnumeration() { enumerated_ = false; }
    bool Enumerate(ULONG& count, GLYPHPOS*& glyphs);

    const std::vector<GLYPHPOS>& glyphs() const { return glyphs_; }

private:
    STROBJ object_{};
    std::wstring text_;
    std::vector<GLYPHPOS> glyphs_;
    bool enumerated_ = false;
};

}  // namespace kelm::test::engine
