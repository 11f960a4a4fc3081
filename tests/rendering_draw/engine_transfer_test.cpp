// Transfers that go through engine copies, with the stand-in engine in this program's imports.
#include <doctest/doctest.h>

#include <algorithm>

#include "draw/block_transfer.h"
#include "draw/image_source.h"
#include "draw_fixture.h"
#include "engine_services.h"
#include "engine_surfaces.h"

using namespace kelm::rendering;
using namespace kelm::test;

namespace {

// Bytes of an image record before its palette or, without a palette, before its pixels.
constexpr std::size_t kHeader = 56;

// An engine bitmap the test fills, top-down.
class EngineBitmap {
public:
    EngineBitmap(ULONG format, LONG width, LONG height) {
        handle_ = reinterpret_cast<HSURF>(
            EngCreateBitmap(SIZEL{width, height}, BitmapStride(width, format), format, BMF_TOPDOWN, nullptr));
        surface_ = EngLockSurface(handle_);
        // Rows are padded to the stride, so zeroing all the memory gives padding and untouched
        // pixels a known value.
        std::fill_n(static_cast<std::uint8_t*>(surface_->pvBits), surface_->cjBits, 0);
    }
    // The lock is given back before the surface behind it is deleted.
    ~EngineBitmap() {
        EngUnlockSurface(surface_);
        EngDeleteSurface(handle_);
    }
    // A copy would unlock and delete the same surface a second time.
    EngineBitmap(const EngineBitmap&) = delete;
    EngineBitmap& operator=(const EngineBitmap&) = delete;

    SURFOBJ* get() const { return surface_; }
    // Steps by the surface's own stride, so callers can ignore row padding. `y` is not checked
    // against the height.
    std::uint8_t* Row(LONG y) const {
        return static_cast<std::uint8_t*>(surface_->pvScan0) + y * surface_->lDelta;
    }

private:
    HSURF handle_ = nullptr;
    SURFOBJ* surface_ = nullptr;
};

// A draw fixture whose device the stand-in engine knows, so that temporary bitmaps can be
// associated with it.
struct EngineFixture : DrawFixture {
    // Declared first because the count below and the constructor body already use the engine, and
    // members are initialised in this order.
    engine::EngineImports imports{GetModuleHandleW(nullptr)};
    // Taken before a test creates any bitmap. At the end, the bitmaps a test still holds are the
    // expected difference, and anything more is a temporary that was not freed.
    std::size_t surfacesBefore = engine::CountLiveObjects().surfaces;

    EngineFixture() {
        device.engineDevice = engine::NewDeviceHandle();
        engine::AttachDevice(device.engineDevice, reinterpret_cast<DHPDEV>(&device));
    }
    // Runs before the members are destroyed, so the engine imports are still in place for the
    // call.
    ~EngineFixture() { engine::DetachDevice(device.engineDevice); }

    // The image record that begins at `offset`: its format byte and its pixel bytes.
    std::vector<std::uint8_t> Pixels(std::size_t offset, std::size_t count) const {
        const std::vector<std::uint8_t> bytes = Records();
        // The header is skipped here but a palette is not, so a caller adds the palette's size to
        // `offset`.
        return {bytes.begin() + offset + kHeader, bytes.begin() + offset + kHeader + count};
    }
};

// The offset of the image record `index` of the list.
std::size_t ImageAt(const DrawFixture& fixture, int index) {
    const std::vector<std::uint8_t> bytes = fixture.Records();
    for (const std::size_t offset : fixture.Offsets()) {
        // The countdown happens only at an image record, because && stops at other opcodes. Index
        // 1 therefore passes over the first image and returns the second.
        if (bytes[offset] == 0x20 && index-- == 0) {
            return offset;
        }
    }
    // One past the last byte means that there is no such image. Callers compare with the list size
    // before they index.
    return bytes.size();
}

}  // namespace

