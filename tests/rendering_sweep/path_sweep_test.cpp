// Strokes and fills of hostile paths, handed straight to the driver's path entry points as a broken
// engine might: paths of no points, bare moves, curve batches that are not whole curves, batches
// without points and enumerations that end early, coordinates at the 32-bit ends; pens of huge,
// negative and NaN widths whose style arrays of odd lengths end at a no-access page; clips of every
// complexity, a complex one without a path among them; null and foreign objects. Each call fails
// or writes records that the page's stream frames soundly.
#include <doctest/doctest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "engine_objects.h"
#include "engine_surfaces.h"
#include "path_objects.h"
#include "service_functions.h"
#include "service_override.h"
#include "sweep_fixture.h"

namespace kelm::test {
namespace {

namespace services = engine::services;

constexpr int kRounds = 800;
constexpr std::size_t kLargestBatches = 6;
constexpr std::size_t kLargestBatch = 10;
constexpr std::size_t kLargestStyle = 9;
constexpr BOOL kDdiError = static_cast<BOOL>(DDI_ERROR);
constexpr ULONG kPatternColour = 0xFFFFFFFF;
constexpr LONG kHuge[] = {LONG_MIN, LONG_MIN + 1, -0x10000, 0x10000, LONG_MAX - 1, LONG_MAX};
constexpr FLONG kBatchFlags[] = {PD_BEGINSUBPATH, PD_ENDSUBPATH, PD_BEZIERS, PD_CLOSEFIGURE};
constexpr float kOddWidths[] = {0.0f,
                                -1.0f,
                                -1e9f,
                                0.5f,
                                3.0f,
                                1e9f,
                                3e38f,
                                std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity()};
constexpr ULONG kComplexities[] = {DC_TRIVIAL, DC_RECT, DC_COMPLEX, 7};

// A path as a broken engine enumerates it: batches of points that each end at a no-access page,
// `stopAfter` batches and no more, FALSE from the first PATHOBJ_bEnum when it is 0.
struct HostilePath {
    struct Batch {
        FLONG flags = 0;
        POINTFIX* points = nullptr;
        ULONG count = 0;
    };
    PATHOBJ object{};
    std::vector<Batch> batches;
    std::size_t stopAfter = 0;
    std::size_t cursor = 0;
    RECTFX bounds{};
    bool noClipPath = false;  // CLIPOBJ_ppoGetPath answers null

    inline static HostilePath* current = nullptr;

    static VOID APIENTRY EnumStart(PATHOBJ* path) {
        if (current != nullptr && path == &current->object)
            current->cursor = 0;
        else
            services::PATHOBJ_vEnumStart(path);
    }
    static BOOL APIENTRY Enumerate(PATHOBJ* path, PATHDATA* data) {
        if (current == nullptr || path != &current->object)
            return services::PATHOBJ_bEnum(path, data);
        HostilePath& self = *current;
        if (self.cursor >= self.stopAfter || self.cursor >= self.batches.size())
            return FALSE;
        const Batch& batch = self.batches[self.cursor++];
        data->flags = batch.flags;
        data->count = batch.count;
        data->pptfx = batch.points;
        return self.cursor < self.stopAfter && self.cursor < self.batches.size() ? TRUE : FALSE;
    }
    static VOID APIENTRY Bounds(PATHOBJ* path, PRECTFX bounds) {
        if (current != nullptr && path == &current->object)
            *bounds = current->bounds;
        else
            services::PATHOBJ_vGetBounds(path, bounds);
    }
    // A complex clip's path: none when asked, else this path itself.
    static PATHOBJ* APIENTRY ClipPath(CLIPOBJ* clip) {
        if (current == nullptr)
            return services::CLIPOBJ_ppoGetPath(clip);
        return current->noClipPath ? nullptr : &current->object;
    }
};

// The engine's path services answered from the hostile path for the library's calls.
struct HostileServices {
    explicit HostileServices(HMODULE module)
        : start(module, &services::PATHOBJ_vEnumStart, &HostilePath::EnumStart),
          enumerate(module, &services::PATHOBJ_bEnum, &HostilePath::Enumerate),
          bounds(module, &services::PATHOBJ_vGetBounds, &HostilePath::Bounds),
          clipPath(module, &services::CLIPOBJ_ppoGetPath, &HostilePath::ClipPath) {}
    bool active() const {
        return start.active() && enumerate.active() && bounds.active() && clipPath.active();
    }

