#include "scene_driver.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

#include "engine_objects.h"
#include "font_objects.h"
#include "palette_colours.h"
#include "service_functions.h"

namespace kelm::test::engine {
namespace {

constexpr std::uint16_t kSameRops = 0x0101;  // a ROP3 as a ROP4 without a mask
constexpr int kMixBits = 8;
constexpr MIX kTransparentText = R2_COPYPEN | (R2_NOP << kMixBits);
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

RECTL Normalised(const RECTL& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

RECTL Moved(const RECTL& r, POINTL by) {
    return {r.left - by.x, r.top - by.y, r.right - by.x, r.bottom - by.y};
}

RECTL Intersect(const RECTL& a, const RECTL& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECTL& r) { return r.left >= r.right || r.top >= r.bottom; }

// A scene image as the engine bitmap GDI makes of it for the call.
class ImageSurface {
public:
    explicit ImageSurface(const SceneImage& image) {
        const ULONG format = FormatOfDepth(image.bitsPerPixel);
        handle_ = CreateBitmapSurface({image.width, image.height}, image.stride(), format,
                                      image.topDown ? BMF_TOPDOWN : 0, nullptr);
        EngineSurface* surface = FindSurface(handle_);
        if (surface == nullptr)
            return;
        object_ = &surface->object;
        std::memcpy(object_->pvBits, image.bits.data(),
                    std::min<std::size_t>(image.bits.size(), object_->cjBits));
    }
    ~ImageSurface() { DeleteSurface(handle_); }
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    SURFOBJ* get() const { return object_; }

private:
    HSURF handle_ = nullptr;
    SURFOBJ* object_ = nullptr;
};

// The translation from an image to the device's palette: a table for an indexed image.
std::unique_ptr<Translation> TranslationOf(const SceneImage& image, const EnginePalette& palette) {
    if (image.bitsPerPixel <= 8) {
        return std::make_unique<Translation>(PAL_INDEXED, palette.mode, PaletteValues(palette, image.palette),
                                             false);
    }
    const ULONG sourceType = image.bitsPerPixel == 16 ? PAL_BITFIELDS : PAL_BGR;
    return std::make_unique<Translation>(sourceType, palette.mode, std::vector<ULONG>{},
                                         sourceType == palette.mode);
}

// An image of the scene as the bitmap and translation of one call.
struct PreparedImage {
    PreparedImage(const SceneImage& image, const EnginePalette& palette)
        : bitmap(image), translation(TranslationOf(image, palette)) {}

    ImageSurface bitmap;
    std::unique_ptr<Translation> translation;
};

class StepDrawer {
public:
    StepDrawer(const DriverCanvas& canvas, const Scene& scene, const SceneStep& step)
        : canvas_(canvas), scene_(scene) {
        const EngineSurface* surface = FindSurface(canvas.surface);
        hooks_ = surface != nullptr ? surface->hooks : 0;
        bounds_ = {0, 0, canvas.surface->sizlBitmap.cx, canvas.surface->sizlBitmap.cy};
        if (step.clip)
            bounds_ = Intersect(bounds_, Moved(*step.clip, canvas.origin));
        brushOrigin_ = {-canvas.origin.x, -canvas.origin.y};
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
            return Blt(image.bitmap.get(), mask.get(), clip, image.translation->get(), &target, &source,
                       &maskSource, brush.get(), copy.rop4);
        });
    }

    bool operator()(const StretchedCopy& copy) {
        RECTL target = Moved(copy.target, canvas_.origin);
        RECTL source = copy.source;
        return Reaches(target, [&](CLIPOBJ* clip) {
            const PreparedImage image(scene_.images[copy.image], canvas_.palette);
            COLORADJUSTMENT adjustment = kDefaultAdjustment;
            POINTL halftoneOrigin = brushOrigin_;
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
        EngineFont font(run.face, run.emHeight, canvas_.resolution);
        const POINTL origin{run.origin.x - canvas_.origin.x, run.origin.y - canvas_.origin.y};
        EngineString string(font, run.text, origin);
        std::optional<RECTL> opaque;
        if (run.opaque)
            opaque = Moved(*run.opaque, canvas_.origin);
        RECTL reach = string.get()->rclBkGround;
        if (opaque)
            reach = {std::min(reach.left, opaque->left), std::min(reach.top, opaque->top),
                     std::max(reach.right, opaque->right), std::max(reach.bottom, opaque->bottom)};
        return font.ready() && Reaches(reach, [&](CLIPOBJ* clip) {
                   EngineBrush foreground(Colour(run.colour));
                   EngineBrush opaqueBrush(Colour(run.opaqueColour));
                   auto* textOut =
                       (hooks_ & HOOK_TEXTOUT) != 0
                           ? canvas_.library.Entry<std::remove_pointer_t<PFN_DrvTextOut>>(INDEX_DrvTextOut)
                           : &services::EngTextOut;
                   return textOut != nullptr &&
                          textOut(canvas_.surface, string.get(), font.get(), clip, nullptr,
                                  opaque ? &*opaque : nullptr, foreground.get(), opaqueBrush.get(),
                                  &brushOrigin_, opaque ? kOpaqueText : kTransparentText);
               });
    }

private:
    // Calls `draw` with the clip of the operation when its target reaches into the surface and
    // its clip; an operation that reaches nothing is not handed to the driver, as GDI does.
    template <typename Draw>
    bool Reaches(const RECTL& target, Draw draw) {
        const RECTL drawn = Normalised(target);
        if (IsEmpty(Intersect(drawn, bounds_)))
            return true;
        EngineClip clip(bounds_, drawn);
        return draw(clip.get());
    }

    ULONG Colour(COLORREF colour) const {
        const RGBQUAD quad = QuadOf(colour);
        return PaletteValues(canvas_.palette, {&quad, 1}).front();
    }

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
    POINTL brushOrigin_{};
};

}  // namespace

bool DrawThroughDriver(const DriverCanvas& canvas, const Scene& scene) {
    for (const SceneStep& step : scene.steps) {
        StepDrawer drawer(canvas, scene, step);
        if (!std::visit(drawer, step.operation))
            return false;
    }
    return true;
}

}  // namespace kelm::test::engine
