// Each display-list record kind, byte for byte.
#include <doctest/doctest.h>

#include <cstring>
#include <functional>
#include <string>

#include "display_list/display_list_records.h"
#include "display_list/path_records.h"
#include "draw_fixture.h"

using namespace kelm::rendering;
using kelm::test::Bytes;
using kelm::test::DrawFixture;

namespace {

FontDescriptor Font(const char* face, std::uint8_t type) {
    FontDescriptor font;
    font.type = type;
    font.charSet = 0;
    font.pitchAndFamily = 0x22;
    font.weight = 700;
    font.escapement = 90;
    font.emWidth = 20;
    font.emHeight = 40;
    font.internalLeading = 5;
    font.defaultCharacter = 0x20;
    font.simulatedBold = true;
    std::strcpy(font.faceName.data(), face);
    return font;
}

ColourState Colours(std::int16_t mode, bool pen) {
    ColourState colours;
    colours.backgroundMode = mode;
    colours.foreground = 0x332211;
    colours.background = 0x665544;
    colours.pen = 0x998877;
    colours.penPresent = pen;
    return colours;
}

std::vector<std::uint8_t> Pattern(std::size_t size) {
    std::vector<std::uint8_t> pattern(size);
    for (std::size_t i = 0; i < size; ++i) {
        pattern[i] = static_cast<std::uint8_t>(i * 7 + 1);
    }
    return pattern;
}

}  // namespace