TEST_CASE("a copy takes its part from the source point, converted to a depth the record carries") {
    EngineFixture fixture;
    // Without patched imports the engine calls below would not reach the test's engine, so the
    // rest is not worth running.
    REQUIRE(fixture.imports.patched() > 0);

    // An 8-bit source with a palette: the 2 x 2 part at (1, 2) keeps its indexes and the palette.
    {
        EngineBitmap source(BMF_8BPP, 4, 4);
        for (LONG y = 0; y < 4; ++y) {
            for (LONG x = 0; x < 4; ++x) {
                // The value holds the row in its high digit and the column in its low one, so the
                // pixel at (1, 2) is 0x21 and a wrong starting point shows at once.
                source.Row(y)[x] = static_cast<std::uint8_t>(16 * y + x);
            }
        }
        std::vector<ULONG> table(256, 0x0000FF);
        XLATEOBJ xlate = TableTranslation(table);
        const POINTL from{1, 2};
        // TransferBitmap is called directly and not through an entry point, so no state record
        // comes first and the image is at offset 0.
        REQUIRE(TransferBitmap(fixture.device, &xlate, source.get(), &from, RECTL{10, 10, 12, 12}));
        const std::vector<std::uint8_t> bytes = fixture.Records();
        CHECK(bytes[2] == 0x02);
        CHECK(bytes[kHeader] == 0xFF);
        // 256 palette entries of three bytes take 768. Each row of two indexes is padded to four
        // bytes.
        CHECK(fixture.Pixels(768, 8) == std::vector<std::uint8_t>({0x21, 0x22, 0, 0, 0x31, 0x32, 0, 0}));
    }

    // A 16-bit source becomes a 24-bit image.
    fixture.Clear();
    {
        EngineBitmap source(BMF_16BPP, 2, 1);
        source.Row(0)[0] = 0xFF;  // 0x7FFF: white in 5-5-5
        source.Row(0)[1] = 0x7F;
        XLATEOBJ xlate{};
        xlate.iSrcType = PAL_BITFIELDS;
        xlate.iDstType = PAL_BGR;
        // Without a source point the part starts at the bitmap's origin.
        REQUIRE(TransferBitmap(fixture.device, &xlate, source.get(), nullptr, RECTL{0, 0, 2, 1}));
        const std::vector<std::uint8_t> bytes = fixture.Records();
        CHECK(bytes[2] == 0x24);
        // The white pixel becomes three bytes of 0xFF, the second pixel stays black, and two bytes
        // pad the row from 6 to 8.
        CHECK(fixture.Pixels(0, 8) == std::vector<std::uint8_t>({0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0}));
    }
    // Both sources are gone by now, so any surplus would be a temporary bitmap left behind by the
    // conversion.
    CHECK(engine::CountLiveObjects().surfaces == fixture.surfacesBefore);
}

TEST_CASE("a copy from 32 bits masks with the target when any alpha byte is not opaque") {
    for (const std::uint8_t alpha : {std::uint8_t{0xFF}, std::uint8_t{0x00}}) {
        CAPTURE(int(alpha));
        EngineFixture fixture;
        EngineBitmap source(BMF_32BPP, 3, 2);
        for (LONG y = 0; y < 2; ++y) {
            // Twelve bytes are the three pixels of a row, alpha included.
            std::fill_n(source.Row(y), 12, 0xFF);
        }
        // The alpha of the very last pixel. A scan that stopped after the first row or the first
        // pixel would miss it.
        source.Row(1)[2 * 4 + 3] = alpha;
        RECTL target{0, 0, 3, 2};
        POINTL from{0, 0};
        REQUIRE(DrvCopyBits(&fixture.surface, source.get(), nullptr, nullptr, &target, &from));
        CHECK(fixture.Opcodes() == std::vector<int>{0x31, 0x20});
        // 0xCC copies the source, while 0x88 combines it with the target by AND.
        CHECK(fixture.Records()[1] == (alpha == 0xFF ? 0xCC : 0x88));
        CHECK(fixture.Records()[4 + 2] == 0x24);
    }
}

