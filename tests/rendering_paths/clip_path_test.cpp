// Clips of drawing calls: rectangles, clip paths from the engine, and no clip.
#include <doctest/doctest.h>

#include "draw/clipping.h"
#include "draw/graphics_state_records.h"
#include "path_fixture.h"
#include "service_functions.h"
#include "service_override.h"

using namespace kelm::rendering;
using namespace kelm::test;

namespace {

int deletedPaths = 0;

BOOL APIENTRY CountingDeletePath(PATHOBJ* path) {
    ++deletedPaths;
    return engine::services::EngDeletePath(path);
}

PATHOBJ* APIENTRY NoClipPath(CLIPOBJ*) { return nullptr; }

CLIPOBJ Clip(BYTE complexity, ULONG id) {
    CLIPOBJ clip{};
    clip.iUniq = id;
    clip.iDComplexity = complexity;
    clip.rclBounds = {10, 20, 30, 40};
    return clip;
}

}  // namespace

TEST_CASE("a clip path is written as a path record of operation 5 unless its id names the clip in force") {
    PathFixture fixture;
    engine::ServiceOverride counting(GetModuleHandleW(nullptr), &engine::services::EngDeletePath,
                                     &CountingDeletePath);
    REQUIRE(counting.active());
    deletedPaths = 0;
    CLIPOBJ unnamed = Clip(DC_COMPLEX, 0);
    CLIPOBJ named = Clip(DC_COMPLEX, 7);
    CLIPOBJ rectangle = Clip(DC_RECT, 7);

    CHECK(SetClip(fixture.device, &unnamed) == ClipKind::Path);
    CHECK(SetClip(fixture.device, &unnamed) == ClipKind::Path);
    CHECK(SetClip(fixture.device, &named) == ClipKind::Path);
    CHECK(SetClip(fixture.device, &named) == ClipKind::Path);
    CHECK(SetClip(fixture.device, &rectangle) == ClipKind::Rectangle);
    CHECK(SetClip(fixture.device, &named) == ClipKind::Path);
    CHECK(fixture.Opcodes() == std::vector<int>{0x12, 0x12, 0x12, 0x10, 0x12});
    CHECK(deletedPaths == 4);
    const auto paths = fixture.RecordsOf(0x12);
    CHECK(paths[0] == std::vector<std::uint8_t>(Bytes()
                                                    .u8({0x12, 0, 0x05 | 0x08, 0})
                                                    .u32(76)
                                                    .u32(10)
                                                    .u32(20)
                                                    .u32(30)
                                                    .u32(40)
                                                    .u32(3 * 3 + 3)
                                                    .u32(3)
                                                    .u32(160)
                                                    .u32(320)
                                                    .u32(0)
                                                    .u32(480)
                                                    .u32(320)
                                                    .u32(0)
                                                    .u32(480)
                                                    .u32(640)
                                                    .u32(0)
                                                    .u32(160)
                                                    .u32(640)));

    // A page start forgets the path but keeps its kind: the first unclipped call turns it off.
    fixture.Clear();
    ResetGraphicsState(fixture.device);
    CHECK(SetClip(fixture.device, nullptr) == ClipKind::None);
    CHECK(SetClip(fixture.device, nullptr) == ClipKind::None);
    CHECK(fixture.Opcodes() == std::vector<int>{0x37});
}

TEST_CASE("a rectangle clip is written once while it stays; no clip turns it off once") {
    PathFixture fixture;
    CLIPOBJ rectangle = Clip(DC_RECT, 3);
    CLIPOBJ trivial = Clip(DC_TRIVIAL, 0);
    CHECK(SetClip(fixture.device, &rectangle) == ClipKind::Rectangle);
    CHECK(SetClip(fixture.device, &rectangle) == ClipKind::Rectangle);
    CHECK(SetClip(fixture.device, &trivial) == ClipKind::None);
    CHECK(SetClip(fixture.device, &trivial) == ClipKind::None);
    CHECK(fixture.Opcodes() == std::vector<int>{0x10, 0x37});

    // A complexity the device does not know turns the clip off, so the same rectangle after it
    // is stated again and a trivial call after that turns it off again.
    fixture.Clear();
    CLIPOBJ unknown = Clip(DC_COMPLEX + 1, 3);
    CHECK(SetClip(fixture.device, &rectangle) == ClipKind::Rectangle);
    CHECK(SetClip(fixture.device, &unknown) == ClipKind::None);
    CHECK(SetClip(fixture.device, &rectangle) == ClipKind::Rectangle);
    CHECK(SetClip(fixture.device, &unknown) == ClipKind::None);
    CHECK(SetClip(fixture.device, &trivial) == ClipKind::None);
    CHECK(fixture.Opcodes() == std::vector<int>{0x10, 0x37, 0x10, 0x37});
}

TEST_CASE("a clip path the engine cannot give or the list cannot take fails the call") {
    PathFixture fixture;
    engine::EnginePath path;
    AddRectangle(path, 0, 0, 50, 50);
    BRUSHOBJ brush = SolidBrushObject(0);
    CLIPOBJ clip = Clip(DC_COMPLEX, 9);
    {
        engine::ServiceOverride none(GetModuleHandleW(nullptr), &engine::services::CLIPOBJ_ppoGetPath,
                                     &NoClipPath);
        CHECK(SetClip(fixture.device, &clip) == kClipFailed);
        CHECK(DrvFillPath(&fixture.surface, path.get(), &clip, &brush, nullptr, 0x0D0D, 0) == FALSE);
        CHECK(fixture.RecordsOf(0x12).empty());
    }

    // A fill under the clip path states the clip just before its own path.
    CHECK(DrvFillPath(&fixture.surface, path.get(), &clip, &brush, nullptr, 0x0D0D, 0) == TRUE);
    const auto paths = fixture.RecordsOf(0x12);
    REQUIRE(paths.size() == 2);
    CHECK(paths[0][2] == (0x05 | 0x08));
    CHECK(paths[1][2] == (0x01 | 0x08));

    fixture.FailNextChunk();
    ResetGraphicsState(fixture.device);
    CHECK(SetClip(fixture.device, &clip) == kClipFailed);
}
