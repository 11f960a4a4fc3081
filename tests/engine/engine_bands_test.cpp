// The stand-in engine draws a scene band by band into engine bitmaps, as the driver's raster
// mode has it drawn, to the picture GDI draws of the whole page: a difference in a raster-mode
// round trip is then the driver's, not the stand-in's.
#include <doctest/doctest.h>

#include <cstring>

#include "engine_surfaces.h"
#include "rendering_library.h"
#include "scene.h"
#include "scene_driver.h"
#include "service_functions.h"

namespace kelm::test::engine {
namespace {

constexpr int kPageWidth = 480;
constexpr int kPageHeight = 600;
// With 600 rows the bands start at 0, 112, 224, 336, 448 and 560. The sixth has only 40 rows on
// the page, and CopyBandRows drops its other 72.
constexpr int kBandHeight = 112;  // the last band reaches past the page
constexpr LONG kResolution = 600;
constexpr ULONG kBlack = 0x000000;
constexpr ULONG kWhite = 0xFFFFFF;

// Copies a band into the page picture from row `top` on, turning either bitmap format into three
// bytes per pixel in red, green, blue order. The band must be at least as wide as the picture.
void CopyBandRows(const SURFOBJ& band, LONG top, Picture& picture) {
    for (LONG row = 0; row < band.sizlBitmap.cy && top + row < picture.height; ++row) {
        // Rows are found through lDelta, the surface's own distance between rows, while the
        // picture's rows follow each other without padding.
        const auto* bits = static_cast<const std::uint8_t*>(band.pvScan0) + row * band.lDelta;
        std::uint8_t* out = picture.rgb.data() + static_cast<std::size_t>(top + row) * picture.width * 3;
        for (int x = 0; x < picture.width; ++x, out += 3) {
            if (band.iBitmapFormat == BMF_1BPP) {
                // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 shifted
                // right by 5. A set bit is white, which holds only for a palette with white at
                // index 1.
                const bool white = (bits[x / 8] >> (7 - x % 8)) & 1;
                out[0] = out[1] = out[2] = white ? 0xFF : 0;
            } else {
                // A 24-bit bitmap stores blue first, so the outer bytes change places.
                out[0] = bits[3 * x + 2];
                out[1] = bits[3 * x + 1];
                out[2] = bits[3 * x];
            }
        }
    }
}

// `white` is a colour in the terms of `format`: the full 0xFFFFFF for 24-bit bands, but palette
// index 1 for 1-bit bands.
Picture DrawInBands(const Scene& scene, ULONG format, const EnginePalette& palette, ULONG white) {
    Picture picture{kPageWidth, kPageHeight,
                    std::vector<std::uint8_t>(static_cast<std::size_t>(kPageWidth) * kPageHeight * 3)};
    for (LONG top = 0; top < kPageHeight; top += kBandHeight) {
        // Each band gets a surface of its own. It is top-down, so that row 0 of the bitmap is the
        // band's upper row, as CopyBandRows expects.
        HSURF handle = CreateBitmapSurface({kPageWidth, kBandHeight}, 0, format, BMF_TOPDOWN, nullptr);
        SURFOBJ* band = services::EngLockSurface(handle);
        REQUIRE(band != nullptr);
        RECTL whole{0, 0, kPageWidth, kBandHeight};
        CHECK(services::EngEraseSurface(band, &whole, white));
        // The scene keeps its page coordinates in every band; {0, top} tells the drawing where on
        // the page this band begins.
        CHECK(DrawThroughDriver({RenderingLibrary::Instance(), band, palette, {0, top}, kResolution}, scene));
        CopyBandRows(*band, top, picture);
        // The lock is released only after the rows are copied, and before the surface is deleted.
        // Every round has to do both for the live-surface count at the end of the tests to be 0.
        services::EngUnlockSurface(band);
        CHECK(DeleteSurface(handle));
    }
    return picture;
}

}  // namespace

// doctest runs the body again for each subcase, so the scene is built afresh each time and the
// surface count is checked after each format.
TEST_CASE("The stand-in engine draws a scene band by band as GDI draws it on the whole page") {
    Scene scene = SampleScene(kPageWidth, kPageHeight);
    const Scene text = TextScene(kPageWidth, kPageHeight);
    scene.steps.insert(scene.steps.end(), text.steps.begin(), text.steps.end());
    SUBCASE("24-bit bands of a BGR palette") {
        const EnginePalette bgr{PAL_BGR, {}, 0, 0, 0};
        const Picture bands = DrawInBands(scene, BMF_24BPP, bgr, kWhite);
        CHECK(PictureDifference(DrawSceneWithGdi(scene, kPageWidth, kPageHeight, 24), bands) == "");
    }
    SUBCASE("1-bit bands of a black-and-white palette") {
        // Black at index 0 and white at index 1 agree with the erase colour 1 passed below and
        // with the bit test in CopyBandRows.
        const EnginePalette blackAndWhite{PAL_INDEXED, {kBlack, kWhite}, 0, 0, 0};
        const Picture bands = DrawInBands(scene, BMF_1BPP, blackAndWhite, 1);
        CHECK(PictureDifference(DrawSceneWithGdi(scene, kPageWidth, kPageHeight, 1), bands) == "");
    }
    CHECK(CountLiveObjects().surfaces == 0);
}

TEST_CASE("The stand-in engine draws paths, pens, brushes and clip paths band by band as GDI does") {
    Scene scene = PathScene(kPageWidth, kPageHeight);
    scene.Append(BrushScene(kPageWidth, kPageHeight));
    const EnginePalette bgr{PAL_BGR, {}, 0, 0, 0};
    // An empty string from PictureDifference means that the pictures are equal; otherwise the text
    // shows up in the failed check.
    CHECK(PictureDifference(DrawSceneWithGdi(scene, kPageWidth, kPageHeight, 24),
                            DrawInBands(scene, BMF_24BPP, bgr, kWhite)) == "");
    const EnginePalette blackAndWhite{PAL_INDEXED, {kBlack, kWhite}, 0, 0, 0};
    CHECK(PictureDifference(DrawSceneWithGdi(scene, kPageWidth, kPageHeight, 1),
                            DrawInBands(scene, BMF_1BPP, blackAndWhite, 1)) == "");
    CHECK(CountLiveObjects().surfaces == 0);
}

}  // namespace kelm::test::engine
