/*
 * Each step of a scene becomes one drawing call on the driver's surface. DrawThroughDriver builds
 * a StepDrawer for the step and visits its operation. The overload chosen moves page coordinates
 * to surface coordinates and hands its target to Reaches, which drops what would touch nothing and
 * otherwise builds the clip for the call. The surface's hook flags then decide between the
 * driver's entry point and the engine's function of the same kind. Text in a device font first has
 * to query the driver for metrics, extents, glyph handles and advances, in that order. A skipped
 * step counts as success, while a failed call ends the scene.
 */
#include "scene_driver.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "driver_paths.h"
#include "engine_objects.h"
#include "font_objects.h"
#include "palette_colours.h"
#include "scene_images.h"
#include "service_functions.h"

namespace kelm::test::engine {
namespace {

// Multiplying repeats the ROP3 in both bytes: 0xCC * 0x0101 is 0xCCCC. With foreground and
// background alike, no mask is needed to choose between them.
constexpr std::uint16_t kSameRops = 0x0101;  // a ROP3 as a ROP4 without a mask
constexpr int kMixBits = 8;
// The low byte of a MIX is the foreground mix and the next byte the background mix. R2_NOP there
// leaves the page around the glyphs as it was.
constexpr MIX kTransparentText = R2_COPYPEN | (R2_NOP << kMixBits);
constexpr LONG kQueryFailed = -1;  // FD_ERROR as DrvQueryFontData returns it
constexpr MIX kOpaqueText = R2_COPYPEN | (R2_COPYPEN << kMixBits);

// The colour adjustment of a new DC.
constexpr COLORADJUSTMENT kDefaultAdjustment = {sizeof(COLORADJUSTMENT),
                                                0,
                                                ILLUMINANT_DEVICE_DEFAULT,
                                                10000,
                                                10000,
                                                10000,
                                                REFERENCE_BLACK_MIN,
                                                REFERENCE_WHITE_MAX,
                                                0,
                                                0,
                                                0,
                                                0};

// Puts exchanged edges in order, so {50, 10, 20, 40} becomes {20, 10, 50, 40}. Without this a
// mirrored stretch would count as empty and be skipped.
RECTL Normalised(const RECTL& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

// From page to surface coordinates: with the band origin at y = 100, a top edge of 120 becomes 20.
// Edges above or left of the band turn negative.
RECTL Moved(const RECTL& r, POINTL by) {
    return {r.left - by.x, r.top - by.y, r.right - by.x, r.bottom - by.y};
}

// Rectangles that don't meet give exchanged edges, not zeros: {0, 0, 10, 10} and {20, 0, 30, 10}
// give {20, 0, 10, 10}. IsEmpty therefore tests with >= and not for equality.
RECTL Intersect(const RECTL& a, const RECTL& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECTL& r) { return r.left >= r.right || r.top >= r.bottom; }

// An image of the scene as the bitmap and translation of one call.
struct PreparedImage {
    // The drawing lambdas build this, so an image is only converted when its operation reaches the
    // surface, and it lives until the call has returned.
    PreparedImage(const SceneImage& image, const EnginePalette& palette)
        : bitmap(image), translation(TranslationOf(image, palette)) {}

    ImageSurface bitmap;
    std::unique_ptr<Translation> translation;
};

// Holds the state of one step on one surface, all of it in surface pixels. It keeps references to
// the canvas and the scene, so it must not outlive either.
class StepDrawer {
public:
    StepDrawer(const DriverCanvas& canvas, const Scene& scene, const SceneStep& step)
        : canvas_(canvas), scene_(scene) {
        // A surface without an engine record counts as hooking nothing, which sends its operations
        // to the engine's functions.
        const EngineSurface* surface = FindSurface(canvas.surface);
        hooks_ = surface != nullptr ? surface->hooks : 0;
        // The bounds start as the whole surface and the rectangle clip can only narrow them. They
        // may end up empty, and then Reaches skips the step.
        bounds_ = {0, 0, canvas.surface->sizlBitmap.cx, canvas.surface->sizlBitmap.cy};
        if (step.clip)
            bounds_ = Intersect(bounds_, Moved(*step.clip, canvas.origin));
        // The path clip stays apart from the bounds because it need not be a rectangle. Reaches
        // gives both to the clip object.
        if (step.clipPath)
            outline_ = MovedOutline(*step.clipPath, canvas.origin);
        // The page's top left as seen from the surface: for a band at y = 100 the brush origin is
        // -100. Patterns so continue across band edges and don't start afresh in each band.
        brushOrigin_ = {-canvas.origin.x, -canvas.origin.y};
    }

    bool operator()(const PathDrawing& drawing) {
        // The reach is worked out without a clip, since the clip object only exists once Reaches
        // has found that there is something to draw.
        return Reaches(PathReach(PathCallOf(nullptr), drawing),
                       [&](CLIPOBJ* clip) { return DrawPath(PathCallOf(clip), drawing); });
    }

    bool operator()(const SolidFill& fill) {
        RECTL target = Moved(fill.target, canvas_.origin);
        return Reaches(target, [&](CLIPOBJ* clip) {
            EngineBrush brush(Colour(fill.colour));
            return Blt(nullptr, nullptr, clip, nullptr, &target, nullptr, nullptr, brush.get(),
                       fill.rop3 * kSameRops);
        });
    }

    bool operator()(const ImageCopy& copy) {
        // The target is moved to the surface, while the source point counts within the image and
        // stays as it is. Both are local copies because the entry points take them through
        // non-const pointers.
        RECTL target = Moved(copy.target, canvas_.origin);
        POINTL source = copy.source;
        return Reaches(target, [&](CLIPOBJ* clip) {
            const PreparedImage image(scene_.images[copy.image], canvas_.palette);
            EngineBrush brush(Colour(copy.brushColour));
            return Blt(image.bitmap.get(), nullptr, clip, image.translation->get(), &target, &source, nullptr,
                       brush.get(), copy.rop3 * kSameRops);
        });
    }

    bool operator()(const MaskedCopy& copy) {
        RECTL target = Moved(copy.target, canvas_.origin);
        POINTL source = copy.source;
        POINTL maskSource = copy.maskSource;
        return Reaches(target, [&](CLIPOBJ* clip) {
            const PreparedImage image(scene_.images[copy.image], canvas_.palette);
            const ImageSurface mask(scene_.images[copy.mask]);
            EngineBrush brush(Colour(RGB(0, 0, 0)));
            // The ROP4 goes through unchanged, as its two bytes differ here: for 0xAACC the low
            // byte 0xCC copies where the mask is set and the high byte 0xAA keeps the destination
            // elsewhere.
            return Blt(image.bitmap.get(), mask.get(), clip, image.translation->get(), &target, &source,
                       &maskSource, brush.get(), copy.rop4);
        });
    }

    bool operator()(const StretchedCopy& copy) {
        // Exchanged edges are kept in the rectangle given to the call, for they are what asks for
        // mirroring. Only the test in Reaches puts them in order.
        RECTL target = Moved(copy.target, canvas_.origin);
        RECTL source = copy.source;
        return Reaches(target, [&](CLIPOBJ* clip) {
            const PreparedImage image(scene_.images[copy.image], canvas_.palette);
            COLORADJUSTMENT adjustment = kDefaultAdjustment;
            POINTL halftoneOrigin = brushOrigin_;
            // The driver's function is taken only if the surface hooks it. A null entry point for
            // a hooked call fails the step and does not fall back to the engine.
            auto* stretch =
                (hooks_ & HOOK_STRETCHBLT) != 0
                    ? canvas_.library.Entry<std::remove_pointer_t<PFN_DrvStretchBlt>>(INDEX_DrvStretchBlt)
                    : &services::EngStretchBlt;
            return stretch != nullptr &&
                   stretch(canvas_.surface, image.bitmap.get(), nullptr, clip, image.translation->get(),
                           &adjustment, &halftoneOrigin, &target, &source, nullptr, COLORONCOLOR);
        });
    }

    bool operator()(const BitsCopy& copy) {
        RECTL target = Moved(copy.target, canvas_.origin);
        POINTL source = copy.source;
        return Reaches(target, [&](CLIPOBJ* clip) {
            const PreparedImage image(scene_.images[copy.image], canvas_.palette);
            auto* copyBits =
                (hooks_ & HOOK_COPYBITS) != 0
                    ? canvas_.library.Entry<std::remove_pointer_t<PFN_DrvCopyBits>>(INDEX_DrvCopyBits)
                    : &services::EngCopyBits;
            return copyBits != nullptr && copyBits(canvas_.surface, image.bitmap.get(), clip,
                                                   image.translation->get(), &target, &source);
        });
    }

    bool operator()(const TextRun& run) {
        const POINTL origin{run.origin.x - canvas_.origin.x, run.origin.y - canvas_.origin.y};
        const StringLayout layout{run.layout, run.pitch, run.glyphIndexes};
        if (run.deviceFace == 0) {
            EngineFont font(run.face, run.emHeight, canvas_.resolution, false, false, run.escapement);
            EngineString string(font, run.text, origin, layout);
            return font.ready() && DrawText(run, font, string);
        }
        // Each query builds on the one before: the metrics make the font, the font is needed for
        // extents and advances, and the advances are asked for by glyph handle.
        const IFIMETRICS* metrics = QueryDeviceFont(run.deviceFace);
        if (metrics == nullptr)
            return false;
        EngineFont font(*metrics, run.deviceFace, run.face, run.emHeight, canvas_.resolution);
        if (!QueryExtents(font))
            return false;
        std::vector<HGLYPH> handles = DeviceGlyphs(run.deviceFace, run.text);
        std::vector<LONG> advances = DeviceAdvances(font, handles);
        // Both queries report failure as an empty vector, which this comparison catches for a text
        // that has characters. An empty text passes, with all three sizes zero.
        if (handles.size() != run.text.size() || advances.size() != handles.size())
            return false;
        EngineString string(font, run.text, origin, layout, handles, advances);
        return DrawText(run, font, string);
    }

private:
    template <typename Pfn>
    auto* Entry(ULONG index) const {
        return canvas_.library.Entry<std::remove_pointer_t<Pfn>>(index);
    }

    bool DrawText(const TextRun& run, EngineFont& font, EngineString& string) {
        std::optional<RECTL> opaque;
        if (run.opaque)
            opaque = Moved(*run.opaque, canvas_.origin);
        // The reach has to take in everything the call may paint. With the glyph background alone,
        // an underline or opaque rectangle that crosses into the next band would be missing there.
        RECTL reach = string.get()->rclBkGround;
        RECTL* extra = string.Extra(run.underline, run.strikeOut);
        // The extra rectangles are either null or a list closed by one of zero width.
        for (const RECTL* r = extra; r != nullptr && r->left != r->right; ++r)
            reach = Union(reach, *r);
        if (opaque)
            reach = Union(reach, *opaque);
        return Reaches(reach, [&](CLIPOBJ* clip) {
            EngineBrush foreground(Colour(run.colour));
            EngineBrush opaqueBrush(Colour(run.opaqueColour));
            auto* textOut = (hooks_ & HOOK_TEXTOUT) != 0 ? Entry<PFN_DrvTextOut>(INDEX_DrvTextOut)
                                                         : &services::EngTextOut;
            // The opaque rectangle and the mix go together: with no rectangle the pointer is null
            // and the background mix does nothing.
            return textOut != nullptr &&
                   textOut(canvas_.surface, string.get(), font.get(), clip, extra,
                           opaque ? &*opaque : nullptr, foreground.get(), opaqueBrush.get(), &brushOrigin_,
                           opaque ? kOpaqueText : kTransparentText);
        });
    }

    // The driver's metrics of one of its fonts, as GDI asks for them when it realises the font.
    const IFIMETRICS* QueryDeviceFont(ULONG face) const {
        auto* queryFont = Entry<PFN_DrvQueryFont>(INDEX_DrvQueryFont);
        ULONG_PTR id = 0;
        return queryFont != nullptr ? queryFont(canvas_.surface->dhpdev, 0, face, &id) : nullptr;
    }

    // The font's largest extents, which GDI asks for when it realises a device font: the size
    // without a buffer, then the metrics into a buffer of that size.
    bool QueryExtents(EngineFont& font) const {
        auto* queryData = Entry<PFN_DrvQueryFontData>(INDEX_DrvQueryFontData);
        // The function is optional here, so a driver without it passes and the run goes on.
        if (queryData == nullptr)
            return true;
        const LONG size = queryData(canvas_.surface->dhpdev, font.get(), QFD_MAXEXTENTS, HGLYPH_INVALID,
                                    nullptr, nullptr, 0);
        // A smaller answer could not hold the record that the second call writes.
        if (size == kQueryFailed || size < static_cast<LONG>(sizeof(FD_DEVICEMETRICS)))
            return false;
        // Rounds up to whole units so that the block is aligned and large enough: 100 bytes take
        // 13 units, or 104 bytes. The second call is still told the exact size.
        std::vector<BlockUnit> buffer((static_cast<std::size_t>(size) + sizeof(BlockUnit) - 1) /
                                      sizeof(BlockUnit));
        return queryData(canvas_.surface->dhpdev, font.get(), QFD_MAXEXTENTS, HGLYPH_INVALID, nullptr,
                         buffer.data(), static_cast<ULONG>(size)) != kQueryFailed;
    }

    // The characters as the glyph handles of the font's glyph set (QFT_GLYPHSET); a character
    // outside it takes the handle of the set's first glyph, as GDI maps it to the default.
    std::vector<HGLYPH> DeviceGlyphs(ULONG face, const std::wstring& text) const {
        auto* queryTree = Entry<PFN_DrvQueryFontTree>(INDEX_DrvQueryFontTree);
        ULONG_PTR id = 0;
        const auto* set = queryTree != nullptr ? static_cast<const FD_GLYPHSET*>(queryTree(
                                                     canvas_.surface->dhpdev, 0, face, QFT_GLYPHSET, &id))
                                               : nullptr;
        // The first run supplies the default handle, so a set without runs cannot be used.
        if (set == nullptr || set->cRuns == 0)
            return {};
        std::vector<HGLYPH> handles;
        for (wchar_t c : text) {
            HGLYPH handle = set->awcrun[0].phg != nullptr ? set->awcrun[0].phg[0] : 0;
            for (ULONG run = 0; run < set->cRuns; ++run) {
                const WCRUN& r = set->awcrun[run];
                // The upper end is exclusive, and the sum is computed as int, so it does not wrap
                // at 0xFFFF. In a run from 0x20 with 95 glyphs, 0x41 takes entry 33.
                if (c >= r.wcLow && c < r.wcLow + r.cGlyphs && r.phg != nullptr) {
                    handle = r.phg[c - r.wcLow];
                    break;
                }
            }
            // One handle is stored for each character, found or not, which keeps the handles in
            // step with the text.
            handles.push_back(handle);
        }
        return handles;
    }

    // The glyphs' advances (QAW_GETWIDTHS, 28.4) in whole pixels.
    std::vector<LONG> DeviceAdvances(EngineFont& font, std::vector<HGLYPH>& handles) const {
        auto* queryWidths = Entry<PFN_DrvQueryAdvanceWidths>(INDEX_DrvQueryAdvanceWidths);
        std::vector<USHORT> widths(handles.size());
        if (queryWidths == nullptr || handles.empty() ||
            !queryWidths(canvas_.surface->dhpdev, font.get(), QAW_GETWIDTHS, handles.data(), widths.data(),
                         static_cast<ULONG>(handles.size())))
            return {};
        constexpr LONG kFixHalf = 8;
        constexpr LONG kFixShift = 4;
        std::vector<LONG> advances;
        // Adding half a pixel before the shift rounds to the nearest: 136 (8.5 pixels) gives 9 and
        // 135 gives 8.
        for (USHORT width : widths)
            advances.push_back((static_cast<LONG>(width) + kFixHalf) >> kFixShift);
        return advances;
    }

    static RECTL Union(const RECTL& a, const RECTL& b) {
        return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
    }

    // Calls `draw` with the clip of the operation when its target reaches into the surface and
    // its clip; an operation that reaches nothing is not handed to the driver, as GDI does.
    template <typename Draw>
    bool Reaches(const RECTL& target, Draw draw) {
        // Only the test and the clip use the ordered copy; the lambda holds on to the target as
        // its operation gave it.
        const RECTL drawn = Normalised(target);
        if (IsEmpty(Intersect(drawn, bounds_)))
            return true;
        if (outline_) {
            // The outline may cover less than the bounds, so the target is tested again against
            // the clip's own bounds. The clip object stays alive until the draw has returned.
            EngineClip clip(bounds_, *outline_);
            return IsEmpty(Intersect(drawn, clip.bounds())) || draw(clip.get());
        }
        EngineClip clip(bounds_, drawn);
        return draw(clip.get());
    }

    PathCall PathCallOf(CLIPOBJ* clip) const {
        return {canvas_, scene_, hooks_, clip, bounds_, outline_, brushOrigin_};
    }

    // Works on its own copy, so the scene keeps its page coordinates for the next band.
    static SceneClipPath MovedOutline(SceneClipPath outline, POINTL by) {
        for (PathCommand& command : outline.path.commands) {
            for (POINTL& point : command.points)
                point = {point.x - by.x, point.y - by.y};
        }
        return outline;
    }

    ULONG Colour(COLORREF colour) const { return PaletteColour(canvas_.palette, colour); }

    // The common end of the fill, image and masked operations. Those without a source, mask or
    // translation pass null for it, and the brush origin is the same for all.
    bool Blt(SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* translation, RECTL* target,
             POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush, ULONG rop4) {
        auto* bitBlt = (hooks_ & HOOK_BITBLT) != 0
                           ? canvas_.library.Entry<std::remove_pointer_t<PFN_DrvBitBlt>>(INDEX_DrvBitBlt)
                           : &services::EngBitBlt;
        return bitBlt != nullptr && bitBlt(canvas_.surface, source, mask, clip, translation, target,
                                           sourcePoint, maskPoint, brush, &brushOrigin_, rop4);
    }

    const DriverCanvas& canvas_;
    const Scene& scene_;
    FLONG hooks_ = 0;
    RECTL bounds_{};
    std::optional<SceneClipPath> outline_;
    POINTL brushOrigin_{};
};

}  // namespace

// One call covers one surface, such as a band. The scene is not changed, so it can be drawn again
// with another origin; a scene without steps succeeds.
bool DrawThroughDriver(const DriverCanvas& canvas, const Scene& scene) {
    for (const SceneStep& step : scene.steps) {
        StepDrawer drawer(canvas, scene, step);
        if (!std::visit(drawer, step.operation))
            return false;
    }
    return true;
}

}  // namespace kelm::test::engine