TEST_CASE("each record writer fills its record with exactly the bytes of its layout") {
    struct Case {
        std::string name;
        std::function<std::uint8_t*(OutputContext&)> write;
        std::vector<std::uint8_t> expected;
    };
    const RECTL box{10, 20, 300, 400};
    const std::vector<Case> cases = {
        {"font select, a 5-byte face", [](OutputContext& o) { return WriteFontSelectRecord(o, Font("Arial", 2)); },
         Bytes().u8({0x50, 0, 0, 0x22}).u16(0x0022 | 0x0008).u16(700).u16(90).u16(20).u16(40).u16(32).u32(0)
             .u16(5).u16(0x20).text("Arial").zeros(3)},
        {"font select, a 4-byte face, outlines",
         [](OutputContext& o) { return WriteFontSelectRecord(o, Font("Mono", 4)); },
         Bytes().u8({0x50, 0, 0, 0x22}).u16(0x0022 | 0x0200 | 0x2000).u16(700).u16(90).u16(20).u16(40).u16(32)
             .u32(0).u16(5).u16(0x20).text("Mono").zeros(4)},
        {"device-font select", [](OutputContext& o) { return WriteDeviceFontSelectRecord(o, Font("Arial", 5)); },
         Bytes().u8({0x56, 0, 0x22, 0}).u16(0x0022 | 0x2000).u16(700).u16(90).u16(20).u16(40).u16(40).u32(0)
             .u16(5).u16(0x20).zeros(8).text("Arial").zeros(3)},
        {"colours, foreground only",
         [](OutputContext& o) { return WriteColourRecord(o, Colours(BackgroundMode::Transparent, false)); },
         Bytes().u8({0x30, 8, 0x01, 0, 0x11, 0x22, 0x33, 0})},
        {"colours with background",
         [](OutputContext& o) { return WriteColourRecord(o, Colours(BackgroundMode::Opaque, false)); },
         Bytes().u8({0x30, 12, 0x09, 0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0, 0})},
        {"colours with background and pen, for text, colour-managed",
         [](OutputContext& o) {
             ColourState colours = Colours(BackgroundMode::Opaque, true);
             colours.operation = OperationKind::Text;
             colours.hostColourManaged = true;
             return WriteColourRecord(o, colours);
         },
         Bytes().u8({0x30, 16, 0xD9, 0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0, 0, 0})},
        {"pattern copy is written as source copy", [](OutputContext& o) { return WriteRopRecord(o, 0xF0); },
         Bytes().u8({0x31, 0xCC, 0, 0})},
        {"other raster operations as they are", [](OutputContext& o) { return WriteRopRecord(o, 0x88); },
         Bytes().u8({0x31, 0x88, 0, 0})},
        {"fill kind", [](OutputContext& o) { return WriteFillKindRecord(o, BackgroundMode::Opaque); },
         Bytes().u8({0x32, 2, 0, 0})},
        {"line width and dash", [](OutputContext& o) { return WriteLineWidthRecord(o, 300, 0xFFFFFF00, 12); },
         Bytes().u8({0x33, 12}).u16(300).u32(0xFFFFFF00)},
        {"dash offset", [](OutputContext& o) { return WriteDashOffsetRecord(o, 7); }, Bytes().u8({0x34, 7, 0, 0})},
        {"line cap", [](OutputContext& o) { return WriteLineCapRecord(o, 2); }, Bytes().u8({0x35, 2, 0, 0})},
        {"line join", [](OutputContext& o) { return WriteLineJoinRecord(o, 2, 0x0400); },
         Bytes().u8({0x36, 2, 0, 0}).u32(0x0400)},
        {"clip off", [](OutputContext& o) { return WriteClipOffRecord(o); }, Bytes().u8({0x37, 0, 0, 0})},
        {"fill rectangle",
         [&](OutputContext& o) { return WriteRectangleRecord(o, box, RECTL{1, 2, 3, 4}, RectangleKind::Fill); },
         Bytes().u8({0x10, 0, 1, 0}).u32(40).u32(10).u32(20).u32(300).u32(400).u32(1).u32(2).u32(3).u32(4)},
        {"clip rectangle", [&](OutputContext& o) { return WriteClipRectangleRecord(*o.device, box); },
         Bytes().u8({0x10, 0, 5, 0}).u32(24).u32(10).u32(20).u32(300).u32(400)},
        {"solid brush", [](OutputContext& o) { return WriteBrushRecord(o, DrawingBrush{}); },
         Bytes().u8({0x40, 0, 0, 1}).u16(0).zeros(2)},
        {"page begin", [](OutputContext& o) { return WriteDisplayListPageBegin(o, 4961, 7016, 600, 600); },
         Bytes().u8({0x60, 0, 0, 0}).u32(4961).u32(7016).u16(600).u16(600)},
        {"page end", [](OutputContext& o) { return WriteDisplayListPageEnd(o); }, Bytes().u8({0x61, 0, 0, 0})},
        {"glyph cell",
         [&](OutputContext& o) { return WriteGlyphCellRecord(o, GlyphPlacement{box, -5, 6, 0x3042}); },
         Bytes().u8({0x51, 0, 0, 0}).u32(36).u32(10).u32(20).u32(300).u32(400).u32(-5).u32(6).u16(0x3042).u16(0)},
        {"glyph outline",
         [&](OutputContext& o) {
             static const std::uint8_t outline[] = {12, 0, 0, 0, 9};
             return WriteGlyphOutlineRecord(o, GlyphPlacement{box, 1, 2, 'A'}, outline);
         },
         Bytes().u8({0x51, 0, 1, 0}).u32(44).u32(10).u32(20).u32(300).u32(400).u32(1).u32(2).u16('A').u16(0)
             .u8({12, 0, 0, 0, 9}).zeros(3)},
        {"glyph string, one advance for all",
         [&](OutputContext& o) {
             static const std::uint16_t characters[] = {'H', 'i'};
             static const std::int16_t advances[] = {-24};
             return WriteGlyphStringRecord(o, box, 11, 12, characters, advances);
         },
         Bytes().u8({0x52, 0, 0, 0}).u32(44).u32(10).u32(20).u32(300).u32(400).u32(11).u32(12).u16(2).u16(0)
             .u16(0xFFE8).u16('H').u16('i').zeros(2)},
        {"glyph string, an advance a character",
         [&](OutputContext& o) {
             static const std::uint16_t characters[] = {'H', 'i'};
             static const std::int16_t advances[] = {30, 0};
             return WriteGlyphStringRecord(o, box, 11, 12, characters, advances);
         },
         Bytes().u8({0x52, 0, 0x80, 0}).u32(44).u32(10).u32(20).u32(300).u32(400).u32(11).u32(12).u16(2).u16(0)
             .u16(30).u16(0).u16('H').u16('i')},
        {"glyph bitmap with data, not cached",
         [&](OutputContext& o) {
             static const std::uint8_t data[] = {0xF0, 0x0F, 0xAA, 0x55, 0x81};
             return WriteGlyphBitmapRecord(o, false, GlyphPlacement{box, 7, 8, 'g'}, GlyphFlag::Characters,
                                           GlyphBitmapData{-1, -2, 12, 3, data, GlyphDataKind::Compressed});
         },
         Bytes().u8({0x57, 0, 0x08, 0}).u32(72).u32(10).u32(20).u32(300).u32(400).u32(7).u32(8).u32(64)
             .u32(-1).u32(-2).u32(12).u32(3).u32(5).u32(0).u16('g').u8({2, 0}).u8({0xF0, 0x0F, 0xAA, 0x55, 0x81})
             .zeros(3)},
        {"glyph bitmap found in the cache",
         [&](OutputContext& o) {
             return WriteGlyphBitmapRecord(o, true, GlyphPlacement{box, 7, 8, 'g'}, 0x04 | 0x40,
                                           GlyphBitmapData{3, 4, 12, 3, {}, GlyphDataKind::RawRows});
         },
         Bytes().u8({0x53, 0, 0x44, 0}).u32(64).u32(10).u32(20).u32(300).u32(400).u32(7).u32(8).u32(0).u32(3)
             .u32(4).u32(12).u32(3).u32(0).u32(0).u16('g').u8({0, 0})},
        {"glyph download",
         [](OutputContext& o) {
             static const std::uint8_t data[] = {0x80, 0x40, 0x20};
             return WriteGlyphDownloadRecord(o, GlyphFlag::GlyphIndexes, 77,
                                             GlyphBitmapData{0, 0, 3, 3, data, GlyphDataKind::RawRows});
         },
         Bytes().u8({0x54, 0, 0x04, 0}).u32(32).u32(3).u32(3).u32(3).u32(0).u16(77).u8({0, 0})
             .u8({0x80, 0x40, 0x20, 0})},
        {"glyph run",
         [&](OutputContext& o) {
             static const GlyphRunEntry entries[] = {{0, 0, 'a'}, {-3, 25, 'b'}};
             return WriteGlyphRunRecord(o, box, GlyphFlag::Characters, 5, 6, entries);
         },
         Bytes().u8({0x55, 0, 0x08, 0}).u32(48).u32(10).u32(20).u32(300).u32(400).u32(5).u32(6).u16(2).u16(0)
             .u16(0).u16(0).u16('a').u16(0xFFFD).u16(25).u16('b')},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        DrawFixture fixture;
        const std::uint8_t* record = c.write(fixture.device.output);
        REQUIRE(record != nullptr);
        CHECK(fixture.Records() == c.expected);
        CHECK(record == fixture.device.output.chunks.front().space.get());
    }
}