TEST_CASE("a copy from the device surface clears its target to white") {
    EngineFixture fixture;
    EngineBitmap target(BMF_24BPP, 4, 2);
    RECTL rectangle{1, 0, 3, 2};
    POINTL from{0, 0};
    REQUIRE(DrvCopyBits(target.get(), &fixture.surface, nullptr, nullptr, &rectangle, &from));
    // A row is 12 bytes. The rectangle covers columns 1 and 2, bytes 3 to 8, and its right and
    // bottom edges are exclusive. Row 1 also shows that the fill goes past the first row.
    CHECK(std::vector<std::uint8_t>(target.Row(1), target.Row(1) + 12) ==
          std::vector<std::uint8_t>({0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0}));
    // The target is a bitmap in memory, so the device's list gets nothing.
    CHECK(fixture.Records().empty());
}

TEST_CASE("a masked copy whitens through the mask, then lays the source on white") {
    EngineFixture fixture;
    EngineBitmap source(BMF_1BPP, 8, 1);
    source.Row(0)[0] = 0x0F;  // index 0 (blue) on the left, 1 (red) on the right
    EngineBitmap mask(BMF_1BPP, 8, 1);
    mask.Row(0)[0] = 0x3C;                            // the middle four pixels
    std::vector<ULONG> table = {0x0000FF, 0xFF0000};  // blue, red in the engine's form
    XLATEOBJ xlate = TableTranslation(table);
    RECTL target{20, 30, 28, 31};
    POINTL from{0, 0};
    POINTL maskFrom{0, 0};
    // 0xAACC copies the source where the mask is set and leaves the target alone where it is
    // clear.
    REQUIRE(DrvBitBlt(&fixture.surface, source.get(), mask.get(), nullptr, &xlate, &target, &from, &maskFrom,
                      nullptr, nullptr, 0xAACC));
    // Fill kind, operation and colours come first, then two pairs of operation and image: the
    // mask, then the source.
    CHECK(fixture.Opcodes() == std::vector<int>{0x32, 0x31, 0x30, 0x31, 0x20, 0x31, 0x20});
    const std::vector<std::uint8_t> bytes = fixture.Records();
    CHECK(bytes[1] == 1);  // transparent: the background operation leaves the target alone
    const std::size_t maskImage = ImageAt(fixture, 0);
    // 0xEE is OR. A target value t becomes white where the mask is 1 and stays t where it is 0.
    CHECK(bytes[maskImage - 4 + 1] == 0xEE);
    CHECK(bytes[maskImage + 2] == 0x20);
    CHECK(bytes[maskImage + kHeader] == 0x3C);
    const std::size_t sourceImage = ImageAt(fixture, 1);
    // 0x88 is AND. On the whitened pixels it yields the source, and outside the mask the source is
    // white, so t stays t.
    CHECK(bytes[sourceImage - 4 + 1] == 0x88);
    CHECK(bytes[sourceImage + 2] == 0xA4);
    // Outside the mask the source is white, not its last palette colour.
    const std::uint8_t* pixels = bytes.data() + sourceImage + kHeader;
    const std::vector<std::uint8_t> white = {0xFF, 0xFF, 0xFF};
    const std::vector<std::uint8_t> red = {0x00, 0x00, 0xFF};  // blue, green, red
    const std::vector<std::uint8_t> blue = {0xFF, 0x00, 0x00};
    const auto pixel = [&](int x) { return std::vector<std::uint8_t>(pixels + 3 * x, pixels + 3 * x + 3); };
    // Mask 0x3C sets pixels 2 to 5. Source 0x0F makes pixels 0 to 3 blue and 4 to 7 red, so 2 is
    // the first blue pixel to survive and 5 the last red one.
    CHECK(pixel(0) == white);
    CHECK(pixel(2) == blue);
    CHECK(pixel(5) == red);
    CHECK(pixel(7) == white);
    // The two extra surfaces are the source and the mask, which the test still holds.
    CHECK(engine::CountLiveObjects().surfaces == fixture.surfacesBefore + 2);
}

