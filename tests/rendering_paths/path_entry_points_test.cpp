// The stroke, fill and stroke-and-fill entry points: the state records each call states, the
// path record it ends with, and its results.
#include <doctest/doctest.h>

#include <functional>
#include <new>
#include <string>

#include "device/device_record.h"
#include "draw/brush_realisation.h"
#include "engine_objects.h"
#include "last_error.h"
#include "path_fixture.h"

using namespace kelm::rendering;
using namespace kelm::test;

namespace {

constexpr MIX kCopyPen = 0x0D0D;
constexpr ULONG kPatternColour = 0xFFFFFFFF;
constexpr BOOL kDdiError = static_cast<BOOL>(DDI_ERROR);
constexpr MIX kCopyPenOverTransparent = 0x0B0D;  // background mix: leave the destination alone

// Two lines, open.
struct OpenPolyline {
    engine::EnginePath path;
    OpenPolyline() {
        path.MoveTo(Pixel(1, 1));
        path.LineTo(Pixel(9, 1));
        path.LineTo(Pixel(9, 9));
    }
};

std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& bytes, std::size_t offset,
                                std::size_t count) {
    return {bytes.begin() + offset, bytes.begin() + offset + count};
}

BOOL Stroke(PathFixture& fixture, PATHOBJ* path, BRUSHOBJ* brush, LINEATTRS* pen,
            XFORMOBJ* transform = nullptr) {
    return DrvStrokePath(&fixture.surface, path, nullptr, transform, brush, nullptr, pen, kCopyPen);
}

}  // namespace

TEST_CASE("a stroke states its pen, brush, fill kind, operation and colours, then writes its path") {
    PathFixture fixture;
    OpenPolyline line;
    BRUSHOBJ brush = SolidBrushObject(0x123456);
    LINEATTRS pen{};
    REQUIRE(Stroke(fixture, line.path.get(), &brush, &pen) == TRUE);
    CHECK(fixture.Opcodes() == std::vector<int>{0x33, 0x34, 0x35, 0x36, 0x40, 0x32, 0x31, 0x30, 0x12});
    const std::vector<std::uint8_t> bytes = fixture.Records();
    CHECK(Slice(bytes, 0, 8) == std::vector<std::uint8_t>(Bytes().u8({0x33, 1}).u16(1).u32(0xFFFFFFFF)));
    CHECK(Slice(bytes, 16, 8) == std::vector<std::uint8_t>(Bytes().u8({0x36, 0, 0, 0}).u32(0x0A00)));
    const std::size_t colours = fixture.Offsets()[7];
    CHECK(Slice(bytes, colours, 12) ==
          std::vector<std::uint8_t>({0x30, 12, 0x09, 0, 0x12, 0x34, 0x56, 0xFF, 0xFF, 0xFF, 0, 0}));
    CHECK(bytes[fixture.Offsets()[8] + 2] == 0);

    // The same stroke again is its path alone.
    fixture.Clear();
    REQUIRE(Stroke(fixture, line.path.get(), &brush, &pen) == TRUE);
    CHECK(fixture.Opcodes() == std::vector<int>{0x12});

    // A pen of a pattern brush or one the records cannot express is left to the engine.
    fixture.Clear();
    BRUSHOBJ pattern = SolidBrushObject(kPatternColour);
    CHECK(Stroke(fixture, line.path.get(), &pattern, &pen) == FALSE);
    LINEATTRS wideDashes{};
    FLOAT_LONG style[2]{};
    style[0].e = engine::ToFloatl(2);
    style[1].e = engine::ToFloatl(2);
    wideDashes.fl = LA_GEOMETRIC;
    wideDashes.elWidth.e = engine::ToFloatl(4);
    wideDashes.cstyle = 2;
    wideDashes.pstyle = style;
    CHECK(Stroke(fixture, line.path.get(), &brush, &wideDashes) == FALSE);
    CHECK(fixture.Records().empty());
}

