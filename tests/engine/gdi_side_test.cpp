// What the stand-in engine hands the driver as GDI forms it: a pattern brush's mix and the
// boundary of a clip region. Each is printed in vector mode and read back from the job.
#include <doctest/doctest.h>

#include "print_fixture.h"

namespace kelm::test::engine {
namespace {

constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr LONG kBox = 120;  // the side of each drawing's box, in pixels

bool IsWhite(const Picture& picture, int x, int y) {
    return picture.Pixel(x, y) == std::array<std::uint8_t, 3>{0xFF, 0xFF, 0xFF};
}

PathDrawing Filled(const ScenePath& path, const SceneBrush& brush) {
    PathDrawing drawing;
    drawing.path = path;
    drawing.fill = brush;
    return drawing;
}

PrintedScene PrintVector(const wchar_t* name, const std::function<Scene(int, int)>& makeScene) {
    TestPrinter printer(name);
    REQUIRE(printer.ready());
    PrintedScene printed = PrintScene(printer, {.raster = false, .colour = true}, makeScene);
    REQUIRE(printed.printed);
    REQUIRE_FALSE(printed.rasterMode);
    REQUIRE(printed.job.Ok());
    REQUIRE(printed.replayed.width == printed.width);
    return printed;
}

// A 1-bit pattern of red dots on blue: both colours are painted, as under any background mode.
SceneImage DotPattern() {
    SceneImage image;
    image.bitsPerPixel = 1;
    image.width = 8;
    image.height = 8;
    image.palette = {{0xFF, 0, 0, 0}, {0, 0, 0xFF, 0}};
    image.bits.assign(static_cast<std::size_t>(image.stride() * image.height), 0);
    for (int row = 0; row < image.height; row += 2)
        image.bits[static_cast<std::size_t>(row * image.stride())] = 0x88;
    return image;
}

TEST_CASE("A pattern brush paints its background under a transparent mode; a ring clip leaves its hole") {
    const PrintedScene printed = PrintVector(L"gdi side", [](int, int) {
        Scene scene;
        ScenePath box;
        box.Polygon({{100, 100}, {100 + kBox, 100}, {100 + kBox, 100 + kBox}, {100, 100 + kBox}});
        const std::size_t pattern = scene.AddImage(DotPattern());
        scene.Add(Filled(box, SceneBrush::Pattern(pattern)));

        ScenePath ring;  // two squares going the same way: by the alternate rule, a frame
        ring.Polygon({{300, 100}, {300 + kBox, 100}, {300 + kBox, 100 + kBox}, {300, 100 + kBox}});
        ring.Polygon(
            {{330, 130}, {300 + kBox - 30, 130}, {300 + kBox - 30, 100 + kBox - 30}, {330, 100 + kBox - 30}});
        ScenePath cover;
        cover.Polygon({{280, 80}, {320 + kBox, 80}, {320 + kBox, 120 + kBox}, {280, 120 + kBox}});
        scene.AddClipped(Filled(cover, SceneBrush::Solid(kInk)), SceneClipPath{ring, FillRule::Alternate});
        return scene;
    });
    const Picture& page = printed.replayed;
    const Picture gdi = DrawSceneWithGdi(printed.scene, printed.width, printed.height, 24);
    int unpainted = 0;
    for (int y = 101; y < 100 + kBox - 1; ++y)
        for (int x = 101; x < 100 + kBox - 1; ++x)
            unpainted += IsWhite(page, x, y) ? 1 : 0;
    CHECK(unpainted == 0);
    CHECK_FALSE(IsWhite(page, 310, 110));  // the frame
    CHECK(IsWhite(page, 360, 160));        // the hole
    CHECK(IsWhite(gdi, 360, 160));
}

}  // namespace
}  // namespace kelm::test::engine
