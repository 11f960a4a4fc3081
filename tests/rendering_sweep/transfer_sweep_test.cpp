// Block transfers with hostile sources, handed straight to the driver's entry points as a careless
// engine or a broken caller might: source points and rectangles partly or wholly outside the
// bitmap, negative and huge sizes, and translation tables with fewer entries than the source's
// depth needs. Source bits and tables lie against a no-access page, above or below, so that a read
// outside them faults. Each call fails or writes a record that the page's stream frames soundly.
#include <doctest/doctest.h>

#include <climits>
#include <cstring>

#include "engine_objects.h"
#include "engine_surfaces.h"
#include "sweep_fixture.h"

namespace kelm::test {
namespace {

constexpr int kRounds = 600;
constexpr LONG kLargestSource = 40;
// The widest format takes 4 bytes a pixel, so the largest source needs 4 * 40 * 40 = 6400 bytes.
// Raising kLargestSource raises this with it.
constexpr std::size_t kLargestBits = 4 * kLargestSource * kLargestSource;
constexpr std::size_t kLargestTable = 256;
constexpr ULONG kFormats[] = {BMF_1BPP, BMF_4BPP, BMF_8BPP, BMF_16BPP, BMF_24BPP, BMF_32BPP};
// Values whose differences leave 32 bits: LONG_MAX - LONG_MIN is 4294967295, which wraps to -1 in
// a LONG. The pair at 0x10000 lies just past what 16 bits hold.
constexpr LONG kHuge[] = {LONG_MIN, LONG_MIN / 2, -0x10000, 0x10000, LONG_MAX / 2, LONG_MAX};
constexpr ULONG kRop4SourceCopy = 0xCCCC;
// The low byte is the operation where the mask is 1, the high byte where it is 0. CC copies the
// source and AA keeps the destination, so the source shows only through the mask's set bits.
constexpr ULONG kRop4MaskedCopy = 0xAACC;
constexpr ULONG kRop4PatternCopy = 0xF0F0;
// The number of arms in Transfer's switch, the default one included. A new kind of transfer needs
// both a case and a higher count, or it is never drawn.
constexpr int kTransfers = 3;
// No colour adjustment: every value at its neutral setting.
// clang-format off
constexpr COLORADJUSTMENT kPlainAdjustment = {
    sizeof(COLORADJUSTMENT), 0, ILLUMINANT_DEVICE_DEFAULT, 10000, 10000, 10000, 0, 10000, 0, 0, 0, 0};
// clang-format on

// A coordinate near the source's extent, past it, or far out.
LONG DrawCoordinate(std::mt19937& random, LONG extent) {
    // A quarter of the draws are huge, a quarter lie within two extents of zero, and half lie
    // inside. Without that large inner share too few transfers would succeed for the sweep's final
    // check.
    switch (random() % 4) {
        case 0:
            return kHuge[random() % std::size(kHuge)];
        case 1:
            // For an extent of 40 this gives -80 to 80. The cast comes before the subtraction,
            // because the remainder is unsigned and would wrap instead of going negative.
            return static_cast<LONG>(random() % (4 * extent + 1)) - 2 * extent;
        default:
            // Both ends are included, so a coordinate can equal the extent, one past the last
            // pixel.
            return static_cast<LONG>(random() % (extent + 1));
    }
}

// The four edges are drawn independently, so left may exceed right and top may exceed bottom. The
// braces fix the order of the draws from left to right, which keeps a seeded run repeatable.
RECTL DrawRectangle(std::mt19937& random, SIZEL extent) {
    return {DrawCoordinate(random, extent.cx), DrawCoordinate(random, extent.cy),
            DrawCoordinate(random, extent.cx), DrawCoordinate(random, extent.cy)};
}

// Each side is 1 to 40 and never 0, so a bitmap has at least one pixel and its fenced span is not
// empty.
SIZEL DrawSize(std::mt19937& random) {
    return {1 + static_cast<LONG>(random() % kLargestSource),
            1 + static_cast<LONG>(random() % kLargestSource)};
}

// An engine bitmap on bits of the test's, against the lower or the upper fence of `room`.
class FencedBitmap {
public:
    // The bitmap borrows its bits from `room`, which must outlive it. Two bitmaps alive at once
    // need separate rooms, or the second would overwrite the first one's bits.
    FencedBitmap(FencedBytes& room, ULONG format, SIZEL size, bool topDown, bool atEnd,
                 std::mt19937& random) {
        const LONG stride = engine::EngineStride(size.cx, format);
        const std::size_t count = static_cast<std::size_t>(stride) * size.cy;
        // At the upper fence a read past the last byte faults, at the lower fence a read before
        // the first one. One placement cannot catch both, so the caller picks the side.
        bits_ = atEnd ? room.AtEnd(count) : room.AtStart(count);
        const std::vector<std::uint8_t> noise = RandomBytes(random, bits_.size());
        std::ranges::copy(noise, bits_.begin());
        handle_ = engine::CreateBitmapSurface(size, stride, format, topDown ? BMF_TOPDOWN : 0, bits_.data());
        engine::EngineSurface* surface = engine::FindSurface(handle_);
        // Stays null when no surface is found for the handle; callers test get() before they draw.
        object_ = surface != nullptr ? &surface->object : nullptr;
    }
    ~FencedBitmap() { engine::DeleteSurface(handle_); }
    // A copy would delete the same surface handle a second time.
    FencedBitmap(const FencedBitmap&) = delete;
    FencedBitmap& operator=(const FencedBitmap&) = delete;

