// Brushes realised from hostile patterns as the engine hands them to the driver: pattern surfaces
// of every format, of odd sizes, top-down and bottom-up, whose bits end at a no-access page above
// or start at one below; translation tables shorter than the depth needs; hatch styles in and out
// of range; null and foreign brushes and targets. Each realised brush fills a path, and the page's
// stream frames soundly. The colour-transform entries meet unknown handles and profiles.
#include <doctest/doctest.h>

#include <climits>

#include "engine_objects.h"
#include "engine_surfaces.h"
#include "path_objects.h"
#include "sweep_fixture.h"

namespace kelm::test {
namespace {

constexpr int kRounds = 600;
constexpr LONG kLargestPattern = 24;
constexpr std::size_t kLargestBits = 4 * kLargestPattern * kLargestPattern;
constexpr std::size_t kLargestTable = 256;
constexpr ULONG kFormats[] = {BMF_1BPP, BMF_4BPP, BMF_8BPP, BMF_16BPP, BMF_24BPP, BMF_32BPP};
constexpr ULONG kPatternColour = 0xFFFFFFFF;
constexpr ULONG kHatches[] = {HS_HORIZONTAL, HS_DIAGCROSS,   HS_DDI_MAX - 1,
                              HS_DDI_MAX,    HS_DDI_MAX + 1, ULONG_MAX};
constexpr LONG kFix = 16;  // one pixel in 28.4

struct BrushEntries {
    explicit BrushEntries(const engine::RenderingLibrary& library)
        : realize(library.Entry<std::remove_pointer_t<PFN_DrvRealizeBrush>>(INDEX_DrvRealizeBrush)),
          dither(library.Entry<std::remove_pointer_t<PFN_DrvDitherColor>>(INDEX_DrvDitherColor)),
          createTransform(library.Entry<std::remove_pointer_t<PFN_DrvIcmCreateColorTransform>>(
              INDEX_DrvIcmCreateColorTransform)),
          deleteTransform(library.Entry<std::remove_pointer_t<PFN_DrvIcmDeleteColorTransform>>(
              INDEX_DrvIcmDeleteColorTransform)),
          fill(library.Entry<std::remove_pointer_t<PFN_DrvFillPath>>(INDEX_DrvFillPath)) {}

    PFN_DrvRealizeBrush realize;
    PFN_DrvDitherColor dither;
    PFN_DrvIcmCreateColorTransform createTransform;
    PFN_DrvIcmDeleteColorTransform deleteTransform;
    PFN_DrvFillPath fill;

    bool ready() const {
        return realize != nullptr && dither != nullptr && createTransform != nullptr &&
               deleteTransform != nullptr && fill != nullptr;
    }
};

// A pattern surface on bits of the test's, against the lower or the upper fence of `room`.
class FencedPattern {
public:
    FencedPattern(FencedBytes& room, ULONG format, SIZEL size, bool topDown, bool atEnd,
                  std::mt19937& random) {
        const LONG stride = engine::EngineStride(size.cx, format);
        const std::size_t count = static_cast<std::size_t>(stride) * size.cy;
        const std::span<std::uint8_t> bits = atEnd ? room.AtEnd(count) : room.AtStart(count);
        const std::vector<std::uint8_t> noise = RandomBytes(random, bits.size());
        std::ranges::copy(noise, bits.begin());
        handle_ = engine::CreateBitmapSurface(size, stride, format, topDown ? BMF_TOPDOWN : 0, bits.data());
        engine::EngineSurface* surface = engine::FindSurface(handle_);
        object_ = surface != nullptr ? &surface->object : nullptr;
    }
    ~FencedPattern() { engine::DeleteSurface(handle_); }
    FencedPattern(const FencedPattern&) = delete;
    FencedPattern& operator=(const FencedPattern&) = delete;

