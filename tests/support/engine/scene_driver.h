// A scene handed to the driver as GDI hands drawing calls to it: each operation through the
// entry point the surface hooks, or through the engine's own function where it hooks none.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include "engine_surfaces.h"
#include "rendering_library.h"
#include "scene.h"

namespace kelm::test::engine {

struct DriverCanvas {
    const RenderingLibrary& library;
    SURFOBJ* surface;
    const EnginePalette& palette;  // the device's default palette
    POINTL origin;                 // where the surface lies on the page: the band origin
    LONG resolution;               // dots per inch, for the size of fonts
};

// Draws every operation that reaches into the surface; false at the first call that fails.
bool DrawThroughDriver(const DriverCanvas& canvas, const Scene& scene);

}  // namespace kelm::test::engine