    SURFOBJ* get() const { return object_; }

private:
    std::span<std::uint8_t> bits_;
    HSURF handle_ = nullptr;
    SURFOBJ* object_ = nullptr;
};

// A translation of an indexed source whose table, of a random length that may be shorter than
// the depth needs, ends at the upper fence; none for the other depths.
XLATEOBJ MakeTranslation(FencedBytes& room, ULONG format, ULONG destinationType, std::mt19937& random) {
    XLATEOBJ translation{};
    translation.iDstType = static_cast<USHORT>(destinationType);
    // Deeper sources hold colours rather than indices, so they get a source type and no table.
    if (engine::BitsPerPixel(format) > 8) {
        translation.iSrcType = static_cast<USHORT>(format == BMF_16BPP ? PAL_BITFIELDS : PAL_BGR);
        return translation;
    }
    // The count runs from 0 to the number of indices the depth can hold: 0 to 16 for 4 bits. Only
    // the top value covers every index, so with 10 entries the pixel values 10 to 15 have no
    // entry.
    const std::size_t entries =
        random() % (std::min<std::size_t>(kLargestTable, 1u << engine::BitsPerPixel(format)) + 1);
    // The table ends at the fence, so reading entry cEntries or a later one faults at once. The
    // length is a multiple of four bytes, which keeps the ULONG entries aligned.
    const std::span<std::uint8_t> table = room.AtEnd(entries * sizeof(ULONG));
    const std::vector<std::uint8_t> values = RandomBytes(random, table.size());
    std::ranges::copy(values, table.begin());
    translation.iSrcType = PAL_INDEXED;
    translation.flXlate = XO_TABLE;
    translation.cEntries = static_cast<ULONG>(entries);
    translation.pulXlate = reinterpret_cast<ULONG*>(table.data());
    return translation;
}

// The library's transfer entry points, called directly as GDI calls the hooked ones.
struct Transfers {
    explicit Transfers(const engine::RenderingLibrary& library)
        : copyBits(library.Entry<std::remove_pointer_t<PFN_DrvCopyBits>>(INDEX_DrvCopyBits)),
          bitBlt(library.Entry<std::remove_pointer_t<PFN_DrvBitBlt>>(INDEX_DrvBitBlt)),
          stretchBlt(library.Entry<std::remove_pointer_t<PFN_DrvStretchBlt>>(INDEX_DrvStretchBlt)),
          stretchBltRop(library.Entry<std::remove_pointer_t<PFN_DrvStretchBltROP>>(INDEX_DrvStretchBltROP)) {}

    PFN_DrvCopyBits copyBits;
    PFN_DrvBitBlt bitBlt;
    PFN_DrvStretchBlt stretchBlt;
    PFN_DrvStretchBltROP stretchBltRop;