TEST_CASE("a stretch to a mirrored target is placed at the normalised rectangle as a mirrored copy, freed") {
    EngineFixture fixture;
    EngineBitmap source(BMF_24BPP, 2, 1);
    const std::uint8_t pixels[6] = {1, 2, 3, 4, 5, 6};
    std::copy(std::begin(pixels), std::end(pixels), source.Row(0));
    // Left is greater than right, which asks for a horizontal flip. The normalised rectangle runs
    // from 10 to 12.
    RECTL mirrored{12, 0, 10, 1};
    RECTL whole{0, 0, 2, 1};
    REQUIRE(DrvStretchBlt(&fixture.surface, source.get(), nullptr, nullptr, nullptr, nullptr, nullptr,
                          &mirrored, &whole, nullptr, COLORONCOLOR));
    const std::vector<std::uint8_t> bytes = fixture.Records();
    const std::size_t image = 4;
    CHECK(bytes[image + 2] == 0x24);
    CHECK(bytes[image + 40] == 10);  // destination left
    CHECK(bytes[image + 48] == 2);   // destination width
    // The two pixels change places, but the three bytes within each keep their order.
    CHECK(fixture.Pixels(image, 6) == std::vector<std::uint8_t>{4, 5, 6, 1, 2, 3});
    CHECK(engine::CountLiveObjects().surfaces == fixture.surfacesBefore + 1);
}

TEST_CASE("a stretch from a part wholly outside its bitmap draws nothing") {
    EngineFixture fixture;
    EngineBitmap source(BMF_24BPP, 2, 1);
    RECTL target{10, 0, 13, 1};
    // The parts lie to the right of the bitmap, to the right with mirrored edges, to the left, and
    // below its single row.
    for (RECTL outside : {RECTL{5, 0, 8, 1}, RECTL{8, 0, 5, 1}, RECTL{-6, 0, -3, 1}, RECTL{0, 3, 2, 4}}) {
        CAPTURE(outside.left);
        CAPTURE(outside.top);
        ResetDisplayList(fixture.device.output);
        REQUIRE(DrvStretchBlt(&fixture.surface, source.get(), nullptr, nullptr, nullptr, nullptr, nullptr,
                              &target, &outside, nullptr, COLORONCOLOR));
        // The call succeeds. State records may be in the list, but no image is.
        CHECK(ImageAt(fixture, 0) == fixture.Records().size());
    }
}

TEST_CASE("a copy of part of a 1-, 4- or 32-bit source starts at the source point") {
    struct Case {
        ULONG format;
        LONG width;
        std::vector<std::uint8_t> row;
        POINTL from;
        LONG targetWidth;
        std::size_t paletteBytes;  // three for each entry
        std::vector<std::uint8_t> pixels;
    };
    // Each start falls on a byte boundary, so the expected byte can be read off the row: pixel 8
    // at one bit is byte 1, and so is pixel 2 at four bits. At 32 bits, pixel 1 starts at byte 4
    // and loses its alpha byte.
    const Case cases[] = {
        {BMF_1BPP, 16, {0x00, 0xA5}, {8, 0}, 8, 6, {0xA5}},
        {BMF_4BPP, 4, {0x12, 0x34}, {2, 0}, 2, 48, {0x34}},
        {BMF_32BPP, 2, {1, 2, 3, 0xFF, 4, 5, 6, 0xFF}, {1, 0}, 1, 0, {4, 5, 6}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.format);
        EngineFixture fixture;
        EngineBitmap source(c.format, c.width, 2);
        std::copy(c.row.begin(), c.row.end(), source.Row(0));
        std::vector<ULONG> table(16, 0);
        XLATEOBJ xlate = TableTranslation(table);
        // A 32-bit source has no colour table, so it goes without a translation.
        REQUIRE(TransferBitmap(fixture.device, c.format == BMF_32BPP ? nullptr : &xlate, source.get(),
                               &c.from, RECTL{0, 0, c.targetWidth, 1}));
        const std::vector<std::uint8_t> bytes = fixture.Records();
        const std::size_t image = ImageAt(fixture, 0);
        // Stops here if no image was written, because the offsets below would lie past the end of
        // the list.
        REQUIRE(image < bytes.size());
        // The palette sits between header and pixels: 2 entries take 6 bytes, 16 take 48.
        const std::size_t row = image + kHeader + c.paletteBytes;
        const std::vector<std::uint8_t> pixels(bytes.begin() + row, bytes.begin() + row + c.pixels.size());
        CHECK(pixels == c.pixels);
    }
}