TEST_CASE("pattern brushes carry their square pattern; other brushes are refused") {
    const std::vector<std::uint8_t> pattern = Pattern(32 * 32 * 3);
    DrawingBrush oneBit{BrushKind::Pattern1Bit, 0, 0xFFFFFF, 1, 32, pattern};
    DrawingBrush deep{BrushKind::Pattern24Bit, 0, 0xFFFFFF, 24, 32, pattern};
    deep.hostColourManaged = true;
    DrawFixture fixture;
    REQUIRE(WriteBrushRecord(fixture.device.output, oneBit) != nullptr);
    std::vector<std::uint8_t> expected = Bytes().u8({0x40, 0x80, 32, 1}).u16(128);
    expected.insert(expected.end(), pattern.begin(), pattern.begin() + 128);
    expected.resize(136);
    CHECK(fixture.Records() == expected);

    fixture.Clear();
    REQUIRE(WriteBrushRecord(fixture.device.output, deep) != nullptr);
    const std::vector<std::uint8_t> bytes = fixture.Records();
    REQUIRE(bytes.size() == 3080);
    CHECK(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 6) ==
          std::vector<std::uint8_t>(Bytes().u8({0x40, 0xC1, 32, 1}).u16(3072)));
    CHECK(std::equal(pattern.begin(), pattern.end(), bytes.begin() + 6));
    CHECK(bytes[3078] == 0);
    CHECK(bytes[3079] == 0);

    fixture.Clear();
    DrawingBrush wrongDepth = oneBit;
    wrongDepth.depth = 8;
    DrawingBrush shortPattern = deep;
    shortPattern.pattern = std::span<const std::uint8_t>(pattern).first(100);
    DrawingBrush unknownKind = oneBit;
    unknownKind.kind = 1;
    CHECK(WriteBrushRecord(fixture.device.output, wrongDepth) == nullptr);
    CHECK(WriteBrushRecord(fixture.device.output, shortPattern) == nullptr);
    CHECK(WriteBrushRecord(fixture.device.output, unknownKind) == nullptr);
    CHECK(fixture.Records().empty());
}

