// The engine's path and transform services.
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine_lock.h"
#include "engine_objects.h"
#include "gdi_drawing.h"
#include "path_objects.h"
#include "service_functions.h"

namespace kelm::test::engine::services {
namespace {

constexpr LONG kFixShift = 4;  // 28.4 fixed point

// Paths the engine made for the driver (clip paths); EngDeletePath frees them.
std::map<const PATHOBJ*, std::unique_ptr<EnginePath>>& EnginePaths() {
    static std::map<const PATHOBJ*, std::unique_ptr<EnginePath>> paths;
    return paths;
}

POINTFIX Fix(LONG x, LONG y) { return {x << kFixShift, y << kFixShift}; }

void AddRectangle(EnginePath& path, LONG left, LONG top, LONG right, LONG bottom) {
    path.MoveTo(Fix(left, top));
    path.LineTo(Fix(right, top));
    path.LineTo(Fix(right, bottom));
    path.LineTo(Fix(left, bottom));
    path.Close();
}

}  // namespace

BOOL APIENTRY EngDeletePath(PATHOBJ* path) {
    const EngineLock lock;
    return EnginePaths().erase(path) == 1 ? TRUE : FALSE;
}

// The boundary of the clip's region as a path: for a clip of an outline, the region the outline
// encloses by its rule within the clip's bounds, as its rectangles, each a closed figure (so
// that either fill rule reads the path alike); else the rectangle of the bounds. None when the
// region cannot be had.
PATHOBJ* APIENTRY CLIPOBJ_ppoGetPath(CLIPOBJ* clip) {
    if (clip == nullptr)
        return nullptr;
    auto path = std::make_unique<EnginePath>();
    const EngineClip* found = EngineClip::Find(clip);
    const RECTL& r = clip->rclBounds;
    if (found != nullptr && found->outline() != nullptr) {
        const std::optional<std::vector<RECT>> region =
            PathRegionRectangles(found->outline()->path, found->outline()->rule, r);
        if (!region)
            return nullptr;
        for (const RECT& part : *region)
            AddRectangle(*path, part.left, part.top, part.right, part.bottom);
    } else {
        AddRectangle(*path, r.left, r.top, r.right, r.bottom);
    }
    PATHOBJ* object = path->get();
    const EngineLock lock;
    EnginePaths().emplace(object, std::move(path));
    return object;
}

VOID APIENTRY PATHOBJ_vEnumStart(PATHOBJ* path) {
    if (EnginePath* found = EnginePath::Find(path))
        found->StartEnumeration();
}

BOOL APIENTRY PATHOBJ_bEnum(PATHOBJ* path, PATHDATA* data) {
    EnginePath* found = EnginePath::Find(path);
    if (found == nullptr || data == nullptr)
        return FALSE;
    return found->Enumerate(*data) ? TRUE : FALSE;
}

VOID APIENTRY PATHOBJ_vGetBounds(PATHOBJ* path, PRECTFX bounds) {
    const EnginePath* found = EnginePath::Find(path);
    if (found != nullptr && bounds != nullptr)
        *bounds = found->Bounds();
}

ULONG APIENTRY XFORMOBJ_iGetXform(XFORMOBJ* transform, XFORML* matrix) {
    const EngineTransform* found = EngineTransform::Find(transform);
    if (found == nullptr)
        return DDI_ERROR;
    if (matrix != nullptr)
        *matrix = found->AsXforml();
    return found->Complexity();
}

BOOL APIENTRY XFORMOBJ_bApplyXform(XFORMOBJ* transform, ULONG mode, ULONG count, PVOID in, PVOID out) {
    const EngineTransform* found = EngineTransform::Find(transform);
    return found != nullptr && found->Apply(mode, count, in, out) ? TRUE : FALSE;
}

}  // namespace kelm::test::engine::services
