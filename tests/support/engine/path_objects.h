// The path and transform objects GDI hands a driver: a PATHOBJ the driver enumerates record by
// record, and an XFORMOBJ it reads or applies. They are built point by point, as GDI builds a
// path from an application's calls; coordinates are 28.4 fixed point (POINTFIX).
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <cstddef>
#include <vector>

#include "scene.h"

namespace kelm::test::engine {

class EnginePath {
public:
    EnginePath();
    ~EnginePath();

    EnginePath(const EnginePath&) = delete;
    EnginePath& operator=(const EnginePath&) = delete;

    // A new subpath at the point; the one before ends open unless it was closed.
    void MoveTo(POINTFIX point);
    void LineTo(POINTFIX point);
    void BezierTo(POINTFIX first, POINTFIX second, POINTFIX end);
    // Closes the current subpath.
    void Close();

    PATHOBJ* get() { return &object_; }

    // The path behind a PATHOBJ the engine gave out; null for a foreign one.
    static EnginePath* Find(const PATHOBJ* object);

    // PATHOBJ_vEnumStart and PATHOBJ_bEnum: one record a call, true while more follow.
    void StartEnumeration() { cursor_ = 0; }
    bool Enumerate(PATHDATA& data);
    // The smallest rectangle holding every point, control points included.
    RECTFX Bounds() const;

private:
    struct Record {
        FLONG flags = 0;
        std::vector<POINTFIX> points;
    };
    Record& Current(FLONG kind);

    PATHOBJ object_{};
    std::vector<Record> records_;
    std::size_t cursor_ = 0;
};

// Adds the figures of a scene path, each point mapped to 28.4 device coordinates by `toDevice`.
template <typename ToDevice>
void AddScenePath(EnginePath& path, const ScenePath& figures, ToDevice toDevice) {
    for (const PathCommand& command : figures.commands) {
        const auto& p = command.points;
        switch (command.verb) {
            case PathVerb::Move:
                path.MoveTo(toDevice(p[0]));
                break;
            case PathVerb::Line:
                path.LineTo(toDevice(p[0]));
                break;
            case PathVerb::Bezier:
                path.BezierTo(toDevice(p[0]), toDevice(p[1]), toDevice(p[2]));
                break;
            case PathVerb::Close:
                path.Close();
                break;
        }
    }
}

// A transform element as FLOATL holds it: a float on x86-64, the bits of one in a DWORD on i686.
FLOATL ToFloatl(float value);

// A transform of world coordinates to device coordinates: x' = eM11 x + eM21 y + eDx,
// y' = eM12 x + eM22 y + eDy.
class EngineTransform {
public:
    explicit EngineTransform(const XFORM& matrix);
    ~EngineTransform();

    EngineTransform(const EngineTransform&) = delete;
    EngineTransform& operator=(const EngineTransform&) = delete;

    XFORMOBJ* get() { return &object_; }
    static EngineTransform* Find(const XFORMOBJ* object);

    // GX_IDENTITY, GX_OFFSET, GX_SCALE or GX_GENERAL, as XFORMOBJ_iGetXform answers.
    ULONG Complexity() const;
    XFORML AsXforml() const;
    // XFORMOBJ_bApplyXform's modes XF_LTOL, XF_INV_LTOL, XF_LTOFX and XF_INV_FXTOL; false for
    // another mode or a transform without an inverse.
    bool Apply(ULONG mode, ULONG count, const void* in, void* out) const;

private:
    XFORMOBJ object_{};
    XFORM matrix_;
};

}  // namespace kelm::test::engine
