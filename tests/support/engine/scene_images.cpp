/*
 * Turns a scene's images and brushes into the surfaces, translations and brush objects that a
 * driver call takes. ImageSurface copies an image's bits into an engine bitmap, TranslationOf
 * relates its pixel values to the palette, and DriverBrush joins the two into one brush. The brush
 * holds plain pointers into its DriverBrush, which therefore has to outlive every use of the
 * BRUSHOBJ.
 */
#include "scene_images.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "palette_colours.h"

namespace kelm::test::engine {
namespace {

constexpr ULONG kNotSolid = 0xFFFFFFFF;  // iSolidColor of a hatch or pattern brush
constexpr LONG kHatchSize = 8;
constexpr LONG kHatchStride = 4;
constexpr ULONG kPatternHatch = HS_DDI_MAX;  // the hatch index GDI gives with a pattern brush

// The hatch styles' 8 x 8 cells, bit 7 the leftmost pixel, a set bit a pixel of the hatch line.
constexpr std::array<std::array<std::uint8_t, kHatchSize>, HS_DDI_MAX> kHatchRows = {{
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
}};

HSURF HatchSurface(int style) {
    HSURF handle =
        CreateBitmapSurface({kHatchSize, kHatchSize}, kHatchStride, BMF_1BPP, BMF_TOPDOWN, nullptr);
    EngineSurface* surface = FindSurface(handle);
    // A style out of range still returns the handle, with no rows written, so the caller has a
    // surface to delete either way.
    if (surface == nullptr || style < 0 || style >= HS_DDI_MAX)
        return handle;
    auto* bits = static_cast<std::uint8_t*>(surface->object.pvScan0);
    // Eight 1-bit pixels need one byte, but the stride is 4, so row 3 goes to byte 12 and the
    // three padding bytes of a row are left alone.
    for (LONG row = 0; row < kHatchSize; ++row)
        bits[row * surface->object.lDelta] = kHatchRows[static_cast<std::size_t>(style)][row];
    return handle;
}

}  // namespace

ImageSurface::ImageSurface(const SceneImage& image) {
    const ULONG format = FormatOfDepth(image.bitsPerPixel);
    handle_ = CreateBitmapSurface({image.width, image.height}, image.stride(), format,
                                  image.topDown ? BMF_TOPDOWN : 0, nullptr);
    EngineSurface* surface = FindSurface(handle_);
    if (surface == nullptr)
        return;
    object_ = &surface->object;
    // The copy is in memory order, so it suits bottom-up images too, given that the surface was
    // made with the image's own stride. The smaller of the two sizes bounds it when the image has
    // too few or too many bytes.
    std::memcpy(object_->pvBits, image.bits.data(),
                std::min<std::size_t>(image.bits.size(), object_->cjBits));
}

ImageSurface::~ImageSurface() { DeleteSurface(handle_); }

std::unique_ptr<Translation> TranslationOf(const SceneImage& image, const EnginePalette& palette) {
    if (image.bitsPerPixel <= 8) {
        return std::make_unique<Translation>(PAL_INDEXED, palette.mode, PaletteValues(palette, image.palette),
                                             false);
    }
    // Direct colours carry no table; the last argument is true only where the source type equals
    // the palette's mode.
    const ULONG sourceType = image.bitsPerPixel == 16 ? PAL_BITFIELDS : PAL_BGR;
    return std::make_unique<Translation>(sourceType, palette.mode, std::vector<ULONG>{},
                                         sourceType == palette.mode);
}

ULONG PaletteColour(const EnginePalette& palette, COLORREF colour) {
    const RGBQUAD quad = QuadOf(colour);
    return PaletteValues(palette, {&quad, 1}).front();
}

DriverBrush::DriverBrush(const Scene& scene, const SceneBrush& brush, const EnginePalette& palette,
                         SURFOBJ* target) {
    if (brush.kind == SceneBrush::Kind::Solid) {
        brush_ = std::make_unique<EngineBrush>(PaletteColour(palette, brush.colour));
        return;
    }
    brush_ = std::make_unique<EngineBrush>(kNotSolid);
    brush_->target = target;
    if (brush.kind == SceneBrush::Kind::Hatch) {
        hatch_ = HatchSurface(brush.hatch);
        // A clear bit of the hatch cell reads entry 0 and a set bit entry 1, so the order of these
        // two colours matters.
        translation_ =
            std::make_unique<Translation>(PAL_INDEXED, palette.mode,
                                          std::vector<ULONG>{PaletteColour(palette, brush.background),
                                                             PaletteColour(palette, brush.colour)},
                                          false);
        brush_->pattern = FindSurface(hatch_) != nullptr ? &FindSurface(hatch_)->object : nullptr;
        brush_->hatch = static_cast<ULONG>(brush.hatch);
    } else {
        const SceneImage& image = scene.images[brush.image];
        image_ = std::make_unique<ImageSurface>(image);
        translation_ = TranslationOf(image, palette);
        brush_->pattern = image_->get();
        brush_->hatch = kPatternHatch;
    }
    brush_->translation = translation_->get();
}

DriverBrush::~DriverBrush() {
    // The brush goes first because it points at the hatch surface deleted next.
    brush_.reset();
    if (hatch_ != nullptr)
        DeleteSurface(hatch_);
}

}  // namespace kelm::test::engine