    SURFOBJ* get() const { return object_; }

private:
    HSURF handle_ = nullptr;
    SURFOBJ* object_ = nullptr;
};

// A translation whose table, of a random length that may fall short of the depth, ends at the fence.
XLATEOBJ MakeTranslation(FencedBytes& room, ULONG format, std::mt19937& random) {
    XLATEOBJ translation{};
    translation.iDstType = PAL_BGR;
    if (engine::BitsPerPixel(format) > 8) {
        translation.iSrcType = static_cast<USHORT>(format == BMF_16BPP ? PAL_BITFIELDS : PAL_BGR);
        return translation;
    }
    const std::size_t entries =
        random() % (std::min<std::size_t>(kLargestTable, 1u << engine::BitsPerPixel(format)) + 1);
    const std::span<std::uint8_t> table = room.AtEnd(entries * sizeof(ULONG));
    const std::vector<std::uint8_t> values = RandomBytes(random, table.size());
    std::ranges::copy(values, table.begin());
    translation.iSrcType = PAL_INDEXED;
    translation.flXlate = XO_TABLE;
    translation.cEntries = static_cast<ULONG>(entries);
    translation.pulXlate = reinterpret_cast<ULONG*>(table.data());
    return translation;
}

struct Rooms {
    FencedBytes bits{kLargestBits};
    FencedBytes table{kLargestTable * sizeof(ULONG)};
};

// A pattern or hatch brush realised through the engine as a fill asks for it; the fill's result.
BOOL FillWithPattern(const BrushEntries& entries, engine::EngineDevice& device, Rooms& rooms, int round,
                     std::mt19937& random) {
    const ULONG format = kFormats[random() % std::size(kFormats)];
    const SIZEL size{1 + static_cast<LONG>(random() % kLargestPattern),
                     1 + static_cast<LONG>(random() % kLargestPattern)};
    const bool topDown = random() % 2 == 0;
    CAPTURE(format);
    CAPTURE(size.cx);
    CAPTURE(size.cy);
    CAPTURE(topDown);
    FencedPattern pattern(rooms.bits, format, size, topDown, round % 2 == 0, random);
    REQUIRE(pattern.get() != nullptr);
    XLATEOBJ translation = MakeTranslation(rooms.table, format, random);
    engine::EngineBrush brush(kPatternColour);
    brush.pattern = pattern.get();
    brush.translation = random() % 8 == 0 ? nullptr : &translation;
    brush.hatch = random() % 2 == 0 ? HS_DDI_MAX : kHatches[random() % std::size(kHatches)];
    brush.target = device.surface();
    CAPTURE(brush.hatch);
    engine::EnginePath path;
    const LONG x = static_cast<LONG>(random() % 400);
    const LONG y = static_cast<LONG>(random() % 400);
    path.MoveTo({x * kFix, y * kFix});
    path.LineTo({(x + 60) * kFix, y * kFix});
    path.LineTo({(x + 60) * kFix, (y + 40) * kFix});
    path.Close();
    POINTL origin{static_cast<LONG>(random() % 64) - 32, static_cast<LONG>(random() % 64) - 32};
    return entries.fill(device.surface(), path.get(), nullptr, brush.get(), &origin,
                        R2_COPYPEN | (R2_COPYPEN << 8), FP_ALTERNATEMODE);
}

}  // namespace

TEST_CASE("Hostile patterns read nothing outside them and their brushes leave a sound page") {
    SweptPrinter swept(L"rendering brushes");
    REQUIRE(swept.ready());
    const BrushEntries entries(swept.library);
    REQUIRE(entries.ready());
    Rooms rooms;
    std::mt19937 random(kRenderingSweepSeed);
    const int filled =
        SweepOneVectorPage(swept, L"Brushes", kRounds, [&](engine::EngineDevice& device, int round) {
            const BOOL result = FillWithPattern(entries, device, rooms, round, random);
            CHECK((result == TRUE || result == FALSE || result == static_cast<BOOL>(DDI_ERROR)));
            return result == TRUE;
        });
    CHECK(filled > kRounds / 2);
    CHECK(engine::CountLiveObjects().surfaces == 0);
}

TEST_CASE("Brush and colour-transform entries refuse null, foreign and unknown objects") {
    SweptPrinter swept(L"rendering foreign brushes");
    REQUIRE(swept.ready());
    const BrushEntries entries(swept.library);
    REQUIRE(entries.ready());
    engine::EngineDevice device(swept.library, swept.printer.handle());
    REQUIRE(device.ready());
    Rooms rooms;
    std::mt19937 random(kRenderingSweepSeed);
    FencedPattern pattern(rooms.bits, BMF_8BPP, {8, 8}, true, true, random);
    engine::EngineBrush brush(kPatternColour);
    SURFOBJ foreign{};
    CHECK(entries.realize(nullptr, device.surface(), pattern.get(), nullptr, nullptr, HS_DDI_MAX) == FALSE);
    CHECK(entries.realize(brush.get(), nullptr, pattern.get(), nullptr, nullptr, HS_DDI_MAX) == FALSE);
    CHECK(entries.realize(brush.get(), &foreign, pattern.get(), nullptr, nullptr, HS_DDI_MAX) == FALSE);
    CHECK(entries.realize(brush.get(), device.surface(), nullptr, nullptr, nullptr, HS_DDI_MAX) == FALSE);
    ULONG dither[64] = {};
    CHECK(entries.dither(nullptr, 0, RGB(10, 20, 30), dither) == DCR_HALFTONE);
    CHECK(entries.dither(device.driverDevice(), 0, RGB(10, 20, 30), dither) == DCR_HALFTONE);
    LOGCOLORSPACEW space{};
    std::vector<std::uint8_t> profile = RandomBytes(random, 128);
    CHECK(entries.createTransform(nullptr, &space, nullptr, 0, profile.data(), 128, nullptr, 0, 0) ==
          nullptr);
    CHECK(entries.createTransform(device.driverDevice(), &space, nullptr, 0, profile.data(), 128, nullptr, 0,
                                  0) == nullptr);
    CHECK(entries.createTransform(device.driverDevice(), nullptr, nullptr, 0, nullptr, 0, nullptr, 0, 0) ==
          nullptr);
    for (HANDLE handle : {HANDLE{nullptr}, reinterpret_cast<HANDLE>(1), reinterpret_cast<HANDLE>(-1)}) {
        CHECK(entries.deleteTransform(device.driverDevice(), handle) == FALSE);
        CHECK(entries.deleteTransform(nullptr, handle) == FALSE);
    }
}

}  // namespace kelm::test
