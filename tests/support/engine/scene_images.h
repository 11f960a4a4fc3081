// Scene images and brushes as the objects GDI hands a driver with a call: an engine bitmap of an
// image, its colour translation to the device's palette, and a BRUSHOBJ of a solid, hatch or
// pattern brush that the driver realises through BRUSHOBJ_pvGetRbrush.
#pragma once

#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <memory>

#include "engine_objects.h"
#include "engine_surfaces.h"
#include "scene.h"

namespace kelm::test::engine {

// A scene image as the engine bitmap GDI makes of it for the call.
class ImageSurface {
public:
    explicit ImageSurface(const SceneImage& image);
    ~ImageSurface();
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    SURFOBJ* get() const { return object_; }

private:
    HSURF handle_ = nullptr;
    SURFOBJ* object_ = nullptr;
};

// The translation from an image to the device's palette: a table for an indexed image.
std::unique_ptr<Translation> TranslationOf(const SceneImage& image, const EnginePalette& palette);

// A colour as a value of the palette, as GDI realises a solid brush of it.
ULONG PaletteColour(const EnginePalette& palette, COLORREF colour);

// A brush of one call. A hatch brush gives the driver an 8 x 8 1-bit pattern of its style whose
// translation has the background at index 0 and the hatch colour at index 1; a pattern brush the
// image and its translation; both have iSolidColor 0xFFFFFFFF. The realisation the driver makes
// lives as long as the brush.
class DriverBrush {
public:
    DriverBrush(const Scene& scene, const SceneBrush& brush, const EnginePalette& palette, SURFOBJ* target);
    ~DriverBrush();
    DriverBrush(const DriverBrush&) = delete;
    DriverBrush& operator=(const DriverBrush&) = delete;

    BRUSHOBJ* get() { return brush_->get(); }

private:
    std::unique_ptr<ImageSurface> image_;
    HSURF hatch_ = nullptr;
    std::unique_ptr<Translation> translation_;
    std::unique_ptr<EngineBrush> brush_;
};

}  // namespace kelm::test::engine
