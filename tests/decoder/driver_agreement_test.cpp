// The decoder and the driver's own record writers read the format the same way: a page written
// by the writers and flushed through the display-list buffer decodes without a fault and replays
// to the pixels its records ask for.
#include <windows.h>
// The graphics-driver declarations need the Windows types first.
#include <winddi.h>

#include <doctest/doctest.h>

#include <array>
#include <vector>

#include "decoder/page_replay.h"
#include "decoder/stream_decoder.h"
#include "decoder_checks.h"
#include "device/device_record.h"
#include "display_list/display_list_records.h"
#include "job/output_context.h"
#include "record_bytes.h"

namespace test::decoder {

namespace {

namespace rendering = kelm::rendering;

constexpr std::uint32_t kPageWidth = 64;
constexpr std::uint32_t kPageHeight = 100;
constexpr std::uint16_t kResolution = 600;
// Colours as the colour record takes them: red in the low byte.
constexpr std::uint32_t kRecordRed = 0x0000FF;
constexpr std::uint32_t kRecordBlue = 0xFF0000;
constexpr std::uint32_t kRecordYellow = 0x00FFFF;

std::vector<std::uint8_t>* gStream = nullptr;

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
        rendering::InitOutputContext(device.output, device);
        device.output.companion = GetModuleHandleW(nullptr);
        device.output.write = CaptureWrite;
        gStream = &stream;
    }
    ~CapturedDevice() {
        rendering::FreeDisplayListChunks(device.output);
        gStream = nullptr;
    }
    CapturedDevice(const CapturedDevice&) = delete;
    CapturedDevice& operator=(const CapturedDevice&) = delete;
};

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
    std::vector<std::uint8_t> pixels;
    for (std::uint32_t y = 0; y < 56; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x)
            pixels.insert(pixels.end(),
                          {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 100});
    }
    return pixels;
}

void WritePage(CapturedDevice& captured) {
    rendering::OutputContext& output = captured.device.output;
    REQUIRE(rendering::WriteDisplayListPageBegin(output, kPageWidth, kPageHeight, kResolution, kResolution));
    REQUIRE(rendering::WriteRopRecord(output, 0xF0));
    REQUIRE(rendering::WriteFillKindRecord(output, rendering::BackgroundMode::Opaque));
    REQUIRE(rendering::WriteBrushRecord(output, rendering::DrawingBrush{}));
    WriteColours(output, kRecordRed, 0xFFFFFF);
    WriteFill(output, {0, 0, 10, 10});

    REQUIRE(rendering::WriteClipRectangleRecord(captured.device, {20, 0, 30, 10}));
    WriteColours(output, kRecordBlue, 0xFFFFFF);
    WriteFill(output, {15, 0, 40, 10});
    REQUIRE(rendering::WriteClipOffRecord(output));

    // Four set pixels, four clear, across each 32-pixel row.
    const std::vector<std::uint8_t> stripes(128, 0xF0);
    rendering::DrawingBrush pattern;
    pattern.kind = rendering::BrushKind::Pattern1Bit;
    pattern.depth = 1;
    pattern.size = 32;
    pattern.pattern = stripes;
    REQUIRE(rendering::WriteBrushRecord(output, pattern));
    WriteColours(output, 0, kRecordYellow);
    WriteFill(output, {0, 10, 16, 12});

    // A 1-bit image with a palette of black and green; a split 4-bit image with a grey palette.
    const std::array<std::uint8_t, 4> oneBitRow{0x0F};
    const std::array<std::uint8_t, 6> blackGreen{0, 0, 0, 0, 0xFF, 0};
    REQUIRE(rendering::WriteImageRecord(output, {.left = 0, .top = 20, .width = 8, .height = 1},
                                        rendering::ImageFormat::Depth1, {oneBitRow.data(), 4, 4, 8, 1},
                                        blackGreen));
    std::array<std::uint8_t, 48> greys{};
    for (std::size_t entry = 0; entry < 16; ++entry)
        greys[entry * 3] = greys[entry * 3 + 1] = greys[entry * 3 + 2] =
            static_cast<std::uint8_t>(entry * 17);
    const std::array<std::uint8_t, 8> fourBitRows{0x0F, 0x00, 0x00, 0x00, 0xF0, 0x00, 0x00, 0x00};
    REQUIRE(rendering::WriteSplitImageRecord(output, {.left = 40, .top = 20, .width = 2, .height = 2},
                                             rendering::ImageFormat::Depth4, {fourBitRows.data(), 4, 4, 2, 2},
                                             greys));

    const std::vector<std::uint8_t> gradient = GradientPixels();
    REQUIRE(rendering::WriteImageRecord(output, {.left = 0, .top = 40, .width = 64, .height = 56},
                                        rendering::ImageFormat::Depth24, {gradient.data(), 192, 192, 64, 56},
                                        {}));
    REQUIRE(rendering::WriteDisplayListPageEnd(output));
    REQUIRE(rendering::FlushDisplayList(output));
}

TEST_CASE("a page of the driver's writers decodes without a fault and replays to its pixels") {
    CapturedDevice captured;
    WritePage(captured);
    const bytes::ByteVector stream = bytes::Join({bytes::TextRecord(StreamType::PageStart, "page"),
                                                  bytes::Record(StreamType::PageStartEnd), captured.stream,
                                                  bytes::TextRecord(StreamType::PageEnd, "end")});
    const DecodedJob job = DecodeStream(stream);
    CheckOk(job);
    REQUIRE(job.pages.size() == 1);
    const DecodedPage& page = job.pages[0];
    CHECK(page.pieces.size() >= 2);
    REQUIRE(page.begin);
    CHECK(page.begin->xResolution == kResolution);

    const Raster raster = ReplayPage(page);
    REQUIRE(raster.width == kPageWidth);
    REQUIRE(raster.height == kPageHeight);
    CHECK(raster.notReplayed.empty());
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

}  // namespace
}  // namespace test::decoder
