/*
 * Draws one path of a scene on a surface through the path entry points the driver hooks, and by
 * simpler means when one declines. PathDrawer rounds the path to surface pixels, tries
 * stroke-and-fill, then the fill, then the stroke; a declined stroke is widened by GDI into an
 * outline and filled, and a declined fill becomes rectangles of the block transfer. With no path
 * hook at all, GDI paints straight on the bitmap. PathReach separately estimates how far such a
 * drawing extends.
 */
#include "driver_paths.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine_surfaces.h"
#include "gdi_drawing.h"
#include "path_objects.h"
#include "scene_images.h"
#include "service_functions.h"

namespace kelm::test::engine {
namespace {

constexpr LONG kFixShift = 4;  // 28.4 fixed point
constexpr int kMixBits = 8;
// The same ROP3 stands in the foreground and background bytes, so the transfer needs no mask.
constexpr ROP4 kPatternCopy = 0xF0F0;
constexpr LONG kReachMargin = 2;  // pixels beyond a pen's half width that joins and caps may reach

// The PFN names are pointer types, while the library's Entry is asked with the function type
// behind them.
template <typename Pfn>
using EntryOf = std::remove_pointer_t<Pfn>;

XFORM Identity() { return {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}; }

// The drawing's world transform followed by the move from the page to the surface.
XFORM SurfaceTransform(const PathCall& call, const PathDrawing& drawing) {
    XFORM transform = drawing.transform.value_or(Identity());
    // The origin comes off the translation, after scaling, so it counts in pixels: with a scale of
    // 2, eDx 10 and origin 4, x = 5 lands at 2 * 5 + 10 - 4 = 16.
    transform.eDx -= static_cast<float>(call.canvas.origin.x);
    transform.eDy -= static_cast<float>(call.canvas.origin.y);
    return transform;
}

ScenePath DevicePath(const PathCall& call, const PathDrawing& drawing) {
    const XFORM t = SurfaceTransform(call, drawing);
    ScenePath device = drawing.path;
    for (PathCommand& command : device.commands) {
        for (POINTL& p : command.points) {
            const auto x = static_cast<float>(p.x);
            const auto y = static_cast<float>(p.y);
            // lround takes halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
            p = {std::lround(t.eM11 * x + t.eM21 * y + t.eDx), std::lround(t.eM12 * x + t.eM22 * y + t.eDy)};
        }
    }
    return device;
}

std::unique_ptr<EnginePath> EnginePathOf(const ScenePath& device) {
    auto path = std::make_unique<EnginePath>();
    // Pixel 3 becomes 48; the fraction bits are zero because the points are already whole pixels.
    AddScenePath(*path, device, [](POINTL p) { return POINTFIX{p.x << kFixShift, p.y << kFixShift}; });
    return path;
}

// Cuts a path into the dashes of a geometric pen's style (dash, gap, dash, ... in world units,
// starting again at each figure), each dash an open figure of its own, as GDI widens a styled
// pen. Curves are followed as fine polylines. Square caps become part of each dash, half the
// pen's width at either end, so that the dashes are widened with flat caps. A style of no length
// leaves the path whole.
class DashCutter {
public:
    explicit DashCutter(const ScenePen& pen)
        : style_(pen.style), extension_(pen.cap == PS_ENDCAP_SQUARE ? pen.width / 2 : 0) {}