    // Must hold before Transfer runs, since that calls the pointers without testing them.
    bool ready() const {
        return copyBits != nullptr && bitBlt != nullptr && stretchBlt != nullptr && stretchBltRop != nullptr;
    }
};

// A source, a mask and a table are in use together in one bitBlt, so each has a room of its own.
// The rooms are shared by the rounds, and each new bitmap or table is written over the last.
struct Rooms {
    FencedBytes bits{kLargestBits};
    FencedBytes mask{kLargestBits};
    FencedBytes table{kLargestTable * sizeof(ULONG)};
};

// One hostile transfer of a random kind onto the device's surface; whether it succeeded.
bool Transfer(const Transfers& entries, engine::EngineDevice& device, Rooms& rooms, int round,
              std::mt19937& random) {
    const ULONG format = kFormats[random() % std::size(kFormats)];
    const SIZEL size = DrawSize(random);
    // Even rounds put the source against the upper fence and odd rounds against the lower one.
    const bool atEnd = round % 2 == 0;
    CAPTURE(format);
    CAPTURE(atEnd);
    FencedBitmap source(rooms.bits, format, size, random() % 2 == 0, atEnd, random);
    // Without this a failed surface would reach the driver as a null source, and the round would
    // test something else.
    REQUIRE(source.get() != nullptr);
    XLATEOBJ translation = MakeTranslation(rooms.table, format, PAL_BGR, random);
    SURFOBJ* target = device.surface();
    const SIZEL page = target->sizlBitmap;
    RECTL targetRectangle = DrawRectangle(random, page);
    RECTL pageBounds{0, 0, page.cx, page.cy};
    // The clip is built from the whole page and the same target rectangle that the call receives,
    // so both describe one transfer even when the rectangle is inverted or huge.
    engine::EngineClip clip(pageBounds, targetRectangle);
    POINTL sourcePoint{DrawCoordinate(random, size.cx), DrawCoordinate(random, size.cy)};
    CAPTURE(targetRectangle.left);
    CAPTURE(targetRectangle.top);
    CAPTURE(targetRectangle.right);
    CAPTURE(targetRectangle.bottom);
    CAPTURE(sourcePoint.x);
    CAPTURE(sourcePoint.y);
    switch (random() % kTransfers) {
        case 0:
            return entries.copyBits(target, source.get(), clip.get(), &translation, &targetRectangle,
                                    &sourcePoint);
        case 1: {
            const bool masked = random() % 2 == 0;
            // The mask takes the opposite fence from the source. It is made even when it is not
            // passed, so both variants use up the same number of random draws.
            FencedBitmap mask(rooms.mask, BMF_1BPP, DrawSize(random), random() % 2 == 0, !atEnd, random);
            // The point is drawn over the source's extent while the mask has a size of its own.
            // With a source 40 wide and a mask 5 wide, even an ordinary draw can start outside the
            // mask.
            POINTL maskPoint{DrawCoordinate(random, size.cx), DrawCoordinate(random, size.cy)};
            engine::EngineBrush brush(device.DeviceColour(RGB(0, 0, 0)));
            POINTL brushOrigin{0, 0};
            // The mask and the operation must change together: AACC reads a mask, while CCCC has
            // equal halves and needs none.
            return entries.bitBlt(target, source.get(), masked ? mask.get() : nullptr, clip.get(),
                                  &translation, &targetRectangle, &sourcePoint, &maskPoint, brush.get(),
                                  &brushOrigin, masked ? kRop4MaskedCopy : kRop4SourceCopy);
        }
        default: {
            // Drawn around the source's own size, so it can be inverted, empty or partly outside
            // the bits, independently of the target rectangle.
            RECTL sourceRectangle = DrawRectangle(random, size);
            COLORADJUSTMENT adjustment = kPlainAdjustment;
            POINTL halftoneOrigin{0, 0};
            if (random() % 2 == 0) {
                return entries.stretchBlt(target, source.get(), nullptr, clip.get(), &translation,
                                          &adjustment, &halftoneOrigin, &targetRectangle, &sourceRectangle,
                                          nullptr, COLORONCOLOR);
            }
            engine::EngineBrush brush(device.DeviceColour(RGB(0, 0, 0)));
            return entries.stretchBltRop(target, source.get(), nullptr, clip.get(), &translation, &adjustment,
                                         &halftoneOrigin, &targetRectangle, &sourceRectangle, nullptr,
                                         COLORONCOLOR, brush.get(), kRop4SourceCopy);
        }
    }
}

}  // namespace

TEST_CASE("Block transfers from hostile sources read nothing outside them and leave a sound page") {
    SweptPrinter swept(L"rendering transfers");
    REQUIRE(swept.ready());
    const Transfers entries(swept.library);
    REQUIRE(entries.ready());
    Rooms rooms;
    // The fixed seed repeats the same 600 transfers on each run, so a captured round can be
    // reproduced.
    std::mt19937 random(kRenderingSweepSeed);
    const int succeeded =
        SweepOneVectorPage(swept, L"Transfers", kRounds, [&](engine::EngineDevice& device, int round) {
            return Transfer(entries, device, rooms, round, random);
        });
    // The sweep is worth its name only when many transfers lay inside and were placed.
    CHECK(succeeded > kRounds / 8);
    // Sources and masks are destroyed at the end of their round, so a surface still counted here
    // was left behind by something else.
    CHECK(engine::CountLiveObjects().surfaces == 0);
}

TEST_CASE("A rectangle too wide or too high to measure is refused, not measured") {
    SweptPrinter swept(L"rendering wide rectangles");
    REQUIRE(swept.ready());
    const Transfers entries(swept.library);
    REQUIRE(entries.ready());
    engine::EngineDevice device(swept.library, swept.printer.handle());
    REQUIRE(device.ready());
    REQUIRE(device.StartDoc(L"Wide", 1));
    REQUIRE(device.StartPage());
    Rooms rooms;
    std::mt19937 random(kRenderingSweepSeed);
    FencedBitmap source(rooms.bits, BMF_24BPP, {8, 8}, true, true, random);
    // A 24-bit source gets no table, so a refusal below cannot come from missing entries.
    XLATEOBJ translation = MakeTranslation(rooms.table, BMF_24BPP, PAL_BGR, random);
    engine::EngineBrush brush(device.DeviceColour(RGB(0, 0, 0)));
    const RECTL page{0, 0, device.surface()->sizlBitmap.cx, device.surface()->sizlBitmap.cy};
    const RECTL fits{0, 0, 8, 8};
    // As LONGs the first width wraps to -1, the second height to 1 and the third width to
    // LONG_MAX, so the wrapped result alone can look ordinary. The fourth width is LONG_MIN, which
    // fits but has no positive counterpart. The last rectangle is the control that must succeed,
    // which shows that the other arguments are valid.
    const RECTL cases[] = {{LONG_MIN, 0, LONG_MAX, 8},
                           {0, LONG_MAX, 8, LONG_MIN},
                           {LONG_MAX, 0, -2, 8},
                           {0, 0, LONG_MIN, 8},
                           fits};
    for (RECTL rectangle : cases) {
        CAPTURE(rectangle.left);
        CAPTURE(rectangle.top);
        CAPTURE(rectangle.right);
        CAPTURE(rectangle.bottom);
        // RECTL is four LONGs without padding, so comparing bytes compares the edges. The result
        // is 0 or 1, and the checks below therefore demand exactly TRUE from a successful call.
        const BOOL expected = std::memcmp(&rectangle, &fits, sizeof fits) == 0;
        engine::EngineClip clip(page, rectangle);
        POINTL origin{0, 0};
        RECTL whole = fits;
        COLORADJUSTMENT adjustment = kPlainAdjustment;
        CHECK(entries.copyBits(device.surface(), source.get(), clip.get(), &translation, &rectangle,
                               &origin) == expected);
        CHECK(entries.bitBlt(device.surface(), source.get(), nullptr, clip.get(), &translation, &rectangle,
                             &origin, nullptr, brush.get(), &origin, kRop4SourceCopy) == expected);
        // A pattern fill has no source, so here the target rectangle alone must cause the refusal.
        CHECK(entries.bitBlt(device.surface(), nullptr, nullptr, clip.get(), nullptr, &rectangle, nullptr,
                             nullptr, brush.get(), &origin, kRop4PatternCopy) == expected);
        CHECK(entries.stretchBlt(device.surface(), source.get(), nullptr, clip.get(), &translation,
                                 &adjustment, &origin, &rectangle, &whole, nullptr,
                                 COLORONCOLOR) == expected);
        // The two rectangles change places: the target now fits and the source rectangle is the
        // one that cannot be measured.
        CHECK(entries.stretchBlt(device.surface(), source.get(), nullptr, clip.get(), &translation,
                                 &adjustment, &origin, &whole, &rectangle, nullptr,
                                 COLORONCOLOR) == expected);
        CHECK(entries.stretchBltRop(device.surface(), source.get(), nullptr, clip.get(), &translation,
                                    &adjustment, &origin, &rectangle, &whole, nullptr, COLORONCOLOR,
                                    brush.get(), kRop4SourceCopy) == expected);
    }
    // Refused calls must not spoil the page: it still has to go out together with the transfers of
    // the fitting rectangle.
    REQUIRE(device.SendPage());
    REQUIRE(device.EndDoc());
}

}  // namespace kelm::test
