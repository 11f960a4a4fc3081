// The block-transfer entry points on paths that need no engine copy.
#include <doctest/doctest.h>

#include <functional>
#include <string>

#include "device/device_record.h"
#include "draw/graphics_state_records.h"
#include "draw_fixture.h"
#include "engine_services.h"
#include "last_error.h"

using namespace kelm::rendering;
using namespace kelm::test;

namespace {

// Copies `count` bytes from `offset` without a bounds check, so a caller has to know that the list
// is at least `offset + count` long. Slice(bytes, 20, 4) is bytes 20 to 23, one four-byte state
// record.
std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& bytes, std::size_t offset,
                                std::size_t count) {
    return {bytes.begin() + offset, bytes.begin() + offset + count};
}

// 40 wide and 30 high, the size of the bitmaps that the same-size copies below use, so those need
// no scaling.
RECTL kTarget{100, 200, 140, 230};

}  // namespace

TEST_CASE("a fill writes brush, colours, fill kind 2, the operation of its mix and the rectangle") {
    struct Case {
        ROP4 rop4;
        std::vector<std::uint8_t> colours;
        std::uint8_t rop;
    };
    // The low byte of the ROP4 decides both the colour and the operation. 0xF0 keeps the brush
    // colour and becomes mix 13, written as 0xCC. 0x00 becomes mix 1 (0xFF) with a black
    // foreground, and 0xFF becomes mix 16 (0x00) with a white one.
    const Case cases[] = {
        {0xF0F0, {0x30, 12, 0x09, 0, 0x12, 0x34, 0x56, 0xFF, 0xFF, 0xFF, 0, 0}, 0xCC},
        {0x0000, {0x30, 12, 0x09, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0}, 0xFF},
        {0xFFFF, {0x30, 12, 0x09, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}, 0x00},
    };
    for (const Case& c : cases) {
        CAPTURE(c.rop4);
        // A fresh fixture for each case, because state remembered from the case before would
        // suppress some of the expected records.
        DrawFixture fixture;
        BRUSHOBJ brush = SolidBrushObject(0x123456);
        REQUIRE(DrvBitBlt(&fixture.surface, nullptr, nullptr, nullptr, nullptr, &kTarget, nullptr, nullptr,
                          &brush, nullptr, c.rop4));
        // The order fixes the offsets used below: the brush takes bytes 0 to 7, the colours 8 to
        // 19, the fill kind 20 to 23, the operation 24 to 27, and the rectangle starts at 28.
        CHECK(fixture.Opcodes() == std::vector<int>{0x40, 0x30, 0x32, 0x31, 0x10});
        const std::vector<std::uint8_t> bytes = fixture.Records();
        CHECK(Slice(bytes, 8, 12) == c.colours);
        CHECK(Slice(bytes, 20, 4) == std::vector<std::uint8_t>({0x32, 2, 0, 0}));
        CHECK(Slice(bytes, 24, 4) == std::vector<std::uint8_t>({0x31, c.rop, 0, 0}));
        // This 40 is the record's own length, not the width of the target, which happens to be the
        // same number. The last field, at 36, ends exactly there.
        CHECK(U32At(bytes, 28 + 4) == 40);
        CHECK(U32At(bytes, 28 + 8) == 100);
        CHECK(U32At(bytes, 28 + 36) == 230);

        // The same fill again writes the rectangle alone.
        fixture.Clear();
        // Clear empties the list but not the remembered state, so brush, colours, fill kind and
        // operation all count as stated already.
        REQUIRE(DrvBitBlt(&fixture.surface, nullptr, nullptr, nullptr, nullptr, &kTarget, nullptr, nullptr,
                          &brush, nullptr, c.rop4));
        CHECK(fixture.Opcodes() == std::vector<int>{0x10});
    }

    // A pattern brush that the engine cannot realise fails, and no brush at all fails too.
    DrawFixture fixture;
    // Has to be alive before the pattern call, because realising a brush goes through the engine's
    // functions.
    const engine::EngineImports imports{GetModuleHandleW(nullptr)};
    // A solid colour of 0xFFFFFFFF is how a BRUSHOBJ says that it is not solid and must be
    // realised.
    BRUSHOBJ pattern = SolidBrushObject(0xFFFFFFFF);
    CHECK_FALSE(DrvBitBlt(&fixture.surface, nullptr, nullptr, nullptr, nullptr, &kTarget, nullptr, nullptr,
                          &pattern, nullptr, 0xF0F0));
    CHECK_FALSE(DrvBitBlt(&fixture.surface, nullptr, nullptr, nullptr, nullptr, &kTarget, nullptr, nullptr,
                          nullptr, nullptr, 0xF0F0));
}