    engine::ServiceOverride start;
    engine::ServiceOverride enumerate;
    engine::ServiceOverride bounds;
    engine::ServiceOverride clipPath;
};

struct Rooms {
    std::vector<std::unique_ptr<FencedBytes>> batches;
    FencedBytes style{kLargestStyle * sizeof(FLOAT_LONG)};
    Rooms() {
        for (std::size_t i = 0; i < kLargestBatches; ++i)
            batches.push_back(std::make_unique<FencedBytes>(kLargestBatch * sizeof(POINTFIX)));
    }
};

FIX Coordinate(std::mt19937& random) {
    if (random() % 4 == 0)
        return kHuge[random() % std::size(kHuge)];
    return static_cast<FIX>(random() % (2000 << 4)) - (200 << 4);
}

// The bounds of the points the enumeration gives, as the engine keeps them.
RECTFX BoundsOf(const HostilePath& path) {
    RECTFX bounds{LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
    bool any = false;
    for (std::size_t i = 0; i < path.stopAfter && i < path.batches.size(); ++i) {
        const HostilePath::Batch& batch = path.batches[i];
        for (ULONG p = 0; batch.points != nullptr && p < batch.count; ++p) {
            bounds.xLeft = std::min(bounds.xLeft, batch.points[p].x);
            bounds.yTop = std::min(bounds.yTop, batch.points[p].y);
            bounds.xRight = std::max(bounds.xRight, batch.points[p].x);
            bounds.yBottom = std::max(bounds.yBottom, batch.points[p].y);
            any = true;
        }
    }
    return any ? bounds : RECTFX{};
}

void MakePath(HostilePath& path, Rooms& rooms, std::mt19937& random) {
    path.batches.clear();
    const std::size_t count = random() % (kLargestBatches + 1);
    for (std::size_t i = 0; i < count; ++i) {
        HostilePath::Batch batch;
        for (FLONG flag : kBatchFlags)
            batch.flags |= random() % 3 == 0 ? flag : 0;
        batch.count = static_cast<ULONG>(random() % (kLargestBatch + 1));
        const std::span<std::uint8_t> bytes = rooms.batches[i]->AtEnd(batch.count * sizeof(POINTFIX));
        batch.points = random() % 16 == 0 ? nullptr : reinterpret_cast<POINTFIX*>(bytes.data());
        for (ULONG p = 0; batch.points != nullptr && p < batch.count; ++p)
            batch.points[p] = {Coordinate(random), Coordinate(random)};
        path.batches.push_back(batch);
    }
    path.stopAfter = random() % 4 == 0 ? random() % (count + 1) : count;
    const ULONG curveCounts[] = {
        0, 1, static_cast<ULONG>(count), static_cast<ULONG>(random() % 64), 100000, ULONG_MAX};
    path.object.cCurves = curveCounts[random() % std::size(curveCounts)];
    path.object.fl = random() % 2 == 0 ? PO_BEZIERS : 0;
    path.bounds = BoundsOf(path);
    path.noClipPath = random() % 2 == 0;
}

FLOATL AsFloatl(float value) {
    FLOATL bits{};
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A pen of random kind, width, joins, caps and style; a style array ends at the upper fence.
LINEATTRS MakePen(Rooms& rooms, std::mt19937& random) {
    LINEATTRS pen{};
    pen.fl = (random() % 2 == 0 ? LA_GEOMETRIC : 0) | (random() % 3 == 0 ? LA_STYLED : 0) |
             (random() % 5 == 0 ? LA_ALTERNATE : 0) | (random() % 5 == 0 ? LA_STARTGAP : 0);
    pen.iJoin = static_cast<ULONG>(random() % 4);
    pen.iEndCap = static_cast<ULONG>(random() % 4);
    if ((pen.fl & LA_GEOMETRIC) != 0)
        pen.elWidth.e = AsFloatl(kOddWidths[random() % std::size(kOddWidths)]);
    else
        pen.elWidth.l = random() % 3 == 0 ? kHuge[random() % std::size(kHuge)] : 1;
    pen.eMiterLimit = AsFloatl(kOddWidths[random() % std::size(kOddWidths)]);
    pen.cstyle = static_cast<ULONG>(random() % (kLargestStyle + 1));
    const std::span<std::uint8_t> bytes = rooms.style.AtEnd(pen.cstyle * sizeof(FLOAT_LONG));
    auto* style = reinterpret_cast<FLOAT_LONG*>(bytes.data());
    for (ULONG i = 0; i < pen.cstyle; ++i) {
        if ((pen.fl & LA_GEOMETRIC) != 0)
            style[i].e = AsFloatl(kOddWidths[random() % std::size(kOddWidths)] * 8);
        else
            style[i].l =
                random() % 4 == 0 ? kHuge[random() % std::size(kHuge)] : static_cast<LONG>(random() % 40);
    }
    pen.pstyle = pen.cstyle != 0 && random() % 8 != 0 ? style : nullptr;
    pen.elStyleState.l = static_cast<LONG>(random());
    return pen;
}

// A clip the library has not seen: any complexity, bounds anywhere, an id that may repeat.
CLIPOBJ MakeClip(std::mt19937& random) {
    CLIPOBJ clip{};
    clip.iDComplexity = static_cast<BYTE>(kComplexities[random() % std::size(kComplexities)]);
    clip.iUniq = static_cast<ULONG>(random() % 3);
    clip.rclBounds = {static_cast<LONG>(Coordinate(random)), static_cast<LONG>(Coordinate(random)),
                      static_cast<LONG>(Coordinate(random)), static_cast<LONG>(Coordinate(random))};
    return clip;
}

std::unique_ptr<engine::EngineTransform> MakeTransform(std::mt19937& random) {
    if (random() % 3 == 0)
        return nullptr;
    const float scales[] = {0.0f, 1.0f, -3.0f, 1e-9f, 1e9f};
    auto scale = [&] { return scales[random() % std::size(scales)]; };
    return std::make_unique<engine::EngineTransform>(XFORM{scale(), scale(), scale(), scale(), 0, 0});
}

struct PathEntries {
    explicit PathEntries(const engine::RenderingLibrary& library)
        : stroke(library.Entry<std::remove_pointer_t<PFN_DrvStrokePath>>(INDEX_DrvStrokePath)),
          fill(library.Entry<std::remove_pointer_t<PFN_DrvFillPath>>(INDEX_DrvFillPath)),
          strokeAndFill(
              library.Entry<std::remove_pointer_t<PFN_DrvStrokeAndFillPath>>(INDEX_DrvStrokeAndFillPath)) {}

    PFN_DrvStrokePath stroke;
    PFN_DrvFillPath fill;
    PFN_DrvStrokeAndFillPath strokeAndFill;

    bool ready() const { return stroke != nullptr && fill != nullptr && strokeAndFill != nullptr; }
};

// One hostile path call of a random kind; its result.
BOOL DrawPath(const PathEntries& entries, engine::EngineDevice& device, Rooms& rooms, HostilePath& path,
              std::mt19937& random) {
    MakePath(path, rooms, random);
    LINEATTRS pen = MakePen(rooms, random);
    CLIPOBJ clip = MakeClip(random);
    const std::unique_ptr<engine::EngineTransform> transform = MakeTransform(random);
    engine::EngineBrush solid(device.DeviceColour(RGB(0, 0, 0)));
    BRUSHOBJ foreign{};
    foreign.iSolidColor = random() % 2 == 0 ? kPatternColour : 0;
    auto brush = [&]() -> BRUSHOBJ* {
        switch (random() % 4) {
            case 0:
                return nullptr;
            case 1:
                return &foreign;
            default:
                return solid.get();
        }
    };
    CLIPOBJ* clipObject = random() % 5 == 0 ? nullptr : &clip;
    XFORMOBJ* transformObject = transform ? transform->get() : nullptr;
    LINEATTRS* penObject = random() % 10 == 0 ? nullptr : &pen;
    PATHOBJ* pathObject = random() % 20 == 0 ? nullptr : &path.object;
    POINTL origin{0, 0};
    const MIX mix = static_cast<MIX>(1 + random() % 16) | (static_cast<MIX>(1 + random() % 16) << 8);
    const FLONG options = random() % 2 == 0 ? FP_WINDINGMODE : FP_ALTERNATEMODE;
    CAPTURE(path.batches.size());
    CAPTURE(path.stopAfter);
    CAPTURE(pen.fl);
    CAPTURE(pen.cstyle);
    CAPTURE(static_cast<unsigned>(clip.iDComplexity));
    switch (random() % 3) {
        case 0:
            return entries.stroke(device.surface(), pathObject, clipObject, transformObject, brush(), &origin,
                                  penObject, mix);
        case 1:
            return entries.fill(device.surface(), pathObject, clipObject, brush(), &origin, mix, options);
        default:
            return entries.strokeAndFill(device.surface(), pathObject, clipObject, transformObject, brush(),
                                         penObject, brush(), &origin, mix, options);
    }
}

}  // namespace

TEST_CASE("Hostile paths, pens and clips read nothing outside them and leave a sound page") {
    SweptPrinter swept(L"rendering paths");
    REQUIRE(swept.ready());
    const PathEntries entries(swept.library);
    REQUIRE(entries.ready());
    HostileServices hostile(swept.library.module());
    REQUIRE(hostile.active());
    Rooms rooms;
    HostilePath path;
    HostilePath::current = &path;
    std::mt19937 random(kRenderingSweepSeed);
    const int drawn = SweepOneVectorPage(swept, L"Paths", kRounds, [&](engine::EngineDevice& device, int) {
        const BOOL result = DrawPath(entries, device, rooms, path, random);
        CHECK((result == TRUE || result == FALSE || result == kDdiError));
        return result == TRUE;
    });
    HostilePath::current = nullptr;
    CHECK(drawn > kRounds / 16);
    CHECK(engine::CountLiveObjects().surfaces == 0);
}

TEST_CASE("A path call on a surface that is not the driver's fails with DDI_ERROR") {
    SweptPrinter swept(L"rendering foreign path surfaces");
    REQUIRE(swept.ready());
    const PathEntries entries(swept.library);
    REQUIRE(entries.ready());
    engine::EngineDevice device(swept.library, swept.printer.handle());
    REQUIRE(device.ready());
    REQUIRE(device.StartDoc(L"Foreign", 1));
    REQUIRE(device.StartPage());
    engine::EnginePath path;
    path.MoveTo({0, 0});
    path.LineTo({160, 160});
    engine::EngineBrush brush(device.DeviceColour(RGB(0, 0, 0)));
    LINEATTRS pen{};
    pen.elWidth.l = 1;
    SURFOBJ foreign{};
    POINTL origin{0, 0};
    for (SURFOBJ* surface : {static_cast<SURFOBJ*>(nullptr), &foreign}) {
        CHECK(entries.stroke(surface, path.get(), nullptr, nullptr, brush.get(), &origin, &pen, R2_COPYPEN) ==
              kDdiError);
        CHECK(entries.fill(surface, path.get(), nullptr, brush.get(), &origin, R2_COPYPEN,
                           FP_ALTERNATEMODE) == kDdiError);
        CHECK(entries.strokeAndFill(surface, path.get(), nullptr, nullptr, brush.get(), &pen, brush.get(),
                                    &origin, R2_COPYPEN, FP_ALTERNATEMODE) == kDdiError);
    }
    CHECK(entries.stroke(device.surface(), path.get(), nullptr, nullptr, brush.get(), &origin, &pen,
                         R2_COPYPEN) == TRUE);
    REQUIRE(device.SendPage());
    REQUIRE(device.EndDoc());
}

}  // namespace kelm::test
