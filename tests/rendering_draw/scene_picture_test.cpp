// Fills and images printed through the rendering library in vector mode and replayed from the
// job's stream come out as GDI draws the same scene.
#include <doctest/doctest.h>

#include <cstdlib>
#include <variant>

#include "decoder/page_replay.h"
#include "decoder/stream_decoder.h"
#include "engine_device.h"
#include "output_recording.h"
#include "rendering_library.h"
#include "scene.h"
#include "test_printer.h"

using namespace kelm::test;
using namespace kelm::test::engine;

namespace {

// The scene printed on one page of a vector device, as the device would print it.
Picture PrintAndReplay(EngineDevice& device, RecordingOutput& recording, const Scene& scene) {
    REQUIRE(device.StartDoc(L"scene", 1));
    REQUIRE(device.StartPage());
    REQUIRE(device.Draw(scene));
    REQUIRE(device.SendPage());
    REQUIRE(device.EndDoc());
    const ::test::decoder::DecodedJob job = ::test::decoder::DecodeStream(recording.bytes());
    INFO(::test::decoder::DescribeErrors(job));
    REQUIRE(job.Ok());
    REQUIRE(job.pages.size() == 1);
    const ::test::decoder::Raster raster = ::test::decoder::ReplayPage(job.pages.front());
    return {static_cast<int>(raster.width), static_cast<int>(raster.height), raster.pixels};
}

// Shrinks are left out: the device takes for each page pixel the source pixel under its centre,
// GDI's shrink takes others. A mirrored or enlarged image is the same picture by either rule.
bool Shrinks(const SceneStep& step) {
    const auto* stretch = std::get_if<StretchedCopy>(&step.operation);
    return stretch != nullptr && (std::labs(stretch->target.right - stretch->target.left) <
                                      std::labs(stretch->source.right - stretch->source.left) ||
                                  std::labs(stretch->target.bottom - stretch->target.top) <
                                      std::labs(stretch->source.bottom - stretch->source.top));
}

}  // namespace

TEST_CASE("a page of fills and images prints as GDI draws it") {
    TestPrinter printer(L"rendering_draw");
    RenderingLibrary& library = RenderingLibrary::Instance();
    RecordingOutput recording;
    CompanionRedirect redirect(library.module(), recording.path());
    REQUIRE(printer.ready());
    REQUIRE(library.ready());
    REQUIRE(redirect.active());
    EngineDevice device(library, printer.handle(), {.deviceName = printer.name()});
    REQUIRE(device.ready());
    REQUIRE_FALSE(device.rasterMode());
    const int width = static_cast<int>(device.gdiInfo().ulHorzRes);
    const int height = static_cast<int>(device.gdiInfo().ulVertRes);
    Scene scene = SampleScene(width, height);
    std::erase_if(scene.steps, Shrinks);
    const Picture printed = PrintAndReplay(device, recording, scene);
    CHECK(PictureDifference(DrawSceneWithGdi(scene, width, height, 24), printed) == "");
}
