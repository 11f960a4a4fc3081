// The drawing surface of each mode, and the bands of a raster page.
#include "device/surfaces.h"

#include <algorithm>
#include <vector>

#include "device_fixture.h"
#include "doctest/doctest.h"
#include "fake_engine.h"
#include "last_error.h"

using namespace kelm::rendering;

namespace kelm::test {
namespace {

// The hooks of the surfaces whose entry points the library has: text and paths have none yet.
constexpr FLONG kBandingHooks = HOOK_BITBLT | HOOK_STRETCHBLT;
constexpr FLONG kVectorHooks = HOOK_BITBLT | HOOK_STRETCHBLT | HOOK_COPYBITS | HOOK_STRETCHBLTROP;

HDEV EngineDevice() { return reinterpret_cast<HDEV>(0x1234); }

DHPDEV HandleOf(DeviceRecord& device) { return reinterpret_cast<DHPDEV>(&device); }

// The band bitmap as the engine hands it to the banding calls.
struct BandBitmap {
    std::vector<std::uint8_t> bits;
    SURFOBJ surface{};

    // A top-down 1-bit bitmap of `stride` bytes a row.
    BandBitmap(DeviceRecord& device, LONG width, LONG stride, LONG height)
        : bits(static_cast<std::size_t>(stride * height)) {
        surface.dhpdev = HandleOf(device);
        surface.iType = STYPE_BITMAP;
        surface.iBitmapFormat = BMF_1BPP;
        surface.fjBitmap = BMF_TOPDOWN;
        surface.sizlBitmap = {width, height};
        surface.pvBits = bits.data();
        surface.pvScan0 = bits.data();
        surface.lDelta = stride;
        surface.cjBits = static_cast<ULONG>(bits.size());
    }
    bool white() const {
        return std::all_of(bits.begin(), bits.end(), [](std::uint8_t b) { return b == 0xFF; });
    }
};

}  // namespace

TEST_CASE("A band holds about 300 KB of 1-bit rows in a multiple of 12 lines") {
    struct Case {
        int width, pageHeight, bandHeight;
    };
    const Case cases[] = {
        {4961, 7016, 504},  // A4 at 600 dpi: rows of 624 bytes
        {4961, 300, 300},   // a page lower than a band
        {32, 100000, 76812},
        {0, 100, 100},
    };
    for (const Case& c : cases) {
        CAPTURE(c.width);
        CHECK(BandHeight(c.width, c.pageHeight) == c.bandHeight);
    }
}

TEST_CASE("Each mode gets its surface with its hooks") {
    struct Case {
        const char* name;
        DeviceMode mode;
        ULONG format;
        LONG stride;  // 0 for the device surface
        LONG height;
        FLONG hooks;
    };
    const Case cases[] = {
        {"raster monochrome", kRasterMonochrome, BMF_1BPP, 596, 516, kBandingHooks},
        {"raster colour", kRasterColour, BMF_24BPP, 14280, 516, kBandingHooks},
        {"vector", kVectorColour, BMF_24BPP, 0, 6816, kVectorHooks},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        FakeEngine engine;
        REQUIRE(engine.active());
        auto device = MakeDevice(c.mode);
        device->engineDevice = EngineDevice();
        const HSURF surface = DrvEnableSurface(HandleOf(*device));
        const EngineCalls& calls = FakeEngine::calls();
        REQUIRE(surface != nullptr);
        CHECK(device->surface == surface);
        CHECK(calls.surfaceFormat == c.format);
        CHECK(calls.surfaceSize.cx == 4760);
        CHECK(calls.surfaceSize.cy == c.height);
        CHECK(calls.associatedDevice == EngineDevice());
        CHECK(calls.hooks == c.hooks);
        if (c.stride != 0) {
            CHECK(calls.bitmapStride == c.stride);
            CHECK(calls.bitmapFlags == BMF_TOPDOWN);
            CHECK(calls.bandingMarked);
        } else {
            CHECK(calls.deviceSurfaceHandle == reinterpret_cast<DHSURF>(device.get()));
            CHECK_FALSE(calls.bandingMarked);
        }
        DrvDisableSurface(HandleOf(*device));
        CHECK(calls.deletedSurfaces == std::vector<HSURF>{surface});
        CHECK(device->surface == nullptr);
    }
}

TEST_CASE("No surface is kept when it cannot be made or associated") {
    FakeEngine engine;
    REQUIRE(engine.active());
    auto device = MakeDevice(kRasterColour);
    device->band.pageHeight = 0;
    CHECK(DrvEnableSurface(HandleOf(*device)) == nullptr);
    CHECK(FakeEngine::calls().surfaceSize.cx == 0);  // nothing was created

    device = MakeDevice(kVectorColour);
    FakeEngine::calls().failAssociate = true;
    CHECK(DrvEnableSurface(HandleOf(*device)) == nullptr);
    CHECK(device->surface == nullptr);
    CHECK(FakeEngine::calls().deletedSurfaces == std::vector<HSURF>{FakeEngine::deviceSurface()});
}

TEST_CASE("The bands of a page run from the top until one reaches the page's bottom") {
    struct Case {
        LONG pageHeight;
        std::vector<LONG> bandTops;
    };
    const Case cases[] = {
        {1008, {0, 504}},  // an exact multiple: no band starts at the page height
        {1000, {0, 504}},  // the last band overhangs the page
        {504, {0}},
        {1009, {0, 504, 1008}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.pageHeight);
        auto device = MakeDevice(kRasterMonochrome);
        device->context = MakeRenderingContext();
        device->band.pageHeight = c.pageHeight;
        BandBitmap band(*device, 4760, 596, 504);
        POINTL origin{7, 7};
        REQUIRE(DrvStartBanding(&band.surface, &origin));
        CHECK(band.white());
        std::vector<LONG> tops;
        while (origin.y >= 0 && tops.size() < 10) {
            CHECK(origin.x == 0);
            tops.push_back(origin.y);
            std::fill(band.bits.begin(), band.bits.end(), 0);
            REQUIRE(DrvNextBand(&band.surface, &origin));
            CHECK(band.white());
        }
        CHECK(tops == c.bandTops);
        CHECK(origin.x == -1);
        CHECK(origin.y == -1);
    }
}

}  // namespace kelm::test
