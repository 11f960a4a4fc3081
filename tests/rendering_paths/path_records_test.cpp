// The path writers: one record of a path's subpaths, one record a subpath, and the outline body.
#include <doctest/doctest.h>

#include <array>

#include "display_list/display_list_records.h"
#include "display_list/path_records.h"
#include "path_fixture.h"
#include "service_functions.h"
#include "service_override.h"

using namespace kelm::rendering;
using namespace kelm::test;

namespace {

// A curve batch whose segment points are not whole curves: a start and two points.
BOOL APIENTRY BrokenCurveBatch(PATHOBJ*, PATHDATA* data) {
    static std::array<POINTFIX, 3> points{POINTFIX{0, 0}, POINTFIX{16, 16}, POINTFIX{32, 0}};
    *data = {PD_BEGINSUBPATH | PD_ENDSUBPATH | PD_BEZIERS, static_cast<ULONG>(points.size()), points.data()};
    return FALSE;
}

}  // namespace

TEST_CASE("a curved path is one record of its subpath, its pixel bounds and its size hint") {
    PathFixture fixture;
    engine::EnginePath path;
    path.MoveTo(Pixel(1, 2));
    path.BezierTo(Pixel(3, 2), Pixel(5, 4), Pixel(5, 6));
    path.LineTo(Pixel(1, 6));
    path.Close();
    REQUIRE(WritePath(fixture.device, *path.get(), PathOperation::AlternateFill) != nullptr);
    CHECK(fixture.Records() == std::vector<std::uint8_t>(Bytes()
                                                             .u8({0x11, 0, 0x09, 0})
                                                             .u32(80)
                                                             .u32(1)
                                                             .u32(2)
                                                             .u32(5)
                                                             .u32(6)
                                                             .u32(3 * 1 + 7 * 1 + 3)
                                                             .u32(2)
                                                             .u32(16)
                                                             .u32(32)
                                                             .u32(1)
                                                             .u32(48)
                                                             .u32(32)
                                                             .u32(80)
                                                             .u32(64)
                                                             .u32(80)
                                                             .u32(96)
                                                             .u32(0)
                                                             .u32(16)
                                                             .u32(96)));
}

TEST_CASE("subpaths without segments get their room, beyond what the curve count reserves") {
    PathFixture fixture;
    engine::EnginePath path;
    constexpr LONG kBareMoves = 10;
    for (LONG i = 0; i < kBareMoves; ++i) {
        path.MoveTo(Pixel(i, 0));
    }
    path.MoveTo(Pixel(0, 0));
    path.LineTo(Pixel(4, 4));
    REQUIRE(path.get()->cCurves == 1);
    REQUIRE(WritePath(fixture.device, *path.get(), PathOperation::Stroke) != nullptr);
    const std::vector<std::uint8_t> bytes = fixture.Records();
    const std::size_t length = 28 + (kBareMoves + 1) * 12 + 12;
    REQUIRE(bytes.size() == length);
    CHECK(U32At(bytes, 4) == length);
    CHECK(bytes[2] == PathOperation::Subpaths);
    CHECK(U32At(bytes, 24) == 3 * 1 + 3 * kBareMoves + 3 + 1);
    for (LONG i = 0; i < kBareMoves; ++i) {
        CHECK(U32At(bytes, 28 + 12 * i) == 0);
        CHECK(U32At(bytes, 28 + 12 * i + 4) == static_cast<std::uint32_t>(Pixel(i, 0).x));
    }
    CHECK(U32At(bytes, 28 + 12 * kBareMoves) == 1);
}