    // Walks the figures with the state left by the previous command and moves the collected dashes
    // out at the end, so a cutter serves one path.
    ScenePath Cut(const ScenePath& path) {
        // This also holds for an empty style, which keeps style_[0] and the remainder by its size
        // valid below. With all lengths zero the loop in Segment would not advance.
        if (std::all_of(style_.begin(), style_.end(), [](DWORD length) { return length == 0; }))
            return path;
        Point start{0, 0};
        for (const PathCommand& command : path.commands) {
            const Point end = PointOf(command.points[command.verb == PathVerb::Bezier ? 2 : 0]);
            switch (command.verb) {
                case PathVerb::Move:
                    StartFigure(end);
                    start = end;
                    break;
                case PathVerb::Line:
                    Segment(end);
                    break;
                case PathVerb::Bezier:
                    Curve(at_, PointOf(command.points[0]), PointOf(command.points[1]), end);
                    break;
                case PathVerb::Close:
                    // The closing line is dashed like any other, and the last dash stays apart
                    // from the first even where they meet.
                    Segment(start);
                    break;
            }
        }
        // The path may end inside a dash, which is still held in dash_.
        EndDash();
        return std::move(dashes_);
    }

private:
    struct Point {
        double x, y;
    };
    static constexpr int kCurveSteps = 64;

