// GDI's drawing of a scene's paths: the pens, brushes and clip paths an application selects, and
// the path drawn with them. The reference picture of a scene uses it on the page, and the
// stand-in engine on a band bitmap where it draws paths itself.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

#include "scene.h"

namespace kelm::test::engine {

// The colour GDI puts on the page: the colour itself, or on a black-and-white page the nearer of
// black and white as its two-colour palette gives them.
COLORREF PageColour(COLORREF colour, bool monochrome);

// A scene brush as a GDI brush; a pattern brush holds the image's bits and colour table.
HBRUSH CreateSceneBrush(const Scene& scene, const SceneBrush& brush, bool monochrome);

// A scene pen as a GDI pen (ExtCreatePen).
HPEN CreateScenePen(const Scene& scene, const ScenePen& pen, bool monochrome);

// Records the figures of the path as the DC's path (BeginPath to EndPath) in its current
// coordinates.
void RecordPath(HDC dc, const ScenePath& path);

// The region GDI makes of the path's inside by the rule (PathToRegion), within `bounds` when
// given, as its rectangles: disjoint, in bands from the top. Empty for a path that encloses
// nothing; none when GDI fails.
std::optional<std::vector<RECT>> PathRegionRectangles(const ScenePath& path, FillRule rule,
                                                      const std::optional<RECTL>& bounds = std::nullopt);

// Narrows the DC's clip to the inside of the clip path, given in page pixels; `origin` is the
// page point that lies at the DC's (0, 0).
void SelectScenePathClip(HDC dc, const SceneClipPath& clip, POINTL origin);

// Draws the path with its brush and pen in page pixels; `origin` is the page point that lies at
// the DC's (0, 0) (a band's origin), so that the brush origin stays the page's top left.
void PaintPathDrawing(HDC dc, const Scene& scene, const PathDrawing& drawing, POINTL origin, bool monochrome);

}  // namespace kelm::test::engine