TEST_CASE("a copy from an 8-bit grey source of the target's size is its source image without palette") {
    DrawFixture fixture;
    std::vector<std::uint8_t> bits;
    SURFOBJ source = BitmapSurface(BMF_8BPP, 40, 30, bits);
    bits[0] = 0x7F;
    // With 256 entries the ramp maps index i to grey level i, so the indexes are already grey
    // values and the record can do without a palette.
    std::vector<ULONG> table = GreyRamp(256);
    XLATEOBJ grey = TableTranslation(table);
    POINTL from{0, 0};
    REQUIRE(DrvBitBlt(&fixture.surface, &source, nullptr, nullptr, &grey, &kTarget, &from, nullptr, nullptr,
                      nullptr, 0xCCCC));
    // No brush record appears, since the operation uses the source and not a brush. The three
    // state records take 4 + 4 + 12 bytes, which puts the image at offset 20.
    CHECK(fixture.Opcodes() == std::vector<int>{0x32, 0x31, 0x30, 0x20});
    const std::vector<std::uint8_t> bytes = fixture.Records();
    CHECK(Slice(bytes, 0, 8) == std::vector<std::uint8_t>({0x32, 2, 0, 0, 0x31, 0xCC, 0, 0}));
    CHECK(Slice(bytes, 8, 12) ==
          std::vector<std::uint8_t>({0x30, 12, 0x09, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
    const std::size_t image = 20;
    CHECK(bytes[image + 2] == 0xA2);
    // The length covers the 56-byte header and 30 rows of 40 bytes, 1256 in all. A palette would
    // add its size here and move the first pixel away from offset 56.
    CHECK(U32At(bytes, image + 4) == 56 + 40 * 30);
    CHECK(bytes[image + 56] == 0x7F);

    // With a transparent background operation the fill kind is 1.
    fixture.Clear();
    // The high byte 0xAA is the operation that leaves the destination as it is, which makes the
    // background transparent. The low byte is still 0xCC.
    REQUIRE(DrvBitBlt(&fixture.surface, &source, nullptr, nullptr, &grey, &kTarget, &from, nullptr, nullptr,
                      nullptr, 0xAACC));
    // The fill kind is written ahead of the other state, so its value is byte 1 of the list.
    CHECK(fixture.Records()[1] == 1);
}

TEST_CASE("a stretch of a whole bitmap leaves the scaling to the device") {
    DrawFixture fixture;
    std::vector<std::uint8_t> bits;
    SURFOBJ source = BitmapSurface(BMF_24BPP, 4, 2, bits);
    RECTL whole{0, 0, 4, 2};
    // Twice the source in both directions, 8 x 4 from 4 x 2. The record has to carry both sizes,
    // because the pixels are sent unscaled.
    RECTL twice{10, 20, 18, 24};
    REQUIRE(DrvStretchBlt(&fixture.surface, &source, nullptr, nullptr, nullptr, nullptr, nullptr, &twice,
                          &whole, nullptr, COLORONCOLOR));
    CHECK(fixture.Opcodes() == std::vector<int>{0x31, 0x20});
    const std::vector<std::uint8_t> bytes = fixture.Records();
    CHECK(bytes[1] == 0xCC);
    CHECK(U32At(bytes, 4 + 32) == 4);  // pixel width
    CHECK(U32At(bytes, 4 + 36) == 2);  // rows
    CHECK(U32At(bytes, 4 + 48) == 8);  // destination width
    CHECK(U32At(bytes, 4 + 52) == 4);  // destination height

    // The same with a raster operation and no brush: white colours, fill kind by the background.
    fixture.Clear();
    // Makes the device forget what the first stretch stated, so the records below do not depend on
    // it.
    ResetGraphicsState(fixture.device);
    REQUIRE(DrvStretchBltROP(&fixture.surface, &source, nullptr, nullptr, nullptr, nullptr, nullptr, &twice,
                             &whole, nullptr, COLORONCOLOR, nullptr, 0xAA88));
    CHECK(fixture.Opcodes() == std::vector<int>{0x32, 0x30, 0x31, 0x20});
    CHECK(fixture.Records()[1] == 1);
    // Byte 1 of a colour record is its length. One colour takes 4 + 3 bytes and a pad byte, which
    // is 8, while the two colours of an opaque record need 4 + 6 + 2 = 12.
    CHECK(fixture.Records()[4 + 1] == 8);  // foreground only: transparent

    SURFOBJ device = source;
    // The copy differs from the accepted source in its type alone, so the type is what gets it
    // refused.
    device.iType = STYPE_DEVICE;
    CHECK_FALSE(DrvStretchBlt(&fixture.surface, &device, nullptr, nullptr, nullptr, nullptr, nullptr, &twice,
                              &whole, nullptr, COLORONCOLOR));
    // 0xCCCC copies the source, so without a source surface the call has nothing to draw and must
    // fail.
    CHECK_FALSE(DrvStretchBltROP(&fixture.surface, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 &twice, &whole, nullptr, COLORONCOLOR, nullptr, 0xCCCC));
}

TEST_CASE("a copy of a 24-bit bitmap of the target's size is one image record after a plain copy") {
    DrawFixture fixture;
    std::vector<std::uint8_t> bits;
    SURFOBJ source = BitmapSurface(BMF_24BPP, 40, 30, bits);
    POINTL from{0, 0};
    REQUIRE(DrvCopyBits(&fixture.surface, &source, nullptr, nullptr, &kTarget, &from));
    // A plain copy states the operation but no brush, colours or fill kind, so the image record
    // starts at offset 4.
    CHECK(fixture.Opcodes() == std::vector<int>{0x31, 0x20});
    CHECK(fixture.Records()[1] == 0xCC);
    CHECK(fixture.Records()[4 + 2] == 0x24);

    // Into anything but the device surface nothing is written.
    SURFOBJ bitmap = source;
    // Gives the bitmap the fixture's device, so that a missing device handle cannot be the cause
    // of the failure.
    bitmap.dhpdev = fixture.surface.dhpdev;
    CHECK_FALSE(DrvCopyBits(&bitmap, &source, nullptr, nullptr, &kTarget, &from));
}

TEST_CASE("every block transfer starts by checking the record, the print-nothing switch and output errors") {
    using Call = std::function<BOOL(SURFOBJ*)>;
    // The brush, source and rectangles are captured by reference and must outlive the calls in the
    // table below.
    BRUSHOBJ brush = SolidBrushObject(0);
    std::vector<std::uint8_t> bits;
    SURFOBJ source = BitmapSurface(BMF_24BPP, 40, 30, bits);
    RECTL whole{0, 0, 40, 30};
    POINTL from{0, 0};
    const std::pair<std::string, Call> calls[] = {
        {"DrvBitBlt",
         [&](SURFOBJ* s) {
             return DrvBitBlt(s, nullptr, nullptr, nullptr, nullptr, &kTarget, nullptr, nullptr, &brush,
                              nullptr, 0xF0F0);
         }},
        {"DrvStretchBlt",
         [&](SURFOBJ* s) {
             return DrvStretchBlt(s, &source, nullptr, nullptr, nullptr, nullptr, nullptr, &kTarget, &whole,
                                  nullptr, COLORONCOLOR);
         }},
        {"DrvStretchBltROP",
         [&](SURFOBJ* s) {
             return DrvStretchBltROP(s, &source, nullptr, nullptr, nullptr, nullptr, nullptr, &kTarget,
                                     &whole, nullptr, COLORONCOLOR, nullptr, 0xCCCC);
         }},
        {"DrvCopyBits",
         [&](SURFOBJ* s) { return DrvCopyBits(s, &source, nullptr, nullptr, &kTarget, &from); }},
    };
    for (const auto& [name, call] : calls) {
        CAPTURE(name);
        DrawFixture fixture;
        // Damages one signature and leaves the rest of the record intact, which must be enough for
        // the call to be rejected.
        fixture.device.trailingSignature = 0;
        // Overwrites the thread's last error first, so that a value left by an earlier call cannot
        // satisfy the check after it.
        PoisonLastError();
        CHECK_FALSE(call(&fixture.surface));
        CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
        // Each condition is undone before the next is set, so that each check sees one cause.
        fixture.device.trailingSignature = kDeviceSignature;

        fixture.device.printsNothing = 1;
        // Printing nothing counts as success: the caller gets TRUE although no record was written.
        CHECK(call(&fixture.surface));
        CHECK(fixture.Records().empty());
        fixture.device.printsNothing = 0;

        fixture.device.state |= DeviceState::OutputError;
        // An output error that is already recorded fails the call before it can add to the list.
        CHECK_FALSE(call(&fixture.surface));
        CHECK(fixture.Records().empty());
    }
}
