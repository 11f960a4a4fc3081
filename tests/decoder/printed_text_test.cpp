// Text printed through the package's rendering library in vector mode, read back and replayed:
// as glyph bitmaps the page is GDI's picture of the scene, pixel for pixel; as text that names its
// face each run's ink stands where GDI puts it; as glyph outlines within a pixel or two of GDI's;
// the glyph cache holds for one page.
#include <windows.h>
#include <winspool.h>

#include <doctest/doctest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "decoder/page_replay.h"
#include "decoder/picture_tolerance.h"
#include "decoder/replay_state.h"
#include "decoder/stream_decoder.h"
#include "decoder_checks.h"
#include "decoder_faces/gdi_face_renderer.h"
#include "devmode_items.h"
#include "engine_device.h"
#include "kelm/model_ids.h"
#include "scene.h"
#include "test_files.h"
#include "test_printer.h"

namespace test::decoder {
namespace {

namespace engine = kelm::test::engine;

constexpr int kTrueColour = 24;
constexpr std::uint32_t kOn = 1, kOff = 0;
constexpr std::uint32_t kFontLanguage = 0;
// How far from GDI's place a run's ink may stand, in pixels, when the device draws the face.
constexpr std::int64_t kNamedTextTolerance = 1;
constexpr std::int64_t kTurnedTextTolerance = 2;
constexpr LONG kQuarterTurnTenths = 900;

struct PrintedText {
    DecodedJob decoded;
    std::vector<engine::Scene> scenes;
    int width = 0;
    int height = 0;
};

struct TextMode {
    bool bitmaps = false;      // text as glyph bitmaps, else as text that names its face
    bool deviceFonts = false;  // the language with which the driver offers its own fonts
};

// The scenes that `makeScenes` makes for the page's size, one a page, printed in vector mode.
PrintedText PrintText(TextMode mode, const std::function<std::vector<engine::Scene>(int, int)>& makeScenes) {
    REQUIRE(kelm::test::InstallTestDriver());
    kelm::test::TestPrinter printer(L"text");
    REQUIRE(printer.ready());
    std::vector<std::uint8_t> devmode = kelm::test::ApplicationDevmode(printer);
    REQUIRE_FALSE(devmode.empty());
    REQUIRE(kelm::test::SetDevmodeItem(devmode, kelm::Item::kdmImagePrint, kOff));
    // Either switch asks for text as bitmaps, by whether the model offers the choice.
    const std::uint32_t bitmaps = mode.bitmaps ? kOn : kOff;
    REQUIRE(kelm::test::SetDevmodeItem(devmode, kelm::Item::kdmQualityFuncTextBitmap, bitmaps));
    REQUIRE(kelm::test::SetDevmodeItem(devmode, kelm::Item::kdmHiddenFunc26, bitmaps));
    if (mode.deviceFonts)
        REQUIRE(kelm::test::SetDevmodeItem(devmode, kelm::Item::kdmLanguageID, kFontLanguage));
    PrintedText printed;
    {
        engine::DeviceOptions options;
        options.devmode = reinterpret_cast<DEVMODEW*>(devmode.data());
        engine::PrintJob job(printer.name(), options);
        REQUIRE(job.ready());
        REQUIRE_FALSE(job.device().rasterMode());
        REQUIRE(job.Start(L"text"));
        printed.width = static_cast<int>(job.device().gdiInfo().ulHorzRes);
        printed.height = static_cast<int>(job.device().gdiInfo().ulVertRes);
        printed.scenes = makeScenes(printed.width, printed.height);
        for (const engine::Scene& scene : printed.scenes)
            REQUIRE(job.PrintPage(scene));
        REQUIRE(job.Finish());
    }
    printed.decoded = DecodeStream(kelm::test::ReadBytes(printer.outputPath()));
    CheckOk(printed.decoded);
    REQUIRE(printed.decoded.pages.size() == printed.scenes.size());
    return printed;
}

engine::Picture PictureOf(Raster raster) {
    return {static_cast<int>(raster.width), static_cast<int>(raster.height), std::move(raster.pixels)};
}

std::string Errors(const Raster& raster) {
    std::string text;
    for (const DecodeError& error : raster.errors)
        text += std::to_string(error.offset) + ": " + error.message + "\n";
    return text;
}

void CheckReplayedWhole(const Raster& raster) {
    INFO(Errors(raster));
    CHECK(raster.errors.empty());
    CHECK(raster.notReplayed.empty());
}

std::size_t CountRecords(const DecodedPage& page, std::uint8_t opcode) {
    return static_cast<std::size_t>(
        std::count_if(page.records.begin(), page.records.end(),
                      [&](const DisplayListRecord& record) { return record.opcode == opcode; }));
}

// The box around the pixels of `colour` within `within`; empty when there are none.
Box InkBox(const engine::Picture& picture, COLORREF colour, const Box& within) {
    Box ink{within.right, within.bottom, within.left, within.top};
    const Box reach = within.Intersect({0, 0, picture.width, picture.height});
    for (std::int64_t y = reach.top; y < reach.bottom; ++y) {
        for (std::int64_t x = reach.left; x < reach.right; ++x) {
            const auto pixel = picture.Pixel(static_cast<int>(x), static_cast<int>(y));
            if (pixel[0] != GetRValue(colour) || pixel[1] != GetGValue(colour) ||
                pixel[2] != GetBValue(colour))
                continue;
            ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                   std::max(ink.bottom, y + 1)};
        }
    }
    return ink;
}

std::string Describe(const Box& box) {
    return "(" + std::to_string(box.left) + ", " + std::to_string(box.top) + ", " +
           std::to_string(box.right) + ", " + std::to_string(box.bottom) + ")";
}

std::vector<engine::Scene> TextScenes(int width, int height, std::size_t pages) {
    return std::vector<engine::Scene>(pages, engine::TextScene(width, height));
}

// Each text run of the scene alone on a page of its own, with its clip.
std::vector<engine::Scene> RunScenes(const engine::Scene& scene) {
    std::vector<engine::Scene> scenes;
    for (const engine::SceneStep& step : scene.steps) {
        if (!std::holds_alternative<engine::TextRun>(step.operation))
            continue;
        scenes.emplace_back().Add(step.operation, step.clip);
    }
    return scenes;
}

TEST_CASE("text printed as glyph bitmaps replays to GDI's picture of each run") {
    const PrintedText printed = PrintText(
        {.bitmaps = true}, [](int width, int height) { return RunScenes(engine::TextScene(width, height)); });
    for (std::size_t index = 0; index < printed.scenes.size(); ++index) {
        const engine::Scene& scene = printed.scenes[index];
        const auto& run = std::get<engine::TextRun>(scene.steps.at(0).operation);
        INFO(std::string(run.text.begin(), run.text.end()));
        const DecodedPage& page = printed.decoded.pages[index];
        CHECK(CountRecords(page, Opcode::GlyphDownload) + CountRecords(page, Opcode::CachedGlyphBitmap) +
                  CountRecords(page, Opcode::GlyphBitmap) >
              0);
        const Raster raster = ReplayPage(page);
        CheckReplayedWhole(raster);
        CHECK(engine::PictureDifference(
                  engine::DrawSceneWithGdi(scene, printed.width, printed.height, kTrueColour),
                  PictureOf(raster)) == "");
    }
}

// How the replay's ink of a run may differ from GDI's.
struct InkTolerance {
    std::int64_t edges = kNamedTextTolerance;
    // The printer's faces are not installed; the stand-in face's ascent is not the printer face's,
    // so from the cell top it stands higher or lower than GDI's, while underlines do not: only the
    // places along the line count.
    bool acrossTheLine = true;
};

// Each run's ink in the replay, drawn by `faces`, against GDI's ink of the run alone. A run of
// glyph indexes is sent as outlines, which the replay fills as a printer's font rasteriser does;
// GDI's glyph bitmaps have their stems fitted to pixel columns, the engine's outlines only their
// heights to rows, so an outline's edge may stand a pixel from GDI's.
void CheckRunsStandWhereGdiPutsThem(const PrintedText& printed, const FaceRenderer& faces,
                                    InkTolerance tolerance) {
    const Box page{0, 0, printed.width, printed.height};
    for (std::size_t index = 0; index < printed.scenes.size(); ++index) {
        const engine::Scene& scene = printed.scenes[index];
        const auto& run = std::get<engine::TextRun>(scene.steps.at(0).operation);
        INFO(std::string(run.text.begin(), run.text.end()));
        Raster raster = ReplayPage(printed.decoded.pages[index], {.faces = &faces});
        CheckReplayedWhole(raster);
        const Box found = InkBox(PictureOf(std::move(raster)), run.colour, page);
        const Box expected = InkBox(
            engine::DrawSceneWithGdi(scene, printed.width, printed.height, kTrueColour), run.colour, page);
        INFO("GDI ", Describe(expected), ", replayed ", Describe(found));
        REQUIRE_FALSE(expected.Empty());
        // The em sizes of turned text are lengths rounded up from rounded parts (32 pixels at 45
        // degrees become 33), so its face is drawn a little larger.
        const std::int64_t edges =
            run.escapement % kQuarterTurnTenths != 0 ? kTurnedTextTolerance : tolerance.edges;
        CHECK(std::abs(found.left - expected.left) <= edges);
        CHECK(std::abs(found.right - expected.right) <= edges);
        if (tolerance.acrossTheLine) {
            CHECK(std::abs(found.top - expected.top) <= edges);
            CHECK(std::abs(found.bottom - expected.bottom) <= edges);
        }
    }
}

// The glyph indexes of `text` in the face.
std::wstring GlyphIndexes(const std::wstring& face, LONG emHeight, const std::wstring& text) {
    LOGFONTW logFont{};
    logFont.lfHeight = -emHeight;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
    const HFONT font = CreateFontIndirectW(&logFont);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, font);
    std::vector<WORD> indexes(text.size());
    GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), indexes.data(), 0);
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(font);
    return {indexes.begin(), indexes.end()};
}

