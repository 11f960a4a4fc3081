// Block transfers and text of the stand-in engine, drawn by Wine's GDI on the bitmaps' DIB
// sections: the clip becomes a clip region, a solid brush a GDI brush, the ROP3 GDI's raster
// operation, a translation table the colour table of an indexed source for the one transfer, and
// a string the font's glyphs at their positions.
#include <algorithm>
#include <optional>
#include <vector>

#include "engine_objects.h"
#include "engine_surfaces.h"
#include "font_objects.h"
#include "gdi_drawing.h"
#include "gdi_objects.h"
#include "service_functions.h"

namespace kelm::test::engine::services {
namespace {

constexpr ULONG kPatternBrush = 0xFFFFFFFF;  // iSolidColor of a brush that is not solid
constexpr int kRopBits = 8;
constexpr ULONG kRopMask = 0xFF;
constexpr BYTE kSourceCopy = 0xCC;
constexpr MIX kCopyPen = R2_COPYPEN;
constexpr BYTE kPatternCopy = 0xF0;

BYTE ForegroundRop(ROP4 rop4) { return static_cast<BYTE>(rop4 & kRopMask); }
BYTE BackgroundRop(ROP4 rop4) { return static_cast<BYTE>((rop4 >> kRopBits) & kRopMask); }

// GDI's raster operation of a ROP3: Wine reads only the operation byte in bits 16 to 23.
DWORD GdiRop(BYTE rop3) { return DWORD{rop3} << 16; }

bool RopUsesSource(BYTE rop3) { return (((rop3 >> 2) ^ rop3) & 0x33) != 0; }
bool RopUsesPattern(BYTE rop3) { return (((rop3 >> 4) ^ rop3) & 0x0F) != 0; }

EngineSurface* BitmapOf(SURFOBJ* object) {
    EngineSurface* surface = FindSurface(object);
    return surface != nullptr && surface->object.iType == STYPE_BITMAP ? surface : nullptr;
}

bool WellOrdered(const RECTL& rectangle) {
    return rectangle.left <= rectangle.right && rectangle.top <= rectangle.bottom;
}

RECTL Intersect(const RECTL& a, const RECTL& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// What of the target a transfer can touch: its rectangle inside the bitmap and the clip.
RECTL VisiblePart(const RECTL& target, const SURFOBJ& surface, const CLIPOBJ* clip) {
    RECTL visible = Intersect(target, {0, 0, surface.sizlBitmap.cx, surface.sizlBitmap.cy});
    if (clip != nullptr && clip->iDComplexity != DC_TRIVIAL)
        visible = Intersect(visible, clip->rclBounds);
    return visible;
}

// Whether the source pixels behind the visible part of the target lie inside the source: the
// engine reads no byte outside a bitmap, so a transfer that would is the caller's fault.
bool SourceInside(const RECTL& target, const RECTL& visible, const POINTL& from, const SURFOBJ& source) {
    if (visible.left >= visible.right || visible.top >= visible.bottom)
        return true;
    const LONG left = from.x + visible.left - target.left;
    const LONG top = from.y + visible.top - target.top;
    return left >= 0 && top >= 0 && left + (visible.right - visible.left) <= source.sizlBitmap.cx &&
           top + (visible.bottom - visible.top) <= source.sizlBitmap.cy;
}

// Rectangle clips and the engine's own outline clips are drawn; a foreign complex clip fails
// the transfer.
bool ApplyClip(HDC dc, const CLIPOBJ* clip) {
    if (clip == nullptr || clip->iDComplexity == DC_TRIVIAL)
        return true;
    const EngineClip* outlined = EngineClip::Find(clip);
    if (clip->iDComplexity != DC_RECT && (outlined == nullptr || outlined->outline() == nullptr))
        return false;
    const RECTL& bounds = clip->rclBounds;
    HRGN region = CreateRectRgn(bounds.left, bounds.top, bounds.right, bounds.bottom);
    SelectClipRgn(dc, region);
    DeleteObject(region);
    if (clip->iDComplexity == DC_COMPLEX)
        SelectScenePathClip(dc, *outlined->outline(), {0, 0});
    return true;
}

COLORREF GdiColour(ULONG format, ULONG value) {
    const RGBQUAD colour = IdentityColour(format, value);
    return RGB(colour.rgbRed, colour.rgbGreen, colour.rgbBlue);
}

// The translation of an indexed source as its colour table for one transfer: entry i is the
// colour of the target pixel value that the table gives for i. The identity table comes back.
class SourceColours {
public:
    SourceColours(HDC dc, const SURFOBJ& source, const SURFOBJ& target, const XLATEOBJ* translation)
        : dc_(dc), format_(source.iBitmapFormat) {
        std::vector<RGBQUAD> table = IdentityColourTable(format_);
        if (table.empty() || translation == nullptr || (translation->flXlate & XO_TABLE) == 0 ||
            translation->pulXlate == nullptr)
            return;
        const std::size_t used = std::min<std::size_t>(table.size(), translation->cEntries);
        for (std::size_t index = 0; index < used; ++index)
            table[index] = IdentityColour(target.iBitmapFormat, translation->pulXlate[index]);
        SetDIBColorTable(dc_, 0, static_cast<UINT>(table.size()), table.data());
        changed_ = true;
    }
    ~SourceColours() {
        if (!changed_)
            return;
        const std::vector<RGBQUAD> table = IdentityColourTable(format_);
        SetDIBColorTable(dc_, 0, static_cast<UINT>(table.size()), table.data());
    }

    SourceColours(const SourceColours&) = delete;
    SourceColours& operator=(const SourceColours&) = delete;

private:
    HDC dc_;
    ULONG format_;
    bool changed_ = false;
};

// The DCs of one transfer: the target's, and the source's (the same DC when they are one bitmap).
class TransferDcs {
public:
    TransferDcs(EngineSurface& target, EngineSurface* source) : target_(target, SurfaceDc::Use::Write) {
        if (source != nullptr && source != &target)
            source_.emplace(*source, SurfaceDc::Use::Read);
    }
    bool ready() const { return target_.ready() && (!source_ || source_->ready()); }
    HDC target() const { return target_.get(); }
    HDC source() const { return source_ ? source_->get() : target_.get(); }

private:
    SurfaceDc target_;
    std::optional<SurfaceDc> source_;
};

// Keeps the target DC's clip, brush and modes for one transfer.
class SavedDcState {
public:
    explicit SavedDcState(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~SavedDcState() { RestoreDC(dc_, saved_); }
    SavedDcState(const SavedDcState&) = delete;
    SavedDcState& operator=(const SavedDcState&) = delete;

private:
    HDC dc_;
    int saved_;
};

bool Blit(HDC target, HDC source, const RECTL& rectangle, POINTL from, EngineSurface* mask, POINTL maskFrom,
          ROP4 rop4) {
    const LONG width = rectangle.right - rectangle.left;
    const LONG height = rectangle.bottom - rectangle.top;
    const BYTE foreground = ForegroundRop(rop4);
    const BYTE background = BackgroundRop(rop4);
    if (foreground == background) {
        return BitBlt(target, rectangle.left, rectangle.top, width, height, source, from.x, from.y,
                      GdiRop(foreground)) != FALSE;
    }
    if (mask == nullptr || mask->object.iBitmapFormat != BMF_1BPP)
        return false;
    BringBitsIn(*mask);
    return MaskBlt(target, rectangle.left, rectangle.top, width, height, source, from.x, from.y, mask->dib,
                   maskFrom.x, maskFrom.y, MAKEROP4(GdiRop(foreground), GdiRop(background))) != FALSE;
}

}  // namespace

BOOL APIENTRY EngBitBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* translation,
                        RECTL* targetRectangle, POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush,
                        POINTL* brushOrigin, ROP4 rop4) {
    EngineSurface* targetSurface = BitmapOf(target);
    if (targetSurface == nullptr || targetRectangle == nullptr || !WellOrdered(*targetRectangle))
        return FALSE;
    const BYTE foreground = ForegroundRop(rop4);
    const BYTE background = BackgroundRop(rop4);
    const bool usesSource = RopUsesSource(foreground) || RopUsesSource(background);
    const bool usesPattern = RopUsesPattern(foreground) || RopUsesPattern(background);
    EngineSurface* sourceSurface = usesSource ? BitmapOf(source) : nullptr;
    if (usesSource && (sourceSurface == nullptr || sourcePoint == nullptr))
        return FALSE;
    if (usesPattern && (brush == nullptr || brush->iSolidColor == kPatternBrush))
        return FALSE;
    const RECTL visible = VisiblePart(*targetRectangle, *target, clip);
    if (usesSource && !SourceInside(*targetRectangle, visible, *sourcePoint, *source)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    TransferDcs dcs(*targetSurface, sourceSurface);
    if (!dcs.ready())
        return FALSE;
    std::optional<SourceColours> colours;
    if (sourceSurface != nullptr)
        colours.emplace(dcs.source(), *source, *target, translation);
    const SavedDcState saved(dcs.target());
    if (!ApplyClip(dcs.target(), clip))
        return FALSE;
    std::optional<SelectedBrush> gdiBrush;
    if (usesPattern) {
        gdiBrush.emplace(dcs.target(), GdiColour(target->iBitmapFormat, brush->iSolidColor));
        const POINTL origin = brushOrigin != nullptr ? *brushOrigin : POINTL{0, 0};
        SetBrushOrgEx(dcs.target(), origin.x, origin.y, nullptr);
    }
    const POINTL from = sourcePoint != nullptr ? *sourcePoint : POINTL{0, 0};
    const POINTL maskFrom = maskPoint != nullptr ? *maskPoint : POINTL{0, 0};
    const bool drawn = Blit(dcs.target(), usesSource ? dcs.source() : nullptr, *targetRectangle, from,
                            FindSurface(mask), maskFrom, rop4);
    return drawn ? TRUE : FALSE;
}

BOOL APIENTRY EngStretchBlt(SURFOBJ* target, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                            XLATEOBJ* translation, COLORADJUSTMENT*, POINTL*, RECTL* targetRectangle,
                            RECTL* sourceRectangle, POINTL*, ULONG mode) {
    EngineSurface* targetSurface = BitmapOf(target);
    EngineSurface* sourceSurface = BitmapOf(source);
    if (targetSurface == nullptr || sourceSurface == nullptr || mask != nullptr ||
        targetRectangle == nullptr || sourceRectangle == nullptr)
        return FALSE;
    TransferDcs dcs(*targetSurface, sourceSurface);
    if (!dcs.ready())
        return FALSE;
    const SourceColours colours(dcs.source(), *source, *target, translation);
    const SavedDcState saved(dcs.target());
    if (!ApplyClip(dcs.target(), clip))
        return FALSE;
    SetStretchBltMode(dcs.target(), mode != 0 ? static_cast<int>(mode) : COLORONCOLOR);
    return StretchRectangles(dcs.target(), *targetRectangle, dcs.source(), *sourceRectangle,
                             GdiRop(kSourceCopy)) != FALSE;
}

BOOL APIENTRY EngCopyBits(SURFOBJ* target, SURFOBJ* source, CLIPOBJ* clip, XLATEOBJ* translation,
                          RECTL* targetRectangle, POINTL* sourcePoint) {
    constexpr ROP4 kCopy = (ROP4{kSourceCopy} << kRopBits) | kSourceCopy;
    return services::EngBitBlt(target, source, nullptr, clip, translation, targetRectangle, sourcePoint,
                               nullptr, nullptr, nullptr, kCopy);
}

// Text in the foreground brush's solid colour, the opaque rectangle first in the opaque brush's,
// the extra rectangles (underline, strike-out) after the glyphs in the foreground's; only the
// copy-pen foreground mix is drawn, and only the engine's own strings.
BOOL APIENTRY EngTextOut(SURFOBJ* target, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra,
                         RECTL* opaque, BRUSHOBJ* foreground, BRUSHOBJ* opaqueBrush, POINTL*, MIX mix) {
    EngineSurface* targetSurface = BitmapOf(target);
    EngineFont* engineFont = EngineFont::Find(font);
    EngineString* engineString = EngineString::Find(string);
    if (targetSurface == nullptr || engineFont == nullptr || engineString == nullptr ||
        foreground == nullptr || foreground->iSolidColor == kPatternBrush || (mix & kRopMask) != kCopyPen ||
        engineFont->deviceFont())
        return FALSE;
    const SurfaceDc dc(*targetSurface, SurfaceDc::Use::Write);
    if (!dc.ready())
        return FALSE;
    const SavedDcState saved(dc.get());
    if (!ApplyClip(dc.get(), clip))
        return FALSE;
    if (opaque != nullptr && opaqueBrush != nullptr && opaqueBrush->iSolidColor != kPatternBrush) {
        const SelectedBrush brush(dc.get(), GdiColour(target->iBitmapFormat, opaqueBrush->iSolidColor));
        PatBlt(dc.get(), opaque->left, opaque->top, opaque->right - opaque->left,
               opaque->bottom - opaque->top, GdiRop(kPatternCopy));
    }
    SelectObject(dc.get(), engineFont->font());
    SetTextColor(dc.get(), GdiColour(target->iBitmapFormat, foreground->iSolidColor));
    SetBkMode(dc.get(), TRANSPARENT);
    SetTextAlign(dc.get(), TA_BASELINE | TA_LEFT);
    for (const GLYPHPOS& glyph : engineString->glyphs()) {
        const auto index = static_cast<WCHAR>(glyph.hg);
        ExtTextOutW(dc.get(), glyph.ptl.x, glyph.ptl.y, ETO_GLYPH_INDEX, nullptr, &index, 1, nullptr);
    }
    const SelectedBrush lines(dc.get(), GdiColour(target->iBitmapFormat, foreground->iSolidColor));
    for (const RECTL* r = extra; r != nullptr && r->left != r->right && r->top != r->bottom; ++r)
        PatBlt(dc.get(), r->left, r->top, r->right - r->left, r->bottom - r->top, GdiRop(kPatternCopy));
    return TRUE;
}

}  // namespace kelm::test::engine::services