TEST_CASE("a turned geometric pen keeps its width") {
    PathFixture fixture;
    OpenPolyline line;
    BRUSHOBJ brush = SolidBrushObject(0);
    LINEATTRS pen{};
    pen.fl = LA_GEOMETRIC;
    pen.elWidth.e = engine::ToFloatl(10);
    pen.eMiterLimit = engine::ToFloatl(10);
    engine::EngineTransform turned(XFORM{0, 1, -1, 0, 0, 0});
    REQUIRE(Stroke(fixture, line.path.get(), &brush, &pen, turned.get()) == TRUE);
    const std::vector<std::uint8_t> bytes = fixture.Records();
    CHECK(Slice(bytes, 0, 4) == std::vector<std::uint8_t>(Bytes().u8({0x33, 1}).u16(10)));
}

TEST_CASE("a fill writes its rule into the path record, after brush, colours, fill kind and operation") {
    struct Case {
        FLONG options;
        std::uint8_t operation;
    };
    for (const Case c : {Case{FP_ALTERNATEMODE, 1}, Case{FP_WINDINGMODE, 2}}) {
        CAPTURE(c.options);
        PathFixture fixture;
        engine::EnginePath path;
        AddRectangle(path, 2, 2, 8, 8);
        BRUSHOBJ brush = SolidBrushObject(0x00FF00);
        REQUIRE(DrvFillPath(&fixture.surface, path.get(), nullptr, &brush, nullptr, 0x0B0D, c.options) ==
                TRUE);
        CHECK(fixture.Opcodes() == std::vector<int>{0x40, 0x30, 0x32, 0x31, 0x12});
        const std::vector<std::uint8_t> bytes = fixture.Records();
        CHECK(Slice(bytes, 8, 8) == std::vector<std::uint8_t>({0x30, 8, 0x01, 0, 0, 0xFF, 0, 0}));
        CHECK(Slice(bytes, 16, 4) == std::vector<std::uint8_t>({0x32, 1, 0, 0}));
        CHECK(bytes[fixture.Offsets()[4] + 2] == (c.operation | 0x08));
    }
}

TEST_CASE("a fill with a 24-bit pattern is opaque under any background mix; other brushes follow it") {
    struct Case {
        std::uint16_t kind;
        std::uint16_t depth;
        std::uint32_t patternBytes;
        ULONG allocation;
        int fillKind;
    };
    const Case cases[] = {
        {BrushKind::Pattern24Bit, kPatternDepth24Bit, kColourPatternBytes, kColourBrushAllocation, 2},
        {BrushKind::Pattern1Bit, kPatternDepth1Bit, kOneBitPatternBytes, kOneBitBrushAllocation, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.kind);
        PathFixture fixture;
        engine::EnginePath path;
        AddRectangle(path, 2, 2, 8, 8);
        engine::EngineBrush pattern(kPatternColour);
        auto* realised = new (pattern.AllocateRealisation(c.allocation)) RealisedBrush;
        realised->kind = c.kind;
        realised->depth = c.depth;
        realised->patternBytes = c.patternBytes;
        REQUIRE(DrvFillPath(&fixture.surface, path.get(), nullptr, pattern.get(), nullptr,
                            kCopyPenOverTransparent, 0) == TRUE);
        const auto fillKinds = fixture.RecordsOf(0x32);
        REQUIRE(fillKinds.size() == 1);
        CHECK(fillKinds[0][1] == c.fillKind);

        // Stroked over the pattern's fill, the solid pen follows the mix again.
        fixture.Clear();
        BRUSHOBJ pen = SolidBrushObject(0x0000FF);
        LINEATTRS cosmetic{};
        REQUIRE(DrvStrokeAndFillPath(&fixture.surface, path.get(), nullptr, nullptr, &pen, &cosmetic,
                                     pattern.get(), nullptr, kCopyPenOverTransparent, 0) == TRUE);
        const auto strokeKinds = fixture.RecordsOf(0x32);
        CHECK(strokeKinds.size() == (c.fillKind == 1 ? 0u : 1u));
        if (!strokeKinds.empty()) {
            CHECK(strokeKinds[0][1] == 1);
        }
        CHECK(fixture.RecordsOf(0x12).size() == 2);
    }
}

