// The decoder and the driver's own record writers read the format the same way: a page written
// by the writers and flushed through the display-list buffer decodes without a fault and replays
// to the pixels its records ask for; a path from the path writer replays within a pixel of GDI's
// drawing of the same path.
#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <doctest/doctest.h>

#include <array>
#include <vector>

#include "decoder/page_replay.h"
#include "decoder/picture_tolerance.h"
#include "decoder/stream_decoder.h"
#include "decoder_checks.h"
#include "device/device_record.h"
#include "display_list/display_list_records.h"
#include "display_list/path_records.h"
#include "job/output_context.h"
#include "record_bytes.h"

namespace test::decoder {

namespace {

namespace rendering = kelm::rendering;

// The page is exactly as wide as the gradient image, which covers rows 40 to 95, so rows 96 to 99
// stay white for the probe at (0, 99).
constexpr std::uint32_t kPageWidth = 64;
constexpr std::uint32_t kPageHeight = 100;
constexpr std::uint16_t kResolution = 600;
// Colours as the colour record takes them: red in the low byte.
constexpr std::uint32_t kRecordRed = 0x0000FF;
constexpr std::uint32_t kRecordBlue = 0xFF0000;
constexpr std::uint32_t kRecordYellow = 0x00FFFF;

// Where CaptureWrite appends its bytes. The live CapturedDevice points it at its own stream, so
// two of them must not be alive at once: the later would take the bytes of the earlier.
std::vector<std::uint8_t>* gStream = nullptr;

// Takes the place of the output's write function: it appends the bytes to the captured stream and
// reports the whole count as written, so the flushing code sees a complete write. `gStream` must
// be set, which holds only while a CapturedDevice lives.
BOOL WINAPI CaptureWrite(HANDLE /*job*/, void* bytes, DWORD count, DWORD* written) {
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    gStream->insert(gStream->end(), first, first + count);
    *written = count;
    return TRUE;
}

// A device whose flushed display list lands in `stream`.
struct CapturedDevice {
    rendering::DeviceRecord device;
    std::vector<std::uint8_t> stream;