    static Point PointOf(POINTL p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

    void StartFigure(Point at) {
        // Must come before the resets: it finishes the previous figure's dash from on_, dash_ and
        // direction_.
        EndDash();
        at_ = at;
        element_ = 0;
        left_ = style_[0];
        on_ = true;
        dash_ = {at_};
        dashStart_.reset();
    }

    // The points come by value because Segment moves at_, which the caller passes as p0. The
    // weights are the cubic Bernstein polynomials; at the last step t is 1 and the point is
    // exactly p3.
    void Curve(Point p0, Point p1, Point p2, Point p3) {
        for (int step = 1; step <= kCurveSteps; ++step) {
            const double t = static_cast<double>(step) / kCurveSteps, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            Segment({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
        }
    }

    // Spends the segment's length on the style elements and carries the rest over in left_. With
    // style 10, 5 and a first segment of 32, the dashes are 0 to 10 and 15 to 25, and a third
    // opens at 30 with 8 left for the next segment.
    void Segment(Point end) {
        const double length = std::hypot(end.x - at_.x, end.y - at_.y);
        // A segment of no length has no direction, and the division below would fail.
        if (length == 0)
            return;
        direction_ = {(end.x - at_.x) / length, (end.y - at_.y) / length};
        // A figure's first dash is opened before any direction is known; later dashes get theirs
        // where the loop opens them.
        if (on_ && !dashStart_)
            dashStart_ = direction_;
        double done = 0;
        // The strict comparison leaves an element that ends exactly at the segment's end uncut:
        // left_ falls to 0, and the next segment makes the cut at its own start.
        while (length - done > left_) {
            done += left_;
            const Point cut{at_.x + direction_.x * done, at_.y + direction_.y * done};
            if (on_) {
                dash_.push_back(cut);
                EndDash();
            } else {
                dash_ = {cut};
                dashStart_ = direction_;
            }
            on_ = !on_;
            element_ = (element_ + 1) % style_.size();
            left_ = style_[element_];
        }
        left_ -= length - done;
        if (on_)
            dash_.push_back(end);
        at_ = end;
    }

    void EndDash() {
        // Without a direction the dash has seen no segment of any length, so a figure that is just
        // a move gives nothing.
        if (on_ && !dash_.empty() && dashStart_) {
            Point& first = dash_.front();
            // The front moves back against the dash's first direction, and the end moves on along
            // its last. For a square cap and a width of 10, a dash from 20 to 50 becomes 15 to 55.
            first = {first.x - dashStart_->x * extension_, first.y - dashStart_->y * extension_};
            if (dash_.size() == 1)
                dash_.push_back(dash_.front());
            Point& last = dash_.back();
            last = {last.x + direction_.x * extension_, last.y + direction_.y * extension_};
            dashes_.MoveTo(std::lround(dash_.front().x), std::lround(dash_.front().y));
            for (std::size_t i = 1; i < dash_.size(); ++i)
                dashes_.LineTo(std::lround(dash_[i].x), std::lround(dash_[i].y));
        }
        // An empty dash_ makes a second call do nothing, as when a figure ends in a gap.
        dash_.clear();
        dashStart_.reset();
    }

    // Refers to the pen's own vector, so the pen must outlive the cutter.
    const std::vector<DWORD>& style_;
    double extension_;  // of each dash at either end
    ScenePath dashes_;
    std::vector<Point> dash_;
    std::optional<Point> dashStart_;  // the direction at the dash's first point
    Point direction_{1, 0};           // of the segment in hand
    Point at_{0, 0};
    std::size_t element_ = 0;
    double left_ = 0;  // of the style element in force
    bool on_ = true;
};

bool IsHatch(const std::optional<SceneBrush>& brush) {
    return brush && brush->kind == SceneBrush::Kind::Hatch;
}

// GDI draws the scene's drawing under an opaque background mode when it holds a hatch brush.
bool OpaqueMode(const PathDrawing& drawing) {
    return IsHatch(drawing.fill) || (drawing.pen && IsHatch(drawing.pen->brush));
}

// Copy-pen in front and behind, as GDI forms the mix: only the gaps of a hatch and of a style
// follow the background mode and are left alone under a transparent one. A pattern brush paints
// both its colours whatever the mode.
MIX MixOf(const PathDrawing& drawing, const SceneBrush& brush, bool styled) {
    // The low byte is the foreground mix and the high byte the background: R2_COPYPEN (13) in both
    // gives 0x0D0D, and R2_NOP (11) behind gives 0x0B0D.
    const bool transparent = !OpaqueMode(drawing) && (brush.kind == SceneBrush::Kind::Hatch || styled);
    return R2_COPYPEN | ((transparent ? R2_NOP : R2_COPYPEN) << kMixBits);
}

SceneBrush PenBrush(const ScenePen& pen) {
    // A cosmetic pen takes its plain colour even when the scene gives it a brush.
    return pen.brush && pen.geometric ? *pen.brush : SceneBrush::Solid(pen.colour);
}

// A pen's LINEATTRS: a geometric pen's width and style in world units as floats, a cosmetic
// pen's style in pixels as integers.
class EngineLine {
public:
    explicit EngineLine(const ScenePen& pen) {
        for (DWORD length : pen.style) {
            FLOAT_LONG element{};
            if (pen.geometric)
                element.e = ToFloatl(static_cast<float>(length));
            else
                element.l = static_cast<LONG>(length);
            style_.push_back(element);
        }
        attributes_.fl = (pen.geometric ? LA_GEOMETRIC : 0) | (style_.empty() ? 0 : LA_STYLED);
        attributes_.iJoin = pen.join == PS_JOIN_BEVEL   ? JOIN_BEVEL
                            : pen.join == PS_JOIN_MITER ? JOIN_MITER
                                                        : JOIN_ROUND;
        attributes_.iEndCap = pen.cap == PS_ENDCAP_SQUARE ? ENDCAP_SQUARE
                              : pen.cap == PS_ENDCAP_FLAT ? ENDCAP_BUTT
                                                          : ENDCAP_ROUND;
        if (pen.geometric)
            attributes_.elWidth.e = ToFloatl(pen.width);
        else
            attributes_.elWidth.l = 1;
        attributes_.eMiterLimit = ToFloatl(pen.miterLimit);
        attributes_.cstyle = static_cast<ULONG>(style_.size());
        // Taken after the last push_back, since a growing vector would move its elements.
        attributes_.pstyle = style_.empty() ? nullptr : style_.data();
    }
    // attributes_ points into this object's style_; a copy would still point into the first
    // object's.
    EngineLine(const EngineLine&) = delete;
    EngineLine& operator=(const EngineLine&) = delete;

    LINEATTRS* get() { return &attributes_; }

private:
    std::vector<FLOAT_LONG> style_;
    LINEATTRS attributes_{};
};

class PathDrawer {
public:
    PathDrawer(const PathCall& call, const PathDrawing& drawing)
        : call_(call), drawing_(drawing), brushOrigin_(call.brushOrigin) {}

    bool Draw() {
        if ((call_.hooks & (HOOK_FILLPATH | HOOK_STROKEPATH | HOOK_STROKEANDFILLPATH)) == 0)
            return PaintWithGdi();
        const ScenePath device = DevicePath(call_, drawing_);
        if (drawing_.fill && drawing_.pen && (call_.hooks & HOOK_STROKEANDFILLPATH) != 0) {
            const BOOL answer = StrokeAndFill(device);
            // There are three cases: TRUE means drawn, FALSE goes on to the separate fill and
            // stroke, and any other value, such as DDI_ERROR, fails the drawing with no fallback.
            // Fill and Stroke read their answers the same way.
            if (answer != FALSE)
                return answer == TRUE;
        }
        // The fill goes first so that the pen lies over it. A failed fill leaves the stroke
        // undrawn, and a drawing with neither counts as drawn.
        return (!drawing_.fill ||
                Fill(device, drawing_.rule, *drawing_.fill, MixOf(drawing_, *drawing_.fill, false))) &&
               (!drawing_.pen || Stroke(device));
    }

private:
    template <typename Pfn>
    auto* Entry(ULONG index) const {
        return call_.canvas.library.Entry<EntryOf<Pfn>>(index);
    }

    BOOL StrokeAndFill(const ScenePath& device) {
        auto* strokeAndFill = Entry<PFN_DrvStrokeAndFillPath>(INDEX_DrvStrokeAndFillPath);
        if (strokeAndFill == nullptr)
            return FALSE;
        const std::unique_ptr<EnginePath> path = EnginePathOf(device);
        // The path is already in surface pixels; the transform goes along for the pen, whose width
        // and dashes are in world units.
        EngineTransform transform(SurfaceTransform(call_, drawing_));
        EngineLine line(*drawing_.pen);
        DriverBrush pen(call_.scene, PenBrush(*drawing_.pen), call_.canvas.palette, call_.canvas.surface);
        DriverBrush fill(call_.scene, *drawing_.fill, call_.canvas.palette, call_.canvas.surface);
        return strokeAndFill(call_.canvas.surface, path->get(), call_.clip, transform.get(), pen.get(),
                             line.get(), fill.get(), &brushOrigin_, MixOf(drawing_, *drawing_.fill, false),
                             drawing_.rule == FillRule::Winding ? FP_WINDINGMODE : FP_ALTERNATEMODE);
    }

    // DrvFillPath, or the spans of the path when the driver declines or has none.
    bool Fill(const ScenePath& device, FillRule rule, const SceneBrush& brush, MIX mix) {
        auto* fillPath =
            (call_.hooks & HOOK_FILLPATH) != 0 ? Entry<PFN_DrvFillPath>(INDEX_DrvFillPath) : nullptr;
        if (fillPath != nullptr) {
            const std::unique_ptr<EnginePath> path = EnginePathOf(device);
            DriverBrush driverBrush(call_.scene, brush, call_.canvas.palette, call_.canvas.surface);
            const BOOL answer =
                fillPath(call_.canvas.surface, path->get(), call_.clip, driverBrush.get(), &brushOrigin_, mix,
                         rule == FillRule::Winding ? FP_WINDINGMODE : FP_ALTERNATEMODE);
            if (answer != FALSE)
                return answer == TRUE;
        }
        return FillSpans(device, rule, brush);
    }

    // DrvStrokePath, or the outline of the stroke filled when the driver declines or has none.
    bool Stroke(const ScenePath& device) {
        const SceneBrush brush = PenBrush(*drawing_.pen);
        auto* strokePath =
            (call_.hooks & HOOK_STROKEPATH) != 0 ? Entry<PFN_DrvStrokePath>(INDEX_DrvStrokePath) : nullptr;
        if (strokePath != nullptr) {
            const std::unique_ptr<EnginePath> path = EnginePathOf(device);
            EngineTransform transform(SurfaceTransform(call_, drawing_));
            EngineLine line(*drawing_.pen);
            DriverBrush driverBrush(call_.scene, brush, call_.canvas.palette, call_.canvas.surface);
            const BOOL answer =
                strokePath(call_.canvas.surface, path->get(), call_.clip, transform.get(), driverBrush.get(),
                           &brushOrigin_, line.get(), MixOf(drawing_, brush, !drawing_.pen->style.empty()));
            if (answer != FALSE)
                return answer == TRUE;
        }
        const std::optional<ScenePath> widened = Widened();
        // The widened outline is already in surface pixels. Winding keeps it whole where the
        // stroke crosses itself; the alternate rule would leave holes there. The dashes are cut by
        // now, so the mix no longer depends on a style.
        return widened && Fill(*widened, FillRule::Winding, brush, MixOf(drawing_, brush, false));
    }

    // GDI's WidenPath of the drawing's path with its pen, in surface pixels.
    std::optional<ScenePath> Widened() const {
        HDC dc = CreateCompatibleDC(nullptr);
        if (dc == nullptr)
            return std::nullopt;
        // SetWorldTransform fails in the default graphics mode.
        SetGraphicsMode(dc, GM_ADVANCED);
        const XFORM transform = SurfaceTransform(call_, drawing_);
        SetWorldTransform(dc, &transform);
        // Wine widens a styled pen as a solid one: the dashes are cut first and widened solid.
        ScenePen solid = *drawing_.pen;
        const bool styled = !solid.style.empty();
        solid.style.clear();
        // With the square cap kept, a pen of width 10 would lengthen each dash by 10 at either end
        // instead of 5.
        if (styled && solid.cap == PS_ENDCAP_SQUARE)
            solid.cap = PS_ENDCAP_FLAT;
        HPEN pen = CreateScenePen(call_.scene, solid, false);
        const HGDIOBJ previous = SelectObject(dc, pen);
        SetMiterLimit(dc, drawing_.pen->miterLimit, nullptr);
        // Records the path in world units, not the device path: the DC's transform maps it, and so
        // the pen's width is scaled with it. The pen and miter limit must be set before WidenPath
        // reads them.
        RecordPath(dc, styled ? DashCutter(*drawing_.pen).Cut(drawing_.path) : drawing_.path);
        std::optional<ScenePath> widened;
        if (WidenPath(dc)) {
            // GetPath answers in logical units by undoing the DC's transform. With the identity in
            // place, the points come out as surface pixels.
            ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
            widened = PathOfDc(dc);
        }
        // The pen must leave the DC before it can be deleted. These steps also run when widening
        // has failed.
        SelectObject(dc, previous);
        DeleteObject(pen);
        DeleteDC(dc);
        return widened;
    }

    static std::optional<ScenePath> PathOfDc(HDC dc) {
        // The first call just asks for the number of points. An error (-1) and an empty path (0)
        // both give none, and Stroke then returns false.
        const int count = GetPath(dc, nullptr, nullptr, 0);
        if (count <= 0)
            return std::nullopt;
        std::vector<POINT> points(static_cast<std::size_t>(count));
        std::vector<BYTE> types(static_cast<std::size_t>(count));
        if (GetPath(dc, points.data(), types.data(), count) != count)
            return std::nullopt;
        ScenePath path;
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The close flag shares the byte with the point's kind: a line that closes its figure
            // is 3, which becomes PT_LINETO (2) here.
            const BYTE type = types[i] & ~PT_CLOSEFIGURE;
            if (type == PT_MOVETO) {
                path.MoveTo(points[i].x, points[i].y);
            } else if (type == PT_BEZIERTO && i + 2 < points.size()) {
                path.BezierTo({points[i].x, points[i].y}, {points[i + 1].x, points[i + 1].y},
                              {points[i + 2].x, points[i + 2].y});
                // Steps to the curve's last point, whose type byte can carry the close flag tested
                // below; the loop's own increment then reaches the next command.
                i += 2;
            } else {
                path.LineTo(points[i].x, points[i].y);
            }
            if ((types[i] & PT_CLOSEFIGURE) != 0)
                path.Close();
        }
        return path;
    }

    // The path's region as rectangles, each a pattern copy of the brush through the block transfer.
    bool FillSpans(const ScenePath& device, FillRule rule, const SceneBrush& brush) {
        // No value is a failure, but an empty list draws nothing and succeeds.
        const std::optional<std::vector<RECT>> rectangles = PathRegionRectangles(device, rule);
        if (!rectangles)
            return false;
        // An unhooked transfer goes to the engine's own function, which takes just bitmaps and
        // solid brushes. A hooked one that the library lacks gives null and fails.
        auto* bitBlt =
            (call_.hooks & HOOK_BITBLT) != 0 ? Entry<PFN_DrvBitBlt>(INDEX_DrvBitBlt) : &services::EngBitBlt;
        if (bitBlt == nullptr)
            return false;
        // One brush and one origin serve all the rectangles, so a pattern runs on across their
        // edges.
        DriverBrush driverBrush(call_.scene, brush, call_.canvas.palette, call_.canvas.surface);
        for (const RECT& r : *rectangles) {
            RECTL target{r.left, r.top, r.right, r.bottom};
            // The first failure ends the loop, and rectangles drawn before it stay on the surface.
            if (!bitBlt(call_.canvas.surface, nullptr, nullptr, call_.clip, nullptr, &target, nullptr,
                        nullptr, driverBrush.get(), &brushOrigin_, kPatternCopy))
                return false;
        }
        return true;
    }

    // GDI draws the whole drawing on the surface's bitmap, inside the call's clip.
    bool PaintWithGdi() {
        EngineSurface* surface = FindSurface(call_.canvas.surface);
        if (surface == nullptr || surface->object.iType != STYPE_BITMAP)
            return false;
        const SurfaceDc dc(*surface, SurfaceDc::Use::Write);
        if (!dc.ready())
            return false;
        // Saved before the clip changes, so that RestoreDC takes the clip off again.
        const int saved = SaveDC(dc.get());
        HRGN region =
            CreateRectRgn(call_.bounds.left, call_.bounds.top, call_.bounds.right, call_.bounds.bottom);
        // SelectClipRgn replaces the clip, so it must come before the outline. It works on a copy,
        // and the region can be deleted at once.
        SelectClipRgn(dc.get(), region);
        DeleteObject(region);
        if (call_.outline)
            SelectScenePathClip(dc.get(), *call_.outline, {0, 0});
        PaintPathDrawing(dc.get(), call_.scene, drawing_, call_.canvas.origin,
                         surface->object.iBitmapFormat == BMF_1BPP);
        RestoreDC(dc.get(), saved);
        return true;
    }

    const PathCall& call_;
    const PathDrawing& drawing_;
    // A copy, because the entry points take a pointer to a non-const point and the call is const.
    POINTL brushOrigin_;
};

}  // namespace

RECTL PathReach(const PathCall& call, const PathDrawing& drawing) {
    const RECTL reach = DevicePath(call, drawing).Bounds();
    LONG margin = kReachMargin;
    if (drawing.pen && drawing.pen->geometric) {
        const XFORM t = drawing.transform.value_or(Identity());
        // The longer of the two transformed unit axes, so unequal scaling is measured by its
        // larger side.
        const float scale = std::max(std::hypot(t.eM11, t.eM12), std::hypot(t.eM21, t.eM22));
        const float miter =
            drawing.pen->join == PS_JOIN_MITER ? std::max(drawing.pen->miterLimit, 1.0f) : 1.0f;
        // Uses the pen's full width. Width 10 at scale 2 adds 20 to the margin of 2; with miter
        // joins and a limit of 10 it adds 200. A cosmetic pen keeps the 2.
        margin += static_cast<LONG>(std::ceil(drawing.pen->width * scale * miter));
    }
    return {reach.left - margin, reach.top - margin, reach.right + margin, reach.bottom + margin};
}

bool DrawPath(const PathCall& call, const PathDrawing& drawing) { return PathDrawer(call, drawing).Draw(); }

}  // namespace kelm::test::engine
