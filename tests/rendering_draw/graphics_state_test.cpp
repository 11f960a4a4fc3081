// The remembered graphics state: which calls write a state record and which find it stated.
#include <doctest/doctest.h>

#include <functional>
#include <string>

#include "draw/clipping.h"
#include "draw/graphics_state_records.h"
#include "draw_fixture.h"

using namespace kelm::rendering;
using kelm::test::DrawFixture;

namespace {

// Opaque with a white background, so two calls with the same foreground describe the same state.
ColourState FillColours(std::uint32_t foreground) {
    ColourState colours;
    colours.backgroundMode = BackgroundMode::Opaque;
    colours.foreground = foreground;
    colours.background = kWhite;
    colours.operation = OperationKind::Fill;
    return colours;
}

// Brushes point at this array and do not copy it, so it has static lifetime.
const std::uint8_t kPattern[128] = {0x81};
const DrawingBrush solidBrush = SolidBrush(0x123456);

DrawingBrush PatternBrush() {
    DrawingBrush brush;
    brush.kind = BrushKind::Pattern1Bit;
    brush.depth = 1;
    // 32 x 32 pixels at one bit each need 128 bytes, the size of kPattern.
    brush.size = 32;
    brush.pattern = kPattern;
    return brush;
}

// One fill's state: brush, colours, fill kind and raster operation.
bool Fill(DeviceRecord& device, const DrawingBrush& brush, const ColourState& colours) {
    // The order of the calls is the order of the records: 0x40, 0x30, 0x32, 0x31. The first one
    // that fails stops the rest, so state after it is neither written nor remembered.
    return SetBrush(device, &brush) && SetColours(device, colours) &&
           SetFillKind(device, colours.backgroundMode) && SetRop(device, kRopSourceCopy);
}

// Join and miter limit are fixed, so two lines differ in width or cap alone. The cap is passed on
// as given, and 7 ends up equal to 0 in SetLineAttributes.
LineAttributes Line(std::uint16_t width, std::uint8_t cap) {
    LineAttributes line;
    line.width = width;
    line.cap = cap;
    line.join = 2;
    line.miterLimit = 0x0A00;
    return line;
}

}  // namespace

