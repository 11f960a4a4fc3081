/*
 * Turns a scene's brushes, pens and paths into GDI objects and calls on a device context. Brushes
 * and pens both go through one LOGBRUSH builder, and solid and hatch colours are first reduced to
 * black or white when the page is monochrome. Clipping, painting and region extraction all replay
 * the path through the same recorder, so they see identical figures. The fill mode has to be set
 * before a path is turned into a region, a clip or a fill, and coordinate mapping before it is
 * recorded.
 */
#include "gdi_drawing.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "palette_colours.h"

namespace kelm::test::engine {
namespace {

// The order matters: PageColour reads index 0 as black and any other index as white.
const RGBQUAD kBlackAndWhite[] = {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}};

// A packed DIB (header, colour table, bits) as CreateDIBPatternBrushPt takes it.
std::vector<std::uint8_t> PackedDib(const SceneImage& image) {
    // The three parts lie back to back without padding. With a two-entry palette the table starts
    // at byte 40 and the bits at 40 + 2 * 4 = 48.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = image.width;
    // A negative height marks rows stored from the top down.
    header.biHeight = image.topDown ? -image.height : image.height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(image.bitsPerPixel);
    header.biCompression = BI_RGB;
    header.biClrUsed = static_cast<DWORD>(image.palette.size());
    const std::size_t tableBytes = image.palette.size() * sizeof(RGBQUAD);
    std::vector<std::uint8_t> packed(sizeof header + tableBytes + image.bits.size());
    std::memcpy(packed.data(), &header, sizeof header);
    // An image without a palette has no table to copy, and the data pointer of an empty vector may
    // be null.
    if (tableBytes != 0)
        std::memcpy(packed.data() + sizeof header, image.palette.data(), tableBytes);
    std::memcpy(packed.data() + sizeof header + tableBytes, image.bits.data(), image.bits.size());
    return packed;
}

// For a pattern the result points into `packed`, so the caller must keep that vector alive and
// unchanged until the GDI object is created. Pattern colours are passed on as they are, without
// PageColour.
LOGBRUSH LogBrushOf(const SceneBrush& brush, bool monochrome, std::vector<std::uint8_t>& packed,
                    const Scene& scene) {
    switch (brush.kind) {
        case SceneBrush::Kind::Hatch:
            return {BS_HATCHED, PageColour(brush.colour, monochrome), static_cast<ULONG_PTR>(brush.hatch)};
        case SceneBrush::Kind::Pattern:
            packed = PackedDib(scene.images[brush.image]);
            return {BS_DIBPATTERNPT, DIB_RGB_COLORS, reinterpret_cast<ULONG_PTR>(packed.data())};
        case SceneBrush::Kind::Solid:
            break;
    }
    return {BS_SOLID, PageColour(brush.colour, monochrome), 0};
}

// GDI fills the gaps between hatch lines with the background colour only in OPAQUE mode, so one
// hatched brush, in the fill or the pen, is enough to ask for it.
bool DrawsOpaque(const PathDrawing& drawing) {
    const auto hatched = [](const std::optional<SceneBrush>& brush) {
        return brush && brush->kind == SceneBrush::Kind::Hatch;
    };
    return hatched(drawing.fill) || (drawing.pen && hatched(drawing.pen->brush));
}

// A DC has a single background colour, so a hatched fill takes precedence over the pen's brush.
COLORREF HatchBackground(const PathDrawing& drawing) {
    if (drawing.fill && drawing.fill->kind == SceneBrush::Kind::Hatch)
        return drawing.fill->background;
    return drawing.pen && drawing.pen->brush ? drawing.pen->brush->background : RGB(0xFF, 0xFF, 0xFF);
}

// Keeps the DC's state (clip, objects, modes, transforms) for one drawing.
class SavedState {
public:
    explicit SavedState(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~SavedState() { RestoreDC(dc_, saved_); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    HDC dc_;
    int saved_;
};

}  // namespace

COLORREF PageColour(COLORREF colour, bool monochrome) {
    if (!monochrome)
        return colour;
    const RGBQUAD quad = QuadOf(colour);
    return NearestIndexes(kBlackAndWhite, {&quad, 1}).front() != 0 ? RGB(0xFF, 0xFF, 0xFF) : RGB(0, 0, 0);
}

HBRUSH CreateSceneBrush(const Scene& scene, const SceneBrush& brush, bool monochrome) {
    std::vector<std::uint8_t> packed;
    const LOGBRUSH logBrush = LogBrushOf(brush, monochrome, packed, scene);
    return CreateBrushIndirect(&logBrush);
}

HPEN CreateScenePen(const Scene& scene, const ScenePen& pen, bool monochrome) {
    std::vector<std::uint8_t> packed;
    // GDI accepts only a solid brush for a cosmetic pen, so the pen's own brush counts only when
    // it is geometric.
    const SceneBrush brush = pen.brush && pen.geometric ? *pen.brush : SceneBrush::Solid(pen.colour);
    const LOGBRUSH logBrush = LogBrushOf(brush, monochrome, packed, scene);
    // Dash lengths go with PS_USERSTYLE only; for a solid pen ExtCreatePen needs a zero count and
    // a null array.
    const DWORD style = pen.style.empty() ? PS_SOLID : PS_USERSTYLE;
    const DWORD* styles = pen.style.empty() ? nullptr : pen.style.data();
    const auto count = static_cast<DWORD>(pen.style.size());
    // A cosmetic pen must have width 1 and takes no join or cap flags.
    if (!pen.geometric)
        return ExtCreatePen(PS_COSMETIC | style, 1, &logBrush, count, styles);
    const auto width = static_cast<DWORD>(pen.width);
    return ExtCreatePen(PS_GEOMETRIC | style | pen.join | pen.cap, width, &logBrush, count, styles);
}

void RecordPath(HDC dc, const ScenePath& path) {
    BeginPath(dc);
    for (const PathCommand& command : path.commands) {
        const auto& p = command.points;
        switch (command.verb) {
            case PathVerb::Move:
                MoveToEx(dc, p[0].x, p[0].y, nullptr);
                break;
            case PathVerb::Line:
                LineTo(dc, p[0].x, p[0].y);
                break;
            case PathVerb::Bezier: {
                // The curve starts at the current position; the three points are its two control
                // points and its end.
                const POINT points[] = {{p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[2].x, p[2].y}};
                PolyBezierTo(dc, points, 3);
                break;
            }
            case PathVerb::Close:
                CloseFigure(dc);
                break;
        }
    }
    EndPath(dc);
}

std::optional<std::vector<RECT>> PathRegionRectangles(const ScenePath& path, FillRule rule,
                                                      const std::optional<RECTL>& bounds) {
    // A fresh memory DC maps logical units one to one to pixels, so the rectangles come out in the
    // path's own coordinates.
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr)
        return std::nullopt;
    SetPolyFillMode(dc, rule == FillRule::Winding ? WINDING : ALTERNATE);
    RecordPath(dc, path);
    HRGN region = PathToRegion(dc);
    // The region is an object of its own and outlives the DC.
    DeleteDC(dc);
    if (region == nullptr)
        return std::vector<RECT>{};
    if (bounds) {
        // The right and bottom edges are exclusive.
        HRGN limit = CreateRectRgn(bounds->left, bounds->top, bounds->right, bounds->bottom);
        CombineRgn(region, region, limit, RGN_AND);
        DeleteObject(limit);
    }
    const DWORD size = GetRegionData(region, 0, nullptr);
    // Rounds up to whole units so the buffer is never shorter than `size`. If the size query
    // fails, `size` is 0 and the second call is skipped.
    std::vector<BlockUnit> storage((size + sizeof(BlockUnit) - 1) / sizeof(BlockUnit));
    auto* data = reinterpret_cast<RGNDATA*>(storage.data());
    const bool read = size != 0 && GetRegionData(region, size, data) == size;
    DeleteObject(region);
    if (!read)
        return std::nullopt;
    const auto* rectangles = reinterpret_cast<const RECT*>(data->Buffer);
    return std::vector<RECT>(rectangles, rectangles + data->rdh.nCount);
}

void SelectScenePathClip(HDC dc, const SceneClipPath& clip, POINTL origin) {
    POINT previous{};
    // Shifts page coordinates so that `origin` falls on (0, 0): with origin y = 600, page y = 650
    // lands on row 50.
    SetViewportOrgEx(dc, -origin.x, -origin.y, &previous);
    SetPolyFillMode(dc, clip.rule == FillRule::Winding ? WINDING : ALTERNATE);
    RecordPath(dc, clip.path);
    SelectClipPath(dc, RGN_AND);
    // The clip is held in device coordinates, so putting the old origin back does not move it. The
    // fill mode set above stays on the DC.
    SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
}

void PaintPathDrawing(HDC dc, const Scene& scene, const PathDrawing& drawing, POINTL origin,
                      bool monochrome) {
    const SavedState saved(dc);
    SetViewportOrgEx(dc, -origin.x, -origin.y, nullptr);
    // The brush origin moves with the viewport, so hatches and patterns continue unbroken from one
    // band to the next.
    SetBrushOrgEx(dc, -origin.x, -origin.y, nullptr);
    // SetWorldTransform fails unless the DC is already in advanced mode.
    SetGraphicsMode(dc, GM_ADVANCED);
    if (drawing.transform)
        SetWorldTransform(dc, &*drawing.transform);
    SetPolyFillMode(dc, drawing.rule == FillRule::Winding ? WINDING : ALTERNATE);
    SetBkMode(dc, DrawsOpaque(drawing) ? OPAQUE : TRANSPARENT);
    SetBkColor(dc, PageColour(HatchBackground(drawing), monochrome));
    HBRUSH brush = drawing.fill ? CreateSceneBrush(scene, *drawing.fill, monochrome)
                                : static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    HPEN pen = drawing.pen ? CreateScenePen(scene, *drawing.pen, monochrome)
                           : static_cast<HPEN>(GetStockObject(NULL_PEN));
    const HGDIOBJ previousBrush = SelectObject(dc, brush);
    const HGDIOBJ previousPen = SelectObject(dc, pen);
    if (drawing.pen)
        SetMiterLimit(dc, drawing.pen->miterLimit, nullptr);
    // Points are transformed as they are recorded, so the viewport origin and world transform must
    // be in place by now.
    RecordPath(dc, drawing.path);
    if (drawing.fill && drawing.pen)
        StrokeAndFillPath(dc);
    else if (drawing.fill)
        FillPath(dc);
    else
        StrokePath(dc);
    // An object still selected into a DC can't be deleted, and `saved` restores the DC only on
    // return, after the deletions below.
    SelectObject(dc, previousBrush);
    SelectObject(dc, previousPen);
    // Without a fill or a pen the handle is a stock object, which is not ours to delete.
    if (drawing.fill)
        DeleteObject(brush);
    if (drawing.pen)
        DeleteObject(pen);
}

}  // namespace kelm::test::engine
