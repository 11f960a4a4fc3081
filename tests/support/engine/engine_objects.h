// The objects GDI hands a driver with a drawing call: the clip, the colour translation and the
// brush, each with the fields a driver reads filled as GDI fills them.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "scene.h"

namespace kelm::test::engine {

// A rectangle clip: DC_TRIVIAL when the drawing lies inside it, else DC_RECT with the rectangle
// as bounds. Or the clip of an outline: DC_COMPLEX, its bounds those of the outline within the
// surface, its path given by CLIPOBJ_ppoGetPath. Clips of equal rectangles, and of equal
// outlines, share their iUniq, as GDI's do while a DC's clip stays; other clips have their own.
class EngineClip {
public:
    EngineClip(const RECTL& clip, const RECTL& drawing);
    // The outline is in pixels of the surface; `surface` is the rectangle it may draw in.
    EngineClip(const RECTL& surface, SceneClipPath outline);
    ~EngineClip();

    EngineClip(const EngineClip&) = delete;
    EngineClip& operator=(const EngineClip&) = delete;

    CLIPOBJ* get() { return &object_; }
    const RECTL& bounds() const { return object_.rclBounds; }
    // The outline of a DC_COMPLEX clip; null for a rectangle clip.
    const SceneClipPath* outline() const { return outline_ ? &*outline_ : nullptr; }

    // The clip behind a CLIPOBJ the engine gave out; null for a foreign one.
    static EngineClip* Find(const CLIPOBJ* object);

private:
    CLIPOBJ object_{};
    std::optional<SceneClipPath> outline_;
};

// A colour translation from a source bitmap to a destination palette: XO_TABLE with an entry
// an index for an indexed source, XO_TRIVIAL where formats and palettes agree, else no table.
class Translation {
public:
    Translation(ULONG sourceType, ULONG destinationType, std::vector<ULONG> table, bool trivial);

    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;

    XLATEOBJ* get() { return &object_; }

private:
    std::vector<ULONG> table_;
    XLATEOBJ object_{};
};

// A brush: solid (iSolidColor a colour of the destination's palette) or, from the next drawing
// kinds on, a pattern the driver realises. The realisation lives as long as the brush.
class EngineBrush {
public:
    // A solid brush of a colour of the destination's palette.
    explicit EngineBrush(ULONG solidColour);
    ~EngineBrush();

    EngineBrush(const EngineBrush&) = delete;
    EngineBrush& operator=(const EngineBrush&) = delete;

    BRUSHOBJ* get() { return &object_; }

    // The brush behind a BRUSHOBJ the engine gave out; null for a foreign one.
    static EngineBrush* Find(const BRUSHOBJ* object);

    // Memory for the driver's realisation (BRUSHOBJ_pvAllocRbrush): it becomes pvRbrush.
    void* AllocateRealisation(ULONG size);

    // What DrvRealizeBrush is given; the pattern is null for a solid brush.
    SURFOBJ* pattern = nullptr;
    SURFOBJ* mask = nullptr;
    XLATEOBJ* translation = nullptr;
    ULONG hatch = 0;
    SURFOBJ* target = nullptr;

private:
    BRUSHOBJ object_{};
    std::vector<BlockUnit> realisation_;
};

}  // namespace kelm::test::engine