TEST_CASE("a state record is written at the page's first use and at each change, no more") {
    struct Case {
        std::string name;
        std::function<void(DeviceRecord&)> before;  // its records are not counted
        std::function<bool(DeviceRecord&)> then;
        std::vector<int> opcodes;  // of the records `then` writes
    };
    // The cases capture this brush by reference, so it has to live as long as the table.
    const DrawingBrush solid = SolidBrush(0x123456);
    const std::vector<Case> cases = {
        {"the first fill of a page states everything",
         [](DeviceRecord&) {},
         [&](DeviceRecord& d) { return Fill(d, solid, FillColours(0x123456)); },
         {0x40, 0x30, 0x32, 0x31}},
        {"a second fill of the same solid colour states nothing",
         [&](DeviceRecord& d) { Fill(d, solid, FillColours(0x123456)); },
         [&](DeviceRecord& d) { return Fill(d, solid, FillColours(0x123456)); },
         {}},
        {"a pattern brush is written on every use, its colours once",
         [&](DeviceRecord& d) { Fill(d, PatternBrush(), FillColours(0)); },
         [&](DeviceRecord& d) { return Fill(d, PatternBrush(), FillColours(0)); },
         {0x40}},
        {"a solid fill after a pattern fill writes a solid brush",
         [&](DeviceRecord& d) { Fill(d, PatternBrush(), FillColours(0x123456)); },
         [&](DeviceRecord& d) { return Fill(d, solid, FillColours(0x123456)); },
         {0x40}},
        {"and a second solid fill none",
         [&](DeviceRecord& d) {
             // The pattern replaces the solid brush and the first solid fill states it again,
             // which leaves nothing for the second one.
             Fill(d, PatternBrush(), FillColours(0x123456));
             Fill(d, solid, FillColours(0x123456));
         },
         [&](DeviceRecord& d) { return Fill(d, solid, FillColours(0x123456)); },
         {}},
        {"the host colour-managed flag alone writes no colours",
         [&](DeviceRecord& d) { Fill(d, solid, FillColours(0x123456)); },
         [&](DeviceRecord& d) {
             ColourState colours = FillColours(0x123456);
             // The flag is part of the state but not a reason to write a record.
             colours.hostColourManaged = true;
             return SetColours(d, colours);
         },
         {}},
        {"a stroke after a fill of the same colours writes them again",
         [&](DeviceRecord& d) { Fill(d, solid, FillColours(0x123456)); },
         [&](DeviceRecord& d) {
             ColourState colours = FillColours(0x123456);
             // The operation kind is compared along with the colours, so equal colours alone do
             // not save the record.
             colours.operation = OperationKind::Stroke;
             return SetColours(d, colours);
         },
         {0x30}},
        {"a pen colour counts only when the pen is present",
         [&](DeviceRecord& d) { SetColours(d, FillColours(0x123456)); },
         [&](DeviceRecord& d) {
             ColourState colours = FillColours(0x123456);
             // penPresent stays false, so the pen colour is left out of the comparison.
             colours.pen = 0xABCDEF;
             return SetColours(d, colours);
         },
         {}},
        {"a new page states everything again, with the same values",
         [&](DeviceRecord& d) {
             Fill(d, solid, FillColours(0x123456));
             SetLineAttributes(d, Line(3, 1));
             // Forgets what was stated but leaves the list alone. The four fill records and the
             // four line records all have to come back.
             ResetGraphicsState(d);
         },
         [&](DeviceRecord& d) {
             return Fill(d, solid, FillColours(0x123456)) && SetLineAttributes(d, Line(3, 1));
         },
         {0x40, 0x30, 0x32, 0x31, 0x33, 0x34, 0x35, 0x36}},
        {"a change of line width writes the width record alone",
         [](DeviceRecord& d) { SetLineAttributes(d, Line(3, 1)); },
         [](DeviceRecord& d) { return SetLineAttributes(d, Line(4, 1)); },
         {0x33}},
        {"caps other than 1 and 2 are the round cap 0",
         [](DeviceRecord& d) { SetLineAttributes(d, Line(3, 0)); },
         [](DeviceRecord& d) { return SetLineAttributes(d, Line(3, 7)); },
         {}},
        {"a change of raster operation or fill kind writes that record",
         [](DeviceRecord& d) {
             // Both values are stated first, so the two records that follow come from the change
             // and not from first use.
             SetRop(d, kRopSourceCopy);
             SetFillKind(d, BackgroundMode::Opaque);
         },
         [](DeviceRecord& d) { return SetRop(d, 0x88) && SetFillKind(d, BackgroundMode::Transparent); },
         {0x31, 0x32}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // Each case needs its own device, since the remembered state is what is being tested.
        DrawFixture fixture;
        c.before(fixture.device);
        // Drops the records of `before` but keeps the state they set, which is what `then` is
        // measured against.
        fixture.Clear();
        CHECK(c.then(fixture.device));
        // Compares the full sequence, so an extra record or a different order fails as well.
        CHECK(fixture.Opcodes() == c.opcodes);
    }
}

TEST_CASE("a state whose record could not be written stays unknown, so the next call writes it") {
    DrawFixture fixture;
    DeviceRecord& device = fixture.device;
    // Gives the operation a known value, so that the failed change below has something to fall
    // back on.
    REQUIRE(SetRop(device, kRopSourceCopy));
    fixture.FailNextChunk();
    CHECK_FALSE(SetRop(device, 0x88));
    // The remembered value moves only after its record has been reserved. Had it moved first, the
    // retry would find 0x88 already stated and write nothing.
    CHECK(device.graphics.rop == kRopSourceCopy);
    // Emptying the list makes room again, so the retry can succeed.
    fixture.Clear();
    CHECK(SetRop(device, 0x88));
    CHECK(fixture.Opcodes() == std::vector<int>{0x31});

    fixture.FailNextChunk();
    CHECK_FALSE(SetColours(device, FillColours(0x123456)));
    // Set up again before each call, so that each one meets a full tail chunk.
    fixture.FailNextChunk();
    CHECK_FALSE(SetLineAttributes(device, Line(2, 1)));
    fixture.FailNextChunk();
    CHECK_FALSE(SetBrush(device, &solidBrush));
    fixture.Clear();
    CHECK(SetColours(device, FillColours(0x123456)));
    CHECK(SetLineAttributes(device, Line(2, 1)));
    CHECK(SetBrush(device, &solidBrush));
    // These follow the order of the calls: colours, the four line records, then the brush. All six
    // appear because none of the failed calls was remembered.
    CHECK(fixture.Opcodes() == std::vector<int>{0x30, 0x33, 0x34, 0x35, 0x36, 0x40});
}

TEST_CASE("colours are written red first, from the engine's blue-first form") {
    DrawFixture fixture;
    // The low byte is blue, so 0x00112233 is red 0x11, green 0x22 and blue 0x33, and the record
    // lists them in that order.
    ColourState colours = FillColours(0x00112233);
    colours.background = 0x00445566;
    REQUIRE(SetColours(fixture.device, colours));
    // Four leading bytes, two colours of three bytes and two bytes of padding make the length 12.
    const std::vector<std::uint8_t> expected = {0x30, 12, 0x09, 0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0, 0};
    CHECK(fixture.Records() == expected);
    // A missing brush is refused and not taken as "keep the last one".
    CHECK(SetBrush(fixture.device, nullptr) == false);
}

TEST_CASE("mixes and raster operations convert by their tables") {
    // Indexed by mix number. Entry 0 is no real mix and gives the plain copy 0xCC, as does entry
    // 13.
    const std::uint8_t mixToRop[] = {0xCC, 0xFF, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                     0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x00};
    for (std::uint32_t mix = 0; mix < 17; ++mix) {
        CAPTURE(mix);
        CHECK(MixToRop3(mix) == mixToRop[mix]);
    }
    // 17 is the first number past the table and falls back to the plain copy.
    CHECK(MixToRop3(17) == 0xCC);
    CHECK(MixToRop3(0x0D0D) == 0xCC);

    int mixes = 0;
    for (int rop = 0; rop < 256; ++rop) {
        mixes += Rop3ToMix(static_cast<std::uint8_t>(rop)) != 0;
    }
    // A mix joins pen and destination only, so a raster operation has one when it ignores the
    // source. Both of its hex digits must then be 0, 5, A or F, which leaves 4 x 4 = 16 of the
    // 256.
    CHECK(mixes == 16);
    // 0x5A has two such digits and is mix 7. 0xCC and 0x88 depend on the source and give 0,
    // meaning no mix.
    const std::pair<std::uint8_t, std::uint8_t> ropToMix[] = {{0x00, 1}, {0x05, 2}, {0x0A, 3},  {0x0F, 4},
                                                              {0x50, 5}, {0x5A, 7}, {0xF0, 13}, {0xFF, 16},
                                                              {0xCC, 0}, {0x88, 0}};
    for (const auto& [rop, mix] : ropToMix) {
        CAPTURE(int(rop));
        CHECK(Rop3ToMix(rop) == mix);
    }
    // The two round trips reach 0xCC by different ways: 0xF0 through mix 13, and 0xCC through 0,
    // the entry for no mix.
    CHECK(MixToRop3(Rop3ToMix(0xF0)) == 0xCC);
    CHECK(MixToRop3(Rop3ToMix(0xCC)) == 0xCC);

    const ColourState opaque = MixToColourState(0x0D0D, false);
    // The low byte is the foreground mix, 13 in both calls. The high byte is the background mix,
    // and 0x0B is the one that leaves the destination unchanged, so this state is transparent.
    const ColourState transparent = MixToColourState(0x0B0D, true);
    CHECK(opaque.mix == 13);
    CHECK(opaque.backgroundMode == BackgroundMode::Opaque);
    CHECK_FALSE(opaque.penPresent);
    CHECK(transparent.backgroundMode == BackgroundMode::Transparent);
    CHECK(transparent.penPresent);
}

TEST_CASE("a clip is written once while it stays, and turned off once") {
    DrawFixture fixture;
    DeviceRecord& device = fixture.device;
    CLIPOBJ rectangle{};
    rectangle.iUniq = 7;
    rectangle.iDComplexity = DC_RECT;
    rectangle.rclBounds = {10, 20, 30, 40};
    CLIPOBJ trivial{};
    trivial.iDComplexity = DC_TRIVIAL;

    // A new device has no clip to turn off, so a missing clip object writes nothing.
    CHECK(SetClip(device, nullptr) == ClipKind::None);
    CHECK(fixture.Opcodes().empty());
    CHECK(SetClip(device, &rectangle) == ClipKind::Rectangle);
    // The same rectangle again, which adds no record.
    CHECK(SetClip(device, &rectangle) == ClipKind::Rectangle);
    CHECK(fixture.Opcodes() == std::vector<int>{0x10});
    CHECK(fixture.Records()[2] == 5);

    CLIPOBJ moved = rectangle;
    // The identifier iUniq stays 7 while one edge moves by a pixel. The clip must still be
    // written, so an equal identifier is not enough to skip it.
    moved.rclBounds.right = 31;
    CHECK(SetClip(device, &moved) == ClipKind::Rectangle);
    CHECK(SetClip(device, &trivial) == ClipKind::None);
    // The clip is already off, so neither this call nor the one without a clip object adds a
    // second 0x37.
    CHECK(SetClip(device, &trivial) == ClipKind::None);
    CHECK(SetClip(device, nullptr) == ClipKind::None);
    // One record for the first rectangle, one for the moved one, and one for turning the clip off.
    CHECK(fixture.Opcodes() == std::vector<int>{0x10, 0x10, 0x37});

    // A page start forgets the clip but keeps its kind: the same rectangle is stated again, and a
    // first unclipped call after a clipped page turns the clip off.
    fixture.Clear();
    CHECK(SetClip(device, &rectangle) == ClipKind::Rectangle);
    ResetGraphicsState(device);
    // The rectangle has not changed, but the reset before it means that it must be stated again.
    CHECK(SetClip(device, &rectangle) == ClipKind::Rectangle);
    ResetGraphicsState(device);
    // Writes 0x37 because the kind remembered across the reset is still a rectangle. If the reset
    // cleared the kind too, the old clip would stay in force.
    CHECK(SetClip(device, &trivial) == ClipKind::None);
    CHECK(fixture.Opcodes() == std::vector<int>{0x10, 0x10, 0x37});

    // Any complexity other than the three turns the clip off.
    fixture.Clear();
    CLIPOBJ odd = rectangle;
    // 9 is none of DC_TRIVIAL, DC_RECT and DC_COMPLEX.
    odd.iDComplexity = 9;
    CHECK(SetClip(device, &odd) == ClipKind::None);
    // The trivial clip above had already turned clipping off, yet the record is written again. An
    // unknown complexity does not take the shortcut that a trivial or missing clip takes.
    CHECK(fixture.Opcodes() == std::vector<int>{0x37});
}
