// A vector-mode device whose paths, transforms and clip paths come from the stand-in engine, and
// the record readers the path tests share.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "draw_fixture.h"
#include "engine_services.h"
#include "path_objects.h"

namespace kelm::test {

struct PathFixture : DrawFixture {
    engine::EngineImports imports{GetModuleHandleW(nullptr)};
};

// A point of whole pixels in 28.4 fixed point.
POINTFIX Pixel(LONG x, LONG y);
// A closed rectangle of whole pixels as a subpath of `path`.
void AddRectangle(engine::EnginePath& path, LONG left, LONG top, LONG right, LONG bottom);

}  // namespace kelm::test