    CapturedDevice() {
        // The context is initialised first and its fields are replaced afterwards, so the
        // initialisation cannot undo the capture.
        rendering::InitOutputContext(device.output, device);
        // This is the handle of the running executable. GetModuleHandleW adds no reference to it,
        // so the destructor has nothing to free.
        device.output.companion = GetModuleHandleW(nullptr);
        device.output.write = CaptureWrite;
        gStream = &stream;
    }
    // Clears the global so that it doesn't go on pointing into a destroyed object.
    ~CapturedDevice() { gStream = nullptr; }
    // A copy would leave `gStream` on the stream of the first object, and the copy's destructor
    // would stop the capture while the first is still in use.
    CapturedDevice(const CapturedDevice&) = delete;
    CapturedDevice& operator=(const CapturedDevice&) = delete;
};

// Sets both colours, with an opaque background, so that the clear bits of a 1-bit pattern paint
// too: the striped fill shows its yellow only through `background`. REQUIRE ends the test case at
// a record that can't be written, so an incomplete page is not decoded.
void WriteColours(rendering::OutputContext& output, std::uint32_t foreground, std::uint32_t background) {
    rendering::ColourState colours;
    colours.backgroundMode = rendering::BackgroundMode::Opaque;
    colours.foreground = foreground;
    colours.background = background;
    REQUIRE(rendering::WriteColourRecord(output, colours));
}

void WriteFill(rendering::OutputContext& output, RECTL rectangle) {
    REQUIRE(rendering::WriteRectangleRecord(output, rectangle, rectangle, rendering::RectangleKind::Fill));
}

// A 24-bit image of 64 × 56 pixels, blue x × 4, green y × 4, red 100: larger than a chunk.
std::vector<std::uint8_t> GradientPixels() {
    // Rows run from the top, blue byte first, and 64 pixels of 3 bytes make rows of 192 bytes that
    // need no padding to a multiple of four. The largest values are 63 × 4 = 252 and 55 × 4 = 220,
    // so no channel wraps and each pixel's colour tells its place.
    std::vector<std::uint8_t> pixels;
    for (std::uint32_t y = 0; y < 56; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x)
            pixels.insert(pixels.end(),
                          {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 100});
    }
    return pixels;
}

// Writes records in the order in which they take effect: raster operation, brush, colours and clip
// are state that the fills after them use, so moving one changes what a later fill paints. The
// bytes are complete in `captured.stream` only after the flush at the end.
void WritePage(CapturedDevice& captured) {
    rendering::OutputContext& output = captured.device.output;
    REQUIRE(rendering::WriteDisplayListPageBegin(output, kPageWidth, kPageHeight, kResolution, kResolution));
    // 0xF0 is the raster operation of PATCOPY: the brush replaces what is on the page.
    REQUIRE(rendering::WriteRopRecord(output, 0xF0));
    REQUIRE(rendering::WriteFillKindRecord(output, rendering::BackgroundMode::Opaque));
    REQUIRE(rendering::WriteBrushRecord(output, rendering::DrawingBrush{}));
    WriteColours(output, kRecordRed, 0xFFFFFF);
    WriteFill(output, {0, 0, 10, 10});

    // The blue fill spans x 15 to 40 but the clip only 20 to 30, so the probes at x 16 and 35 must
    // stay white while the one at 25 turns blue.
    REQUIRE(rendering::WriteClipRectangleRecord(captured.device, {20, 0, 30, 10}));
    WriteColours(output, kRecordBlue, 0xFFFFFF);
    WriteFill(output, {15, 0, 40, 10});
    // Everything drawn from here on lies at y 10 or below, outside the clip rectangle, and would
    // vanish if the clip stayed on.
    REQUIRE(rendering::WriteClipOffRecord(output));

    // Four set pixels, four clear, across each 32-pixel row.
    const std::vector<std::uint8_t> stripes(128, 0xF0);
    rendering::DrawingBrush pattern;
    pattern.kind = rendering::BrushKind::Pattern1Bit;
    pattern.depth = 1;
    // At one bit a pixel a row of 32 takes 4 bytes, and 32 rows take the 128 bytes of `stripes`.
    pattern.size = 32;
    pattern.pattern = stripes;
    REQUIRE(rendering::WriteBrushRecord(output, pattern));
    // Set bits take the foreground and clear bits the background: x 1 falls on a set bit and is
    // black, x 5 on a clear one and is yellow.
    WriteColours(output, 0, kRecordYellow);
    WriteFill(output, {0, 10, 16, 12});

    // A 1-bit image with a palette of black and green; a split 4-bit image with a grey palette.
    const std::array<std::uint8_t, 4> oneBitRow{0x0F};
    // Three bytes an entry: entry 0 is black, entry 1 green. The row 0x0F has its first four bits
    // clear and its last four set, so x 2 is black and x 6 green.
    const std::array<std::uint8_t, 6> blackGreen{0, 0, 0, 0, 0xFF, 0};
    REQUIRE(rendering::WriteImageRecord(output, {.left = 0, .top = 20, .width = 8, .height = 1},
                                        rendering::ImageFormat::Depth1, {oneBitRow.data(), 4, 4, 8, 1},
                                        blackGreen));
    // Entry n is the grey n × 17, which runs from 0 for entry 0 to 255 for entry 15.
    std::array<std::uint8_t, 48> greys{};
    for (std::size_t entry = 0; entry < 16; ++entry)
        greys[entry * 3] = greys[entry * 3 + 1] = greys[entry * 3 + 2] =
            static_cast<std::uint8_t>(entry * 17);
    // Two rows of 4 bytes, of which two 4-bit pixels use only the first byte, high half first. Row
    // 0 is entries 0 and 15, black then white; row 1 is the reverse, so a swap of rows or of
    // halves shows in the probes around (40, 20).
    const std::array<std::uint8_t, 8> fourBitRows{0x0F, 0x00, 0x00, 0x00, 0xF0, 0x00, 0x00, 0x00};
    REQUIRE(rendering::WriteSplitImageRecord(output, {.left = 40, .top = 20, .width = 2, .height = 2},
                                             rendering::ImageFormat::Depth4, {fourBitRows.data(), 4, 4, 2, 2},
                                             greys));

    const std::vector<std::uint8_t> gradient = GradientPixels();
    REQUIRE(rendering::WriteImageRecord(output, {.left = 0, .top = 40, .width = 64, .height = 56},
                                        rendering::ImageFormat::Depth24, {gradient.data(), 192, 192, 64, 56},
                                        {}));
    REQUIRE(rendering::WriteDisplayListPageEnd(output));
    // The page end has to be in the buffer before this: the flush hands what is still buffered to
    // CaptureWrite, and nothing flushes after it.
    REQUIRE(rendering::FlushDisplayList(output));
}

TEST_CASE("a page of the driver's writers decodes without a fault and replays to its pixels") {
    CapturedDevice captured;
    WritePage(captured);
    // The device yields only the display list, so the records that open and close a page in the
    // job stream are put around it by hand.
    const bytes::ByteVector stream = bytes::Join({bytes::TextRecord(StreamType::PageStart, "page"),
                                                  bytes::Record(StreamType::PageStartEnd), captured.stream,
                                                  bytes::TextRecord(StreamType::PageEnd, "end")});
    const DecodedJob job = DecodeStream(stream);
    CheckOk(job);
    REQUIRE(job.pages.size() == 1);
    const DecodedPage& page = job.pages[0];
    // The gradient is larger than a chunk, so the page must arrive in several pieces; a single one
    // would mean that the joining of pieces went untested.
    CHECK(page.pieces.size() >= 2);
    REQUIRE(page.begin);
    CHECK(page.begin->xResolution == kResolution);

    const Raster raster = ReplayPage(page);
    REQUIRE(raster.width == kPageWidth);
    REQUIRE(raster.height == kPageHeight);
    CHECK(raster.notReplayed.empty());
    // Each probe lies inside one drawn shape or just outside it. For the gradient, (10, 60) is
    // image column 10 and row 60 - 40 = 20, hence blue 40, green 80 and red 100; (63, 95) is the
    // last pixel of the image's last row.
    const struct {
        std::uint32_t x, y;
        Rgb colour;
    } probes[] = {
        {5, 5, {0xFF, 0, 0}},      {16, 5, kWhite},          {25, 5, {0, 0, 0xFF}}, {35, 5, kWhite},
        {1, 10, kBlack},           {5, 11, {0xFF, 0xFF, 0}}, {2, 20, kBlack},       {6, 20, {0, 0xFF, 0}},
        {41, 20, kWhite},          {40, 21, kWhite},         {40, 20, kBlack},      {10, 60, {100, 80, 40}},
        {63, 95, {100, 220, 252}}, {0, 99, kWhite},
    };
    for (const auto& probe : probes) {
        CAPTURE(probe.x);
        CAPTURE(probe.y);
        CHECK(raster.At(probe.x, probe.y) == probe.colour);
    }
}

// A figure of a path in whole pixels: its start, then line ends or, with `curves`, Bézier
// segments of three points each.
struct Figure {
    // Never empty, as the first point is read without a check. A curved figure needs 1 + 3n
    // points, because the writing loop reads three at a time: `blob` has 7, for two segments.
    std::vector<POINT> points;
    bool curves = false;
    bool closed = false;
};

// `cap` and `join` are written to the records as they are and also index the tables in
// CreateCasePen, so the order of those tables must match the numbers here.
struct Pen {
    std::uint16_t width = 1;
    std::uint8_t cap = 0;   // 0 round, 1 flat, 2 square
    std::uint8_t join = 0;  // 0 round, 1 bevel, 2 miter
    float miterLimit = 10;
};

struct PathCase {
    const char* name;
    std::vector<Figure> figures;
    std::uint8_t operation;  // as the path record's operation byte
    Pen pen;
};

constexpr std::uint32_t kPathPage = 96;
// A COLORREF has red in its low byte, as the colour record does, so the same constant serves both
// the record and GDI.
constexpr COLORREF kFillColour = RGB(0xFF, 0, 0);
constexpr COLORREF kPenColour = RGB(0, 0, 0xFF);
// Device coordinates have four fraction bits: one pixel is 16 units, so x 48 becomes 768.
constexpr int kFixShift = 4;

POINTFIX Fix(POINT point) { return {point.x << kFixShift, point.y << kFixShift}; }

// Starts from an inverted rectangle, so the first point replaces all four sides. Control points of
// curves count as well; a Bézier curve stays within the hull of its points, so the result holds
// it, if not always tightly.
RECTFX BoundsOf(const std::vector<Figure>& figures) {
    RECTFX bounds{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    for (const Figure& figure : figures) {
        for (const POINT point : figure.points) {
            bounds = {std::min(bounds.xLeft, Fix(point).x), std::min(bounds.yTop, Fix(point).y),
                      std::max(bounds.xRight, Fix(point).x), std::max(bounds.yBottom, Fix(point).y)};
        }
    }
    return bounds;
}

// Writes a page with one path: colours and pen first, then a record that is reserved, filled
// through the body writer and finished, then the page end and the flush. DrawPathWithGdi draws the
// same case, so a change to the drawing here needs its counterpart there.
void WritePathCase(rendering::DeviceRecord& device, const PathCase& test) {
    rendering::OutputContext& output = device.output;
    REQUIRE(rendering::WriteDisplayListPageBegin(output, kPathPage, kPathPage, kResolution, kResolution));
    rendering::ColourState colours;
    colours.backgroundMode = rendering::BackgroundMode::Transparent;
    const bool strokeOnly = test.operation == rendering::PathOperation::Stroke;
    // A lone stroke is drawn in the foreground colour. When a path is both filled and stroked, the
    // foreground fills and the separate pen colour strokes, which is why `penPresent` is set for
    // those two operations only.
    colours.foreground = strokeOnly ? kPenColour : kFillColour;  // red in the low byte, as GDI's
    colours.pen = kPenColour;
    colours.penPresent = test.operation == rendering::PathOperation::StrokeAndAlternateFill ||
                         test.operation == rendering::PathOperation::StrokeAndWindingFill;
    REQUIRE(rendering::WriteColourRecord(output, colours));
    REQUIRE(rendering::WriteLineWidthRecord(output, test.pen.width, 0xFFFFFFFF, 1));
    REQUIRE(rendering::WriteLineCapRecord(output, test.pen.cap));
    // The record takes the miter limit in 1/256ths: 10 becomes 2560 and 1.5 becomes 384.
    REQUIRE(rendering::WriteLineJoinRecord(output, test.pen.join,
                                           static_cast<std::uint32_t>(test.pen.miterLimit * 256)));
    // Counts points, not curves, as an upper bound for the space to reserve: each segment uses at
    // least one point. `star` reserves for 5 and writes 4 lines; `blob` reserves for 7 and writes
    // 2 curves.
    std::uint32_t curves = 0;
    for (const Figure& figure : test.figures)
        curves += static_cast<std::uint32_t>(figure.points.size());
    std::size_t reserved = 0;
    std::uint8_t* record = rendering::ReservePathRecord(device, curves, &reserved);
    // Checked before the body writer is built on the pointer.
    REQUIRE(record);
    rendering::PathBodyWriter body(rendering::PathRecordBody(record, reserved));
    for (const Figure& figure : test.figures) {
        body.BeginSubpath(Fix(figure.points[0]));
        // Point 0 was given to BeginSubpath, so segments start at 1; a curve takes three points, a
        // line one.
        for (std::size_t at = 1; at < figure.points.size(); at += figure.curves ? 3 : 1) {
            if (figure.curves)
                body.AddCurve(Fix(figure.points[at]), Fix(figure.points[at + 1]), Fix(figure.points[at + 2]));
            else
                body.AddLine(Fix(figure.points[at]));
        }
        // The closing edge is not among the points: for `star` it runs from (22, 88) back to (48,
        // 4). The mark has to come before the subpath is ended.
        if (figure.closed)
            body.MarkClosed();
        body.EndSubpath();
    }
    REQUIRE(rendering::FinishPathRecord(output, record, body, test.operation, BoundsOf(test.figures), false));
    // A clip path paints nothing by itself. Filling the whole page through it makes its shape
    // visible in the fill colour.
    if (test.operation == rendering::PathOperation::Clip) {
        const LONG page = kPathPage;
        REQUIRE(rendering::WriteRectangleRecord(output, {0, 0, page, page}, {0, 0, page, page},
                                                rendering::RectangleKind::Fill));
    }
    REQUIRE(rendering::WriteDisplayListPageEnd(output));
    REQUIRE(rendering::FlushDisplayList(output));
}

// Gives a pen that the caller must delete. Caps and joins apply only to geometric pens, so the
// wide widths go through ExtCreatePen, while a width of 1 ignores both. `cap` and `join` must be 0
// to 2, as they index the tables unchecked.
HPEN CreateCasePen(const Pen& pen) {
    if (pen.width <= 1)
        return CreatePen(PS_SOLID, 1, kPenColour);
    constexpr DWORD kCaps[] = {PS_ENDCAP_ROUND, PS_ENDCAP_FLAT, PS_ENDCAP_SQUARE};
    constexpr DWORD kJoins[] = {PS_JOIN_ROUND, PS_JOIN_BEVEL, PS_JOIN_MITER};
    const LOGBRUSH brush{BS_SOLID, kPenColour, 0};
    return ExtCreatePen(PS_GEOMETRIC | PS_SOLID | kCaps[pen.cap] | kJoins[pen.join], pen.width, &brush, 0,
                        nullptr);
}

// The case drawn by GDI on a white page, 3 bytes a pixel, red first.
std::vector<std::uint8_t> DrawPathWithGdi(const PathCase& test) {
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down, so row 0 in memory is the top of the page, as
    // in the replayed raster.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kPathPage, -static_cast<LONG>(kPathPage), 1, 24, BI_RGB};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The objects selected before are kept, because GDI objects must be selected out of the DC
    // again before they are deleted.
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    const RECT page{0, 0, kPathPage, kPathPage};
    FillRect(dc, &page, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HPEN pen = CreateCasePen(test.pen);
    HBRUSH brush = CreateSolidBrush(kFillColour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    SetMiterLimit(dc, test.pen.miterLimit, nullptr);
    const std::uint8_t operation = test.operation;
    // The device clips to a clip path by the winding rule.
    SetPolyFillMode(dc, operation == rendering::PathOperation::WindingFill ||
                                operation == rendering::PathOperation::StrokeAndWindingFill ||
                                operation == rendering::PathOperation::Clip
                            ? WINDING
                            : ALTERNATE);
    // Until EndPath the drawing calls are recorded into the path and paint nothing.
    BeginPath(dc);
    for (const Figure& figure : test.figures) {
        MoveToEx(dc, figure.points[0].x, figure.points[0].y, nullptr);
        // The start point went to MoveToEx, so it isn't counted; for `blob` 6 remain, the multiple
        // of three that PolyBezierTo needs.
        const auto count = static_cast<DWORD>(figure.points.size() - 1);
        if (figure.curves)
            PolyBezierTo(dc, &figure.points[1], count);
        else
            PolylineTo(dc, &figure.points[1], count);
        if (figure.closed)
            CloseFigure(dc);
    }
    EndPath(dc);
    switch (operation) {
        case rendering::PathOperation::Stroke:
            StrokePath(dc);
            break;
        case rendering::PathOperation::AlternateFill:
        case rendering::PathOperation::WindingFill:
            FillPath(dc);
            break;
        case rendering::PathOperation::Clip:
            // The clip region takes its shape by the fill mode set above, so that mode must be
            // chosen before this call.
            SelectClipPath(dc, RGN_COPY);
            FillRect(dc, &page, brush);
            break;
        default:
            // What remains are the two operations that both stroke and fill; they differ only in
            // the fill mode.
            StrokeAndFillPath(dc);
    }
    // GDI may batch its calls, so the batch has to be completed before the bitmap's memory is read
    // directly.
    GdiFlush();
    std::vector<std::uint8_t> rgb;
    const auto* rows = static_cast<const std::uint8_t*>(bits);
    // Rows of a DIB are padded to a multiple of four bytes; 96 × 3 = 288 already is one, but
    // another page size might not be.
    const std::size_t stride = (kPathPage * 3 + 3) / 4 * 4;
    for (std::size_t y = 0; y < kPathPage; ++y) {
        for (std::size_t x = 0; x < kPathPage; ++x) {
            const std::uint8_t* pixel = rows + y * stride + x * 3;
            // The bitmap stores blue first, so the bytes are reversed into red, green, blue.
            rgb.insert(rgb.end(), {pixel[2], pixel[1], pixel[0]});
        }
    }
    // The pixels have been copied out by now, since `bits` goes away with the bitmap.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldBitmap);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return rgb;
}

TEST_CASE("paths written by the driver's path writer replay within a pixel of GDI's drawing") {
    using namespace rendering::PathOperation;
    // The outline crosses itself, and its middle is wound twice: the alternate rule leaves it open
    // and the winding rule fills it, so mixing up the rules shows.
    const Figure star{{{48, 4}, {74, 88}, {6, 34}, {90, 34}, {22, 88}}, false, true};
    const Figure blob{{{10, 50}, {10, 10}, {86, 10}, {86, 50}, {86, 90}, {30, 70}, {10, 50}}, true, true};
    const Figure zigzag{{{8, 80}, {30, 20}, {50, 70}, {70, 16}, {88, 60}}};
    const Figure ring{{{8, 8}, {88, 8}, {88, 88}, {8, 88}}, false, true};
    // Runs the opposite way round to `ring`.
    const Figure hole{{{30, 30}, {30, 66}, {66, 66}, {66, 30}}, false, true};
    const PathCase cases[] = {
        {"a star filled by the alternate rule", {star}, AlternateFill, {}},
        {"a star filled by the winding rule", {star}, WindingFill, {}},
        {"a ring with a hole", {ring, hole}, AlternateFill, {}},
        {"curves filled", {blob}, WindingFill, {}},
        {"one-pixel lines", {zigzag}, Stroke, {}},
        {"a one-pixel curve", {blob}, Stroke, {}},
        {"wide lines, flat caps and miter joins", {zigzag}, Stroke, {9, 1, 2, 10}},
        {"wide lines, square caps and bevel joins", {zigzag}, Stroke, {9, 2, 1, 10}},
        {"wide lines, round caps and joins", {zigzag}, Stroke, {9, 0, 0, 10}},
        {"miters beyond their limit", {zigzag}, Stroke, {9, 1, 2, 1.5f}},
        {"a wide curve", {blob}, Stroke, {7, 0, 0, 10}},
        {"a closed wide figure", {star}, Stroke, {5, 1, 2, 10}},
        {"stroke and fill", {star}, StrokeAndWindingFill, {5, 0, 0, 10}},
        {"a clip path", {star}, Clip, {}},
    };
    for (const PathCase& test : cases) {
        const std::string name = test.name;
        CAPTURE(name);
        // A new device for each case gives it an empty stream and fresh state; it is destroyed
        // before the next is made, so `gStream` is always that of the current case.
        CapturedDevice captured;
        WritePathCase(captured.device, test);
        const bytes::ByteVector stream = bytes::Join(
            {bytes::TextRecord(StreamType::PageStart, "page"), bytes::Record(StreamType::PageStartEnd),
             captured.stream, bytes::TextRecord(StreamType::PageEnd, "end")});
        const DecodedJob job = DecodeStream(stream);
        CheckOk(job);
        REQUIRE(job.pages.size() == 1);
        const Raster raster = ReplayPage(job.pages[0]);
        CHECK(raster.notReplayed.empty());
        const std::vector<std::uint8_t> gdi = DrawPathWithGdi(test);
        // An empty text means no difference beyond the tolerance; otherwise the text itself
        // appears in the failure.
        CHECK(DifferenceBeyond({kPathPage, kPathPage, gdi}, {raster.width, raster.height, raster.pixels}) ==
              "");
    }
}

}  // namespace
}  // namespace test::decoder
