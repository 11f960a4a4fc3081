// The engine's path and transform services.
#include <map>
#include <memory>

#include "engine_objects.h"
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

}  // namespace

BOOL APIENTRY EngDeletePath(PATHOBJ* path) { return EnginePaths().erase(path) == 1 ? TRUE : FALSE; }

// The clip's region as a path: the outline of a clip of one, else the rectangle of its bounds,
// closed.
PATHOBJ* APIENTRY CLIPOBJ_ppoGetPath(CLIPOBJ* clip) {
    if (clip == nullptr)
        return nullptr;
    auto path = std::make_unique<EnginePath>();
    const EngineClip* found = EngineClip::Find(clip);
    if (found != nullptr && found->outline() != nullptr) {
        AddScenePath(*path, found->outline()->path, [](POINTL p) { return Fix(p.x, p.y); });
    } else {
        const RECTL& r = clip->rclBounds;
        path->MoveTo(Fix(r.left, r.top));
        path->LineTo(Fix(r.right, r.top));
        path->LineTo(Fix(r.right, r.bottom));
        path->LineTo(Fix(r.left, r.bottom));
        path->Close();
    }
    PATHOBJ* object = path->get();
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
