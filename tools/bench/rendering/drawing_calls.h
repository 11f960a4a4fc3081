// The small drawing calls of the drawing benchmark, made two ways: straight into the rendering
// library's entry points with engine objects built once, as GDI keeps them while a DC's font,
// brush and pen stay, and into a memory metafile through GDI's own calls.
//
// A page of calls repeats a fixed mix of ten: four strings of a few characters (the faces taking
// turns), three small solid fills and three short cosmetic strokes of two segments, over a grid
// of places on the page.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine_device.h"
#include "engine_objects.h"
#include "font_objects.h"
#include "path_objects.h"

namespace kelm::bench {

// What the calls draw, in page pixels; both sides draw the same.
struct DrawingPlan {
    struct Text {
        std::size_t font;
        std::wstring characters;  // glyph indexes of the font when the plan draws by index
        POINTL origin;
    };
    struct Fill {
        RECTL target;
        std::size_t colour;
    };
    struct Stroke {
        std::vector<POINTL> points;
        std::size_t colour;
    };
    struct Font {
        std::wstring face;
        LONG emHeight;
    };
    std::vector<Font> fonts;
    bool glyphIndexes = false;
    std::vector<Text> texts;
    std::vector<Fill> fills;
    std::vector<Stroke> strokes;
    std::vector<COLORREF> colours;
};

// The mix: strings in three faces, fills and strokes, at places spread over the page.
DrawingPlan MixedPlan(LONG pageWidth, LONG pageHeight);
// Strings of glyph indexes only: `distinctGlyphs` of them over four sizes of one face, each glyph
// drawn `repeats` times, a string a call.
DrawingPlan GlyphPlan(LONG pageWidth, LONG pageHeight, std::size_t distinctGlyphs, std::size_t repeats);

// The calls of a plan into the driver of one device, its objects made once.
class DriverCalls {
public:
    DriverCalls(test::engine::EngineDevice& device, const DrawingPlan& plan);
    DriverCalls(const DriverCalls&) = delete;
    DriverCalls& operator=(const DriverCalls&) = delete;

    bool ready() const;
    // Calls `first` to `end` of the plan's sequence (see the mix above); false at the first
    // failing call.
    bool Draw(std::size_t first, std::size_t end);
    // A whole page of `count` calls: DrvStartPage, the calls, DrvSendPage.
    bool Page(std::size_t count);

private:
    test::engine::EngineDevice& device_;
    const DrawingPlan& plan_;
    std::vector<std::unique_ptr<test::engine::EngineFont>> fonts_;
    std::vector<std::unique_ptr<test::engine::EngineString>> strings_;
    std::vector<std::unique_ptr<test::engine::EngineBrush>> brushes_;
    std::vector<std::unique_ptr<test::engine::EnginePath>> paths_;
    std::unique_ptr<test::engine::EngineClip> clip_;
    std::unique_ptr<test::engine::EngineTransform> identity_;
    LINEATTRS line_{};
    POINTL brushOrigin_{0, 0};
    PFN_DrvTextOut textOut_ = nullptr;
    PFN_DrvBitBlt bitBlt_ = nullptr;
    PFN_DrvStrokePath strokePath_ = nullptr;
};

// An enhanced metafile in memory, deleted with its owner.
class MemoryMetafile {
public:
    explicit MemoryMetafile(HENHMETAFILE handle) : handle_(handle) {}
    ~MemoryMetafile();
    MemoryMetafile(const MemoryMetafile&) = delete;
    MemoryMetafile& operator=(const MemoryMetafile&) = delete;

    bool valid() const { return handle_ != nullptr; }

private:
    HENHMETAFILE handle_;
};

// The same calls through GDI into a memory metafile: ExtTextOutW with the font selected when it
// changes, FillRect, and Polyline with the pen selected when it changes.
class MetafileCalls {
public:
    explicit MetafileCalls(const DrawingPlan& plan);
    ~MetafileCalls();
    MetafileCalls(const MetafileCalls&) = delete;
    MetafileCalls& operator=(const MetafileCalls&) = delete;

    bool ready() const;
    // A metafile of `count` calls.
    MemoryMetafile Record(std::size_t count) const;

private:
    const DrawingPlan& plan_;
    std::vector<HFONT> fonts_;
    std::vector<HBRUSH> brushes_;
    std::vector<HPEN> pens_;
};

}  // namespace kelm::bench