TEST_CASE("a stroke of several subpaths with a closed figure is one record a subpath") {
    PathFixture fixture;
    engine::EnginePath path;
    AddRectangle(path, 0, 0, 10, 10);
    path.MoveTo(Pixel(20, 0));
    path.LineTo(Pixel(30, 0));
    path.LineTo(Pixel(30, 10));
    path.BezierTo(Pixel(26, 12), Pixel(24, 12), Pixel(20, 10));
    path.Close();
    REQUIRE(WritePath(fixture.device, *path.get(), PathOperation::Stroke) != nullptr);
    const auto records = fixture.RecordsOf(0x12);
    const auto curved = fixture.RecordsOf(0x11);
    REQUIRE(records.size() == 1);
    REQUIRE(curved.size() == 1);
    CHECK(fixture.Opcodes() == std::vector<int>{0x12, 0x11});
    for (const auto& record : {records[0], curved[0]}) {
        CHECK(record[2] == PathOperation::FigureClosed);
        CHECK(U32At(record, 8) == 0);  // the whole path's bounds
        CHECK(U32At(record, 16) == 30);
        CHECK(U32At(record, 20) == 12);
        CHECK(U32At(record, 28) != 0);
    }
    CHECK(records[0].size() == 76);
    CHECK(U32At(records[0], 24) == 3 * 3 + 3);
    CHECK(curved[0].size() == 28 + 12 + 2 * 12 + 28);
    CHECK(U32At(curved[0], 24) == 3 * 2 + 7 + 3);

    // Filled, the same path is one record.
    fixture.Clear();
    REQUIRE(WritePath(fixture.device, *path.get(), PathOperation::WindingFill) != nullptr);
    CHECK(fixture.Opcodes() == std::vector<int>{0x11});
    CHECK(fixture.Records()[2] ==
          (PathOperation::WindingFill | PathOperation::FigureClosed | PathOperation::Subpaths));
}

TEST_CASE("a path that cannot be written leaves nothing in the list") {
    PathFixture fixture;
    WriteClipOffRecord(fixture.device.output);
    const std::vector<std::uint8_t> before = fixture.Records();
    {
        engine::ServiceOverride broken(GetModuleHandleW(nullptr), &engine::services::PATHOBJ_bEnum,
                                       &BrokenCurveBatch);
        REQUIRE(broken.active());
        PATHOBJ foreign{};
        foreign.cCurves = 1;
        CHECK(WritePath(fixture.device, foreign, PathOperation::Stroke) == nullptr);
        bool closed = true;
        std::array<std::uint8_t, 256> buffer{};
        CHECK(WritePathBody(foreign, closed, buffer, 0, 0) == 0);
        CHECK_FALSE(closed);
    }
    CHECK(fixture.Records() == before);

    // No room: the reservation fails (and the failed flush drops the list).
    engine::EnginePath path;
    AddRectangle(path, 0, 0, 5, 5);
    AddRectangle(path, 6, 0, 9, 5);
    for (const std::uint8_t operation : {PathOperation::AlternateFill, PathOperation::Stroke}) {
        CAPTURE(int{operation});
        fixture.FailNextChunk();
        CHECK(WritePath(fixture.device, *path.get(), operation) == nullptr);
        CHECK(fixture.RecordsOf(0x12).empty());
    }
}

TEST_CASE("an outline body holds its size hint and subpaths, moved, within its buffer") {
    PathFixture fixture;
    engine::EnginePath path;
    path.MoveTo(Pixel(10, 10));
    path.LineTo(Pixel(12, 10));
    path.LineTo(Pixel(12, 12));
    path.Close();
    std::array<std::uint8_t, 64> buffer{};
    bool closed = false;
    const FIX back = -Pixel(10, 10).x;
    REQUIRE(WritePathBody(*path.get(), closed, buffer, back, back) == 40);
    CHECK(closed);
    const std::vector<std::uint8_t> body(buffer.begin(), buffer.begin() + 40);
    CHECK(body ==
          std::vector<std::uint8_t>(
              Bytes().u32(3 * 2 + 3).u32(2).u32(0).u32(0).u32(0).u32(32).u32(0).u32(0).u32(32).u32(32)));

    CHECK(WritePathBody(*path.get(), closed, std::span(buffer).first(39), back, back) == 0);
    engine::EnginePath empty;
    CHECK(WritePathBody(*empty.get(), closed, buffer, 0, 0) == 0);
    CHECK(fixture.Records().empty());
}