// A run of glyph indexes, which goes out as outlines, on a page of its own, and how far its
// replay may stand from GDI's drawing.
struct OutlineRun {
    engine::Scene scene;
    unsigned reach = 1;
};

// The text scene's run of glyph indexes, within a pixel of GDI; and runs of faces with serifs and
// thin strokes from small to large sizes. GDI's glyph bitmaps have their stems fitted to pixel
// columns, the engine's outlines only their heights to rows, so at some sizes a few edge pixels
// stand two pixels from GDI's (pixels beyond one, measured: Liberation Serif 20, 11; Serif 36, 23;
// Mono 40, 10; Serif 72, 7); the other runs lie within one.
std::vector<OutlineRun> OutlineRuns(int width, int height) {
    std::vector<OutlineRun> runs;
    for (engine::Scene& scene : RunScenes(engine::TextScene(width, height))) {
        if (std::get<engine::TextRun>(scene.steps.at(0).operation).glyphIndexes)
            runs.push_back({std::move(scene), 1});
    }
    struct Sample {
        const wchar_t* face;
        LONG emHeight;
        unsigned reach;
    };
    const std::wstring text = L"Hamburgefonts Ag 019 {|}";
    for (const Sample sample : {Sample{L"Liberation Serif", 12, 1}, Sample{L"Liberation Serif", 20, 2},
                                Sample{L"Liberation Serif", 36, 2}, Sample{L"Liberation Sans", 16, 1},
                                Sample{L"Liberation Mono", 40, 2}, Sample{L"Liberation Serif", 72, 2}}) {
        engine::TextRun run;
        run.text = GlyphIndexes(sample.face, sample.emHeight, text);
        run.origin = {20, height / 2};
        run.face = sample.face;
        run.emHeight = sample.emHeight;
        run.colour = RGB(0x40, 0, 0x40);
        run.glyphIndexes = true;
        OutlineRun& added = runs.emplace_back();
        added.scene.Add(run);
        added.reach = sample.reach;
    }
    return runs;
}

