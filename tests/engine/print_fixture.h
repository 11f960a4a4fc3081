// A scene printed through the spooler with the rendering library, and the job read back: the
// stream decoded and its page replayed, beside GDI's own picture of the scene.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "decoder/page_replay.h"
#include "decoder/stream_decoder.h"
#include "engine_device.h"
#include "scene.h"
#include "test_printer.h"

namespace kelm::test::engine {

struct PrintMode {
    bool raster = false;
    bool colour = true;
    bool textAsBitmap = false;  // the driver sends text as glyph bitmaps the engine renders
    bool deviceFonts = false;   // the language (index 0) with which the driver offers its own fonts
};

// The printer's DEVMODE on A6 paper in the mode; empty when the printer gives none.
std::vector<std::uint8_t> ModeDevmode(const TestPrinter& printer, PrintMode mode);

struct PrintedScene {
    bool printed = false;  // the job was started, its page drawn and sent, and the job ended
    bool rasterMode = false;
    std::size_t bands = 0;  // the bands of the page, in raster mode
    int width = 0;          // the page's printable size in dots
    int height = 0;
    ULONG bitsPerPixel = 0;  // GDIINFO's cBitsPixel
    Scene scene;
    ::test::decoder::DecodedJob job;
    Picture replayed;  // the job's first page, or nothing
};

// Prints one page with the scene that `makeScene` makes for the page's printable size.
PrintedScene PrintScene(const TestPrinter& printer, PrintMode mode,
                        const std::function<Scene(int width, int height)>& makeScene);

}  // namespace kelm::test::engine
