/*
 * Builds paths and transforms behind the PATHOBJ and XFORMOBJ a driver is given, and answers
 * questions about them. Each owner registers the address of its embedded object on construction
 * and removes it on destruction, so that Find can lead from the bare object back to it. Path
 * segments gather in records of one kind each, lines or Beziers, which Enumerate hands out one at
 * a time from a shared cursor. Transforms map points forwards or backwards in floating point and
 * round at the end.
 */
#include "path_objects.h"

#include "object_registry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <type_traits>

namespace kelm::test::engine {
namespace {

constexpr float kFixOne = 16.0f;  // 28.4 fixed point

LONG Round(float value) { return static_cast<LONG>(std::lround(value)); }

}  // namespace

FLOATL ToFloatl(float value) {
    if constexpr (std::is_same_v<FLOATL, float>)
        return value;
    else
        return std::bit_cast<FLOATL>(value);
}

// The registry key is the address of the member, so the owner must stay where it was constructed.
EnginePath::EnginePath() { ObjectRegistry<PATHOBJ, EnginePath>::Add(&object_, this); }

EnginePath::~EnginePath() { ObjectRegistry<PATHOBJ, EnginePath>::Remove(&object_); }

EnginePath* EnginePath::Find(const PATHOBJ* object) {
    return ObjectRegistry<PATHOBJ, EnginePath>::Find(object);
}

void EnginePath::MoveTo(POINTFIX point) {
    // Only the next start shows that the previous subpath is over, so its last record is marked
    // here.
    if (!records_.empty())
        records_.back().flags |= PD_ENDSUBPATH;
    records_.push_back({PD_BEGINSUBPATH, {point}});
}

// The record the next segment of the kind goes into: the last one while it holds that kind (a
// subpath's first record holds only its start point until a segment comes), else a new one.
EnginePath::Record& EnginePath::Current(FLONG kind) {
    if (records_.empty())
        MoveTo({0, 0});
    // The first record comes from MoveTo, so the search backwards finds a start. MoveTo takes the
    // point by value, so it holds a copy when records_ grows.
    if ((records_.back().flags & PD_ENDSUBPATH) != 0) {
        // A segment after a closed figure starts a new one at the closed figure's start.
        auto begin = std::find_if(records_.rbegin(), records_.rend(),
                                  [](const Record& r) { return (r.flags & PD_BEGINSUBPATH) != 0; });
        MoveTo(begin->points.front());
    }
    Record& last = records_.back();
    // The kind is either 0 for lines or PD_BEZIERS. A record holding just a start point has no
    // PD_BEZIERS and so takes a line directly; for a Bezier it is converted below.
    if ((last.flags & PD_BEZIERS) == kind)
        return last;
    if ((last.flags & PD_BEGINSUBPATH) != 0 && last.points.size() == 1) {
        last.flags |= kind;
        return last;
    }
    // A change of kind within a subpath continues from the last point of the previous record, so
    // the new record has no begin flag and repeats no point. A move, a line and a Bezier give two
    // records, with 2 and 3 points.
    records_.push_back({kind, {}});
    return records_.back();
}

void EnginePath::LineTo(POINTFIX point) {
    Current(0).points.push_back(point);
    ++object_.cCurves;
}

void EnginePath::BezierTo(POINTFIX first, POINTFIX second, POINTFIX end) {
    Record& record = Current(PD_BEZIERS);
    record.points.insert(record.points.end(), {first, second, end});
    ++object_.cCurves;
    object_.fl |= PO_BEZIERS;
}

void EnginePath::Close() {
    if (!records_.empty())
        records_.back().flags |= PD_CLOSEFIGURE | PD_ENDSUBPATH;
}

bool EnginePath::Enumerate(PATHDATA& data) {
    if (cursor_ >= records_.size()) {
        data = {0, 0, nullptr};
        return false;
    }
    Record& record = records_[cursor_++];
    // No later MoveTo marks the end of the last subpath, so it is marked when its record is handed
    // out.
    if (cursor_ == records_.size())
        record.flags |= PD_ENDSUBPATH;
    // The driver gets a pointer into the record's own vector, valid until the path is changed or
    // destroyed.
    data = {record.flags, static_cast<ULONG>(record.points.size()), record.points.data()};
    // False comes together with the last record, not after it: with two records the calls answer
    // true, then false, and both deliver points. A caller must use the data before it looks at the
    // result.
    return cursor_ < records_.size();
}

RECTFX EnginePath::Bounds() const {
    RECTFX bounds{0, 0, 0, 0};
    bool first = true;
    for (const Record& record : records_) {
        for (const POINTFIX& point : record.points) {
            // The first point replaces the zero rectangle, which would otherwise pull the origin
            // into the bounds. A path without points keeps the zeros.
            if (first) {
                bounds = {point.x, point.y, point.x, point.y};
                first = false;
            }
            bounds = {std::min(bounds.xLeft, point.x), std::min(bounds.yTop, point.y),
                      std::max(bounds.xRight, point.x), std::max(bounds.yBottom, point.y)};
        }
    }
    return bounds;
}

EngineTransform::EngineTransform(const XFORM& matrix) : matrix_(matrix) {
    ObjectRegistry<XFORMOBJ, EngineTransform>::Add(&object_, this);
}

EngineTransform::~EngineTransform() { ObjectRegistry<XFORMOBJ, EngineTransform>::Remove(&object_); }

EngineTransform* EngineTransform::Find(const XFORMOBJ* object) {
    return ObjectRegistry<XFORMOBJ, EngineTransform>::Find(object);
}

// Tests go from the most general part to the least, so a rotation with an offset is GX_GENERAL. A
// mirroring such as eM11 = -1 counts as GX_SCALE.
ULONG EngineTransform::Complexity() const {
    if (matrix_.eM12 != 0.0f || matrix_.eM21 != 0.0f)
        return GX_GENERAL;
    if (matrix_.eM11 != 1.0f || matrix_.eM22 != 1.0f)
        return GX_SCALE;
    return matrix_.eDx != 0.0f || matrix_.eDy != 0.0f ? GX_OFFSET : GX_IDENTITY;
}

XFORML EngineTransform::AsXforml() const {
    return {ToFloatl(matrix_.eM11), ToFloatl(matrix_.eM12), ToFloatl(matrix_.eM21),
            ToFloatl(matrix_.eM22), ToFloatl(matrix_.eDx),  ToFloatl(matrix_.eDy)};
}

bool EngineTransform::Apply(ULONG mode, ULONG count, const void* in, void* out) const {
    const bool inverse = mode == XF_INV_LTOL || mode == XF_INV_FXTOL;
    const float determinant = matrix_.eM11 * matrix_.eM22 - matrix_.eM12 * matrix_.eM21;
    // The determinant matters only to the inverse modes, which divide by it; a forward mapping may
    // flatten points onto a line.
    if (mode > XF_INV_FXTOL || in == nullptr || out == nullptr || (inverse && determinant == 0.0f))
        return false;
    // Fixed-point input 24 stands for 1.5, and a result of 1.5 goes out as 24 in XF_LTOFX.
    const float inScale = mode == XF_INV_FXTOL ? 1.0f / kFixOne : 1.0f;
    const float outScale = mode == XF_LTOFX ? kFixOne : 1.0f;
    const auto* from = static_cast<const POINTL*>(in);  // POINTFIX has the same layout
    auto* to = static_cast<POINTL*>(out);
    for (ULONG i = 0; i < count; ++i) {
        // Both coordinates are read before the result is stored, so input and output may be the
        // same array.
        float x = static_cast<float>(from[i].x) * inScale;
        float y = static_cast<float>(from[i].y) * inScale;
        float u = 0.0f;
        float v = 0.0f;
        if (inverse) {
            x -= matrix_.eDx;
            y -= matrix_.eDy;
            // The offset comes off first, then the inverse 2 x 2 matrix applies. With eM11 = eM22
            // = 2 and eDx = 10, device x 30 becomes 20, then 2 * 20 / 4 = 10.
            u = (matrix_.eM22 * x - matrix_.eM21 * y) / determinant;
            v = (matrix_.eM11 * y - matrix_.eM12 * x) / determinant;
        } else {
            u = matrix_.eM11 * x + matrix_.eM21 * y + matrix_.eDx;
            v = matrix_.eM12 * x + matrix_.eM22 * y + matrix_.eDy;
        }
        to[i] = {Round(u * outScale), Round(v * outScale)};
    }
    return true;
}

}  // namespace kelm::test::engine
