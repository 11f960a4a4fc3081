// Paths printed through the package's rendering library in vector mode and replayed from the
// job's stream lie within a pixel of GDI's drawing of the same scene. Dashes and hatches are the
// device's own: they are checked against the mask and the pattern their records give.
#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

#include "decoder/display_list_records.h"
#include "decoder/little_endian.h"
#include "decoder/page_replay.h"
#include "decoder/picture_tolerance.h"
#include "decoder/replay_state.h"
#include "decoder/stream_decoder.h"
#include "decoder_checks.h"
#include "engine_device.h"
#include "output_recording.h"
#include "rendering_library.h"
#include "scene.h"
#include "test_printer.h"

namespace test::decoder {
namespace {

namespace engine = kelm::test::engine;

constexpr std::uint8_t kStrokeOperation = 0;
constexpr std::uint32_t kSolidMask = 0xFFFFFFFF;
constexpr unsigned kMaskBits = 32;
constexpr LONG kHatchBoxSize = 60;
constexpr float kUnitScaleTolerance = 1e-3f;

struct PrintedPage {
    int width = 0;
    int height = 0;
    LONG resolution = 0;
    DecodedJob job;
    Raster raster;
};

// One page of the scene that `makeScene` makes for the page size, printed in vector mode.
template <typename MakeScene>
PrintedPage PrintPage(MakeScene makeScene, engine::Scene* printedScene = nullptr) {
    kelm::test::TestPrinter printer(L"decoder_paths");
    engine::RenderingLibrary& library = engine::RenderingLibrary::Instance();
    kelm::test::RecordingOutput recording;
    kelm::test::CompanionRedirect redirect(library.module(), recording.path());
    REQUIRE(printer.ready());
    REQUIRE(library.ready());
    REQUIRE(redirect.active());
    engine::EngineDevice device(library, printer.handle(), {.deviceName = printer.name()});
    REQUIRE(device.ready());
    REQUIRE_FALSE(device.rasterMode());
    PrintedPage printed;
    printed.width = static_cast<int>(device.gdiInfo().ulHorzRes);
    printed.height = static_cast<int>(device.gdiInfo().ulVertRes);
    printed.resolution = static_cast<LONG>(device.gdiInfo().ulLogPixelsX);
    const engine::Scene scene = makeScene(printed.width, printed.height);
    REQUIRE(device.StartDoc(L"paths", 1));
    REQUIRE(device.StartPage());
    REQUIRE(device.Draw(scene));
    REQUIRE(device.SendPage());
    REQUIRE(device.EndDoc());
    printed.job = DecodeStream(recording.bytes());
    CheckOk(printed.job);
    REQUIRE(printed.job.pages.size() == 1);
    printed.raster = ReplayPage(printed.job.pages.front());
    if (printedScene != nullptr)
        *printedScene = scene;
    return printed;
}

bool Dashed(const engine::SceneStep& step) {
    const auto* drawing = std::get_if<engine::PathDrawing>(&step.operation);
    return drawing != nullptr && drawing->pen && !drawing->pen->style.empty();
}

// A stroke wider than a pixel.
bool Wide(const engine::SceneStep& step) {
    const auto* drawing = std::get_if<engine::PathDrawing>(&step.operation);
    return drawing != nullptr && drawing->pen && drawing->pen->geometric && drawing->pen->width > 1;
}

// A wide pen under a transform that scales it. Under a world transform GDI widens by a device
// width that its floating-point arithmetic leaves a hair short of the whole number, so that an
// offset meant to fall on half a pixel rounds the other way and an edge may stand a pixel inside
// the replay's. On a page of its own this line stays within a pixel of GDI; beside the star the
// scene draws across it, the one-pixel gap GDI leaves between the two closes, the nearest white
// then 3 pixels away.
bool ScaledWide(const engine::SceneStep& step) {
    const auto* drawing = std::get_if<engine::PathDrawing>(&step.operation);
    if (!Wide(step) || !drawing->transform)
        return false;
    const XFORM& transform = *drawing->transform;
    const float squaredScale = transform.eM11 * transform.eM11 + transform.eM12 * transform.eM12;
    return std::fabs(squaredScale - 1.0f) > kUnitScaleTolerance;
}

void CheckNearGdi(const PrintedPage& printed, const engine::Scene& scene) {
    CHECK(printed.raster.notReplayed.empty());
    const engine::Picture gdi = engine::DrawSceneWithGdi(scene, printed.width, printed.height, 24);
    const auto width = static_cast<std::uint32_t>(gdi.width), height = static_cast<std::uint32_t>(gdi.height);
    CHECK(DifferenceBeyond({width, height, gdi.rgb},
                           {printed.raster.width, printed.raster.height, printed.raster.pixels}) == "");
}

TEST_CASE("fills, lines of every width, curves and clip paths replay within a pixel of GDI") {
    engine::Scene scene;
    const PrintedPage printed = PrintPage(
        [](int width, int height) {
            engine::Scene paths = engine::PathScene(width, height);
            std::erase_if(paths.steps,
                          [](const engine::SceneStep& step) { return Dashed(step) || ScaledWide(step); });
            return paths;
        },
        &scene);
    CheckNearGdi(printed, scene);
}

// Each on a page of its own, the scaled pen too.
TEST_CASE("wide lines of every join and cap, under transforms too, replay within a pixel of GDI") {
    std::size_t wide = 0;
    for (std::size_t index = 0;; ++index) {
        engine::Scene scene;
        bool found = false;
        const PrintedPage printed = PrintPage(
            [&](int width, int height) {
                engine::Scene paths = engine::PathScene(width, height);
                std::erase_if(paths.steps,
                              [](const engine::SceneStep& step) { return !Wide(step) || Dashed(step); });
                found = index < paths.steps.size();
                if (found)
                    paths.steps = {paths.steps[index]};
                return paths;
            },
            &scene);
        if (!found)
            break;
        CAPTURE(index);
        CheckNearGdi(printed, scene);
        ++wide;
    }
    CHECK(wide > 10);
}

bool IsPath(const DisplayListRecord& record) {
    return record.opcode == Opcode::LinePath || record.opcode == Opcode::BezierPath;
}

// Whether a path record only strokes its path.
bool IsStroke(const Bytes& path) { return (path[2] & kPathOperationMask) == kStrokeOperation; }

// The records of a page in order, with the line style and brush in force at each.
struct StrokeRecord {
    std::uint32_t mask = kSolidMask;
    unsigned unit = 1;
    unsigned offset = 0;
    Bytes path;
};

std::vector<StrokeRecord> Strokes(const DecodedPage& page) {
    std::vector<StrokeRecord> strokes;
    StrokeRecord current;
    for (const DisplayListRecord& record : page.records) {
        const Bytes bytes = page.RecordBytes(record);
        if (record.opcode == Opcode::LineWidth) {
            current.unit = bytes[1];
            current.mask = U32(bytes, 4);
        } else if (record.opcode == Opcode::DashOffset) {
            current.offset = bytes[1];
        } else if (IsPath(record) && IsStroke(bytes)) {
            current.path = bytes;
            strokes.push_back(current);
        }
    }
    return strokes;
}

engine::Scene DashedLines(LONG left, LONG top, LONG length) {
    engine::Scene scene;
    for (const std::vector<DWORD>& style : {std::vector<DWORD>{3, 1}, std::vector<DWORD>{1, 1}}) {
        engine::ScenePath line;
        line.MoveTo(left, top).LineTo(left + length, top);
        engine::PathDrawing drawing;
        drawing.path = std::move(line);
        drawing.pen = engine::ScenePen::Cosmetic(RGB(0, 0, 0), style);
        scene.Add(drawing);
        top += 10;
    }
    return scene;
}

TEST_CASE("a cosmetic dash draws its mask from bit 31, a bit for each unit of pixels along the line") {
    constexpr LONG kLeft = 20, kTop = 30, kLength = 200;
    const PrintedPage printed = PrintPage([](int, int) { return DashedLines(kLeft, kTop, kLength); });
    const std::vector<StrokeRecord> strokes = Strokes(printed.job.pages.front());
    REQUIRE(strokes.size() == 2);
    if (printed.resolution == 600) {
        // Styles {3, 1} and {1, 1} at 600 dots per inch.
        CHECK(strokes[0].mask == 0xFFFFFF00);
        CHECK(strokes[1].mask == 0xFFF80000);
    }
    for (std::size_t index = 0; index < strokes.size(); ++index) {
        const StrokeRecord& stroke = strokes[index];
        CAPTURE(index);
        REQUIRE(stroke.unit > 0);
        const auto y = static_cast<std::uint32_t>(kTop + 10 * index);
        std::optional<std::uint32_t> firstWrong;
        for (std::uint32_t step = 0; step < kLength && !firstWrong; ++step) {
            const unsigned bit = (stroke.offset + step / stroke.unit) % kMaskBits;
            const bool drawn = (stroke.mask >> (kMaskBits - 1 - bit) & 1) != 0;
            if ((printed.raster.At(kLeft + step, y) == kBlack) != drawn)
                firstWrong = step;
        }
        CHECK(firstWrong == std::nullopt);
    }
}

// The brush and colours in force at each fill of a page.
struct FillRecord {
    Bytes brush;
    Bytes colours;
    Box bounds;
};

std::vector<FillRecord> Fills(const DecodedPage& page) {
    std::vector<FillRecord> fills;
    FillRecord current;
    for (const DisplayListRecord& record : page.records) {
        const Bytes bytes = page.RecordBytes(record);
        if (record.opcode == Opcode::Brush)
            current.brush = bytes;
        else if (record.opcode == Opcode::Colours)
            current.colours = bytes;
        else if (IsPath(record) && !IsStroke(bytes)) {
            current.bounds = Box::Read(bytes, kPathBoundsAt);
            fills.push_back(current);
        }
    }
    return fills;
}

engine::Scene HatchBoxes() {
    engine::Scene scene;
    LONG x = 20;
    for (int style = HS_HORIZONTAL; style <= HS_DIAGCROSS; ++style) {
        engine::ScenePath box;
        box.Polygon({{x, 20},
                     {x + kHatchBoxSize, 20},
                     {x + kHatchBoxSize, 20 + kHatchBoxSize},
                     {x, 20 + kHatchBoxSize}});
        engine::PathDrawing drawing;
        drawing.path = std::move(box);
        drawing.fill = engine::SceneBrush::Hatch(style, RGB(0x20, 0x20, 0xA0), RGB(0xF0, 0xF0, 0xC0));
        scene.Add(drawing);
        x += kHatchBoxSize + 10;
    }
    return scene;
}

Rgb ColourAt(Bytes colours, std::size_t at) { return {colours[at], colours[at + 1], colours[at + 2]}; }

TEST_CASE("a hatch fills with its record's pattern bits, anchored at the page's top left") {
    if (engine::RenderingLibrary::Instance().Entry<void>(INDEX_DrvRealizeBrush) == nullptr) {
        MESSAGE("the rendering library realises no brushes: hatches are not checked");
        return;
    }
    const PrintedPage printed = PrintPage([](int, int) { return HatchBoxes(); });
    const std::vector<FillRecord> fills = Fills(printed.job.pages.front());
    REQUIRE(fills.size() == HS_DIAGCROSS - HS_HORIZONTAL + 1);
    for (std::size_t style = 0; style < fills.size(); ++style) {
        const FillRecord& fill = fills[style];
        CAPTURE(style);
        REQUIRE(fill.brush.size() >= kBrushPatternAt);
        REQUIRE((fill.brush[1] & kBrushHasPattern) != 0);
        REQUIRE((fill.brush[1] & kBrushColourPattern) == 0);
        const auto side = BrushPatternSide(fill.brush[1], fill.brush[2], U16(fill.brush, 4));
        REQUIRE(side);
        REQUIRE(fill.colours.size() >= 12);
        const Rgb foreground = ColourAt(fill.colours, 4), background = ColourAt(fill.colours, 7);
        const std::size_t rowBytes = *side / 8;
        const auto bitAt = [&](std::size_t column, std::size_t row) {
            return (fill.brush[kBrushPatternAt + row * rowBytes + column / 8] >> (7 - column % 8) & 1) != 0;
        };
        // Lines across or down the pattern: every row, or every column, is one colour.
        for (std::size_t line = 0; line < *side; ++line) {
            for (std::size_t along = 1; along < *side; ++along) {
                if (style == HS_HORIZONTAL)
                    CHECK(bitAt(along, line) == bitAt(0, line));
                else if (style == HS_VERTICAL)
                    CHECK(bitAt(line, along) == bitAt(line, 0));
            }
        }
        for (std::int64_t y = fill.bounds.top + 1; y + 1 < fill.bounds.bottom; ++y) {
            for (std::int64_t x = fill.bounds.left + 1; x + 1 < fill.bounds.right; ++x) {
                const bool set =
                    bitAt(static_cast<std::size_t>(x) % *side, static_cast<std::size_t>(y) % *side);
                CAPTURE(x);
                CAPTURE(y);
                CHECK(printed.raster.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) ==
                      (set ? foreground : background));
            }
        }
    }
}

}  // namespace
}  // namespace test::decoder