TEST_CASE("a stroke and fill of solid brushes is one record with the pen colour beside the fill's") {
    for (const FLONG options : {FLONG{FP_ALTERNATEMODE}, FLONG{FP_WINDINGMODE}}) {
        CAPTURE(options);
        PathFixture fixture;
        engine::EnginePath path;
        AddRectangle(path, 2, 2, 8, 8);
        BRUSHOBJ stroke = SolidBrushObject(0x0000FF);
        BRUSHOBJ fill = SolidBrushObject(0x00FF00);
        LINEATTRS pen{};
        REQUIRE(DrvStrokeAndFillPath(&fixture.surface, path.get(), nullptr, nullptr, &stroke, &pen, &fill,
                                     nullptr, kCopyPen, options) == TRUE);
        CHECK(fixture.Opcodes() == std::vector<int>{0x33, 0x34, 0x35, 0x36, 0x40, 0x32, 0x31, 0x30, 0x12});
        const std::vector<std::uint8_t> bytes = fixture.Records();
        const std::size_t colours = fixture.Offsets()[7];
        CHECK(Slice(bytes, colours, 16) == std::vector<std::uint8_t>({0x30, 16, 0x19, 0, 0, 0xFF, 0, 0xFF,
                                                                      0xFF, 0xFF, 0, 0, 0xFF, 0, 0, 0}));
        CHECK(bytes[fixture.Offsets()[8] + 2] == ((options == FP_WINDINGMODE ? 4 : 3) | 0x08));
    }
}

TEST_CASE("a stroke and fill with a pattern fails as its fill or its stroke failed") {
    PathFixture fixture;
    engine::EnginePath path;
    AddRectangle(path, 2, 2, 8, 8);
    BRUSHOBJ solid = SolidBrushObject(0x0000FF);
    BRUSHOBJ unrealised = SolidBrushObject(kPatternColour);  // no realisation can be had
    LINEATTRS pen{};

    // The fill's brush cannot be set: the engine hears DDI_ERROR, and no stroke follows.
    PoisonLastError();
    CHECK(DrvStrokeAndFillPath(&fixture.surface, path.get(), nullptr, nullptr, &solid, &pen, &unrealised,
                               nullptr, kCopyPen, FP_ALTERNATEMODE) == kDdiError);
    CHECK(GetLastError() == ERROR_NOT_ENOUGH_MEMORY);
    CHECK(fixture.RecordsOf(0x12).empty());

    // The fill is drawn, the pattern pen is left to the engine: not drawn as a whole.
    CHECK(DrvStrokeAndFillPath(&fixture.surface, path.get(), nullptr, nullptr, &unrealised, &pen, &solid,
                               nullptr, kCopyPen, FP_ALTERNATEMODE) == FALSE);
    const auto paths = fixture.RecordsOf(0x12);
    REQUIRE(paths.size() == 1);
    CHECK(paths[0][2] == (1 | 0x08));

    // A fill whose brush cannot be set fails the same way on its own.
    PoisonLastError();
    CHECK(DrvFillPath(&fixture.surface, path.get(), nullptr, &unrealised, nullptr, kCopyPen, 0) == kDdiError);
    CHECK(GetLastError() == ERROR_NOT_ENOUGH_MEMORY);
}

TEST_CASE("every path entry point checks the record, the print-nothing switch and output errors first") {
    engine::EnginePath path;
    AddRectangle(path, 2, 2, 8, 8);
    BRUSHOBJ brush = SolidBrushObject(0x0000FF);
    LINEATTRS pen{};
    const std::function<BOOL(SURFOBJ*)> calls[] = {
        [&](SURFOBJ* s) {
            return DrvStrokePath(s, path.get(), nullptr, nullptr, &brush, nullptr, &pen, kCopyPen);
        },
        [&](SURFOBJ* s) { return DrvFillPath(s, path.get(), nullptr, &brush, nullptr, kCopyPen, 0); },
        [&](SURFOBJ* s) {
            return DrvStrokeAndFillPath(s, path.get(), nullptr, nullptr, &brush, &pen, &brush, nullptr,
                                        kCopyPen, 0);
        },
    };
    for (const auto& call : calls) {
        PathFixture fixture;
        SURFOBJ foreign{};
        PoisonLastError();
        CHECK(call(&foreign) == kDdiError);
        CHECK(GetLastError() == ERROR_INVALID_PARAMETER);

        fixture.device.printsNothing = 1;
        CHECK(call(&fixture.surface) == TRUE);
        fixture.device.printsNothing = 0;
        fixture.device.state |= DeviceState::OutputError;
        CHECK(call(&fixture.surface) == FALSE);
        CHECK(fixture.Records().empty());
    }
}