TEST_CASE("a path record holds its subpaths, bounds in pixels and size hint, trimmed to its end") {
    DrawFixture fixture;
    std::size_t reserved = 0;
    std::uint8_t* record = ReservePathRecord(fixture.device, 3, &reserved);
    REQUIRE(record != nullptr);
    CHECK(reserved == 160);
    PathBodyWriter body(PathRecordBody(record, reserved));
    CHECK(body.BeginSubpath({16, 32}));
    CHECK(body.AddLine({160, 32}));
    CHECK(body.AddLine({160, 320}));
    CHECK(body.AddLine({16, 320}));
    body.EndSubpath();
    const RECTFX bounds{-17, 32, 160, 335};
    REQUIRE(FinishPathRecord(fixture.device.output, record, body, PathOperation::AlternateFill, bounds,
                             false) == record);
    CHECK(fixture.Records() == std::vector<std::uint8_t>(Bytes()
                                                             .u8({0x12, 0, 1, 0})
                                                             .u32(76)
                                                             .u32(-2)
                                                             .u32(2)
                                                             .u32(10)
                                                             .u32(20)
                                                             .u32(12)
                                                             .u32(3)
                                                             .u32(16)
                                                             .u32(32)
                                                             .u32(0)
                                                             .u32(160)
                                                             .u32(32)
                                                             .u32(0)
                                                             .u32(160)
                                                             .u32(320)
                                                             .u32(0)
                                                             .u32(16)
                                                             .u32(320)));

    // Two closed subpaths, one with a curve.
    fixture.Clear();
    record = ReservePathRecord(fixture.device, 2, &reserved);
    PathBodyWriter curved(PathRecordBody(record, reserved));
    CHECK(curved.BeginSubpath({0, 0}));
    CHECK(curved.AddCurve({1, 1}, {2, 2}, {3, 3}));
    CHECK(curved.BeginSubpath({5, 5}));
    CHECK(curved.AddLine({6, 6}));
    curved.EndSubpath();
    curved.MarkClosed();
    FinishPathRecord(fixture.device.output, record, curved, PathOperation::Stroke, RECTFX{}, false);
    const std::vector<std::uint8_t> bytes = fixture.Records();
    REQUIRE(bytes.size() == 28 + 12 + 28 + 12 + 12);
    CHECK(bytes[0] == 0x11);
    CHECK(bytes[2] == (0x08 | 0x10));
    CHECK(bytes[24] == 3 * 1 + 7 * 1 + 3 * 1 + 3 + 1);

    // A body that outgrows its space fails and its record is not finished.
    std::uint8_t small[16];
    PathBodyWriter tight(small);
    CHECK(tight.BeginSubpath({0, 0}));
    CHECK_FALSE(tight.AddLine({1, 1}));
    CHECK_FALSE(tight.ok());
    CHECK(FinishPathRecord(fixture.device.output, record, tight, PathOperation::Stroke, RECTFX{}, false) ==
          nullptr);
}

TEST_CASE("a glyph download without data writes nothing") {
    DrawFixture fixture;
    CHECK(WriteGlyphDownloadRecord(fixture.device.output, GlyphFlag::Characters, 'x', GlyphBitmapData{}) ==
          nullptr);
    CHECK(fixture.Records().empty());
}

TEST_CASE("glyph string and glyph run records refuse more characters than their 16-bit counts hold") {
    constexpr std::size_t kCountOffset = 32;
    const RECTL box{10, 20, 300, 400};
    const std::int16_t advance = 5;
    for (const std::size_t count : {kLargestGlyphCount, kLargestGlyphCount + 1}) {
        CAPTURE(count);
        const bool fits = count <= kLargestGlyphCount;
        const std::vector<std::uint16_t> characters(count, 'a');
        const std::vector<GlyphRunEntry> entries(count);
        DrawFixture fixture;
        const std::uint8_t* const records[] = {
            WriteGlyphStringRecord(fixture.device.output, box, 0, 0, characters, std::span(&advance, 1)),
            WriteGlyphRunRecord(fixture.device.output, box, GlyphFlag::Characters, 0, 0, entries)};
        for (const std::uint8_t* record : records) {
            REQUIRE((record != nullptr) == fits);
            if (fits) {
                std::uint16_t written = 0;
                std::memcpy(&written, record + kCountOffset, sizeof written);
                CHECK(written == count);
            }
        }
        CHECK(fixture.Records().empty() == !fits);
    }
}
