// A scene's path drawing handed to the driver as GDI hands it: DrvFillPath, DrvStrokePath or
// DrvStrokeAndFillPath where the surface hooks them, with a PATHOBJ of the path in device space,
// the pen's LINEATTRS and world transform, and brushes the driver realises. Where the driver
// declines, GDI's own means: a stroke widened into a path and filled, a fill as rectangles of
// spans through the block transfer; where nothing is hooked (a band bitmap) GDI draws the path.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <optional>

#include "scene.h"
#include "scene_driver.h"

namespace kelm::test::engine {

struct PathCall {
    const DriverCanvas& canvas;
    const Scene& scene;
    FLONG hooks;                                  // of the target surface
    CLIPOBJ* clip;                                // the call's clip
    const RECTL& bounds;                          // the rectangle clip in surface pixels
    const std::optional<SceneClipPath>& outline;  // a clip path in surface pixels
    POINTL brushOrigin;
};

// The smallest rectangle of surface pixels the drawing can touch, its pen's width included.
RECTL PathReach(const PathCall& call, const PathDrawing& drawing);

// Draws the path; false when a call fails or the driver answers DDI_ERROR.
bool DrawPath(const PathCall& call, const PathDrawing& drawing);

}  // namespace kelm::test::engine