TEST_CASE(
    "text sent as glyph outlines replays within a pixel of GDI's drawing, some other faces and sizes "
    "within two") {
    std::vector<OutlineRun> runs;
    const PrintedText printed = PrintText({}, [&](int width, int height) {
        runs = OutlineRuns(width, height);
        std::vector<engine::Scene> scenes;
        for (const OutlineRun& run : runs)
            scenes.push_back(run.scene);
        return scenes;
    });
    for (std::size_t index = 0; index < runs.size(); ++index) {
        const engine::Scene& scene = printed.scenes[index];
        const auto& run = std::get<engine::TextRun>(scene.steps.at(0).operation);
        INFO(std::string(run.face.begin(), run.face.end()), " ", run.emHeight);
        const DecodedPage& page = printed.decoded.pages[index];
        CHECK(CountRecords(page, Opcode::GlyphCell) > 0);
        const Raster raster = ReplayPage(page);
        CheckReplayedWhole(raster);
        const engine::Picture gdi =
            engine::DrawSceneWithGdi(scene, printed.width, printed.height, kTrueColour);
        CHECK(DifferenceBeyond(
                  {static_cast<std::uint32_t>(gdi.width), static_cast<std::uint32_t>(gdi.height), gdi.rgb},
                  {raster.width, raster.height, raster.pixels}, runs[index].reach) == "");
    }
}

TEST_CASE("text that names its face stands where GDI puts it") {
    const PrintedText printed =
        PrintText({}, [](int width, int height) { return RunScenes(engine::TextScene(width, height)); });
    CheckRunsStandWhereGdiPutsThem(printed, GdiFaceRenderer(), {});
}

// GDI draws a run of a device font in the run's face at the driver's glyph positions; the
// printer's own faces are not installed, so the replay draws that face in their place.
TEST_CASE("text in a device font of the printer stands where GDI puts it") {
    const PrintedText printed = PrintText({.deviceFonts = true}, [](int width, int height) {
        return RunScenes(engine::DeviceFontScene(width, height));
    });
    CheckRunsStandWhereGdiPutsThem(printed, GdiFaceRenderer(0, L"Liberation Mono"), {.acrossTheLine = false});
}

TEST_CASE("a page downloads each glyph once and cites it after; the next page downloads it again") {
    const PrintedText printed =
        PrintText({.bitmaps = true}, [](int width, int height) { return TextScenes(width, height, 2); });
    std::vector<std::size_t> downloads;
    for (const DecodedPage& page : printed.decoded.pages) {
        CheckReplayedWhole(ReplayPage(page));
        std::size_t cited = CountRecords(page, Opcode::CachedGlyphBitmap);
        for (const DisplayListRecord& record : page.records) {
            if (record.opcode == Opcode::GlyphRun)
                cited += U16(page.RecordBytes(record), 32);
        }
        const std::size_t downloaded = CountRecords(page, Opcode::GlyphDownload);
        // "Sample text, gjpqy 0123" holds some characters more than once.
        CHECK(downloaded > 0);
        CHECK(cited > downloaded);
        downloads.push_back(downloaded);
    }
    CHECK(downloads[1] == downloads[0]);
}

}  // namespace
}  // namespace test::decoder
