// The drawing surface of each mode, and the bands of a raster page.
#include "device/surfaces.h"

#include <algorithm>
#include <vector>

#include "band_bitmap.h"
#include "device_fixture.h"
#include "doctest/doctest.h"
#include "last_error.h"
#include "service_functions.h"
#include "service_override.h"

using namespace kelm::rendering;

namespace kelm::test {
namespace {

// The hooks of the surfaces whose entry points the library has: text has none yet.
constexpr FLONG kBandingHooks = HOOK_BITBLT | HOOK_STRETCHBLT | HOOK_TEXTOUT;
constexpr FLONG kVectorHooks = HOOK_BITBLT | HOOK_STRETCHBLT | HOOK_COPYBITS | HOOK_STRETCHBLTROP |
                               HOOK_STROKEPATH | HOOK_FILLPATH | HOOK_STROKEANDFILLPATH | HOOK_TEXTOUT;

DHPDEV HandleOf(DeviceRecord& device) { return reinterpret_cast<DHPDEV>(&device); }

// What the device asked EngCreateBitmap for, beyond what the bitmap shows.
struct BitmapRequest {
    int count = 0;
    LONG stride = 0;
    FLONG flags = 0;
};
BitmapRequest gBitmapRequest;

HBITMAP APIENTRY RecordBitmapRequest(SIZEL size, LONG stride, ULONG format, FLONG flags, PVOID bits) {
    ++gBitmapRequest.count;
    gBitmapRequest.stride = stride;
    gBitmapRequest.flags = flags;
    return engine::services::EngCreateBitmap(size, stride, format, flags, bits);
}

// The stand-in engine in this program, the bitmap requests recorded, and GDI's handle of a device
// that the engine knows.
struct SurfaceEngine {
    ProgramEngine engine;
    engine::ServiceOverride bitmaps{GetModuleHandleW(nullptr), &engine::services::EngCreateBitmap,
                                    &RecordBitmapRequest};
    HDEV engineDevice = engine::NewDeviceHandle();

    explicit SurfaceEngine(DeviceRecord& device) {
        REQUIRE(bitmaps.active());
        // The request is global, so it is cleared here for the count to start at 0 with each new
        // engine.
        gBitmapRequest = {};
        engine::AttachDevice(engineDevice, HandleOf(device));
        device.engineDevice = engineDevice;
    }
    ~SurfaceEngine() { engine::DetachDevice(engineDevice); }
    SurfaceEngine(const SurfaceEngine&) = delete;
    SurfaceEngine& operator=(const SurfaceEngine&) = delete;
};

}  // namespace

TEST_CASE("A band holds about 300 KB of 1-bit rows in a multiple of 12 lines") {
    struct Case {
        int width, pageHeight, bandHeight;
    };
    // The numbers fit 307200 bytes divided by the row size, then raised to the next multiple of 12
    // even when already on one: 307200 / 624 gives 492, which is 41 x 12, and the band is 504.
    // Rows of 4 bytes give 76800 and so 76812. The page height caps the result, and a width of 0
    // yields the page height instead of a division by zero.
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
    // A 4760-dot row takes 596 bytes at 1 bit, padded to 4 bytes, and 14280 at 24 bits. Both
    // raster modes have bands of 516 lines, so the height follows from the 1-bit row even in
    // colour: 307200 / 596 is 515, raised to 516. The vector surface is not cut into bands.
    const Case cases[] = {
        {"raster monochrome", kRasterMonochrome, BMF_1BPP, 596, 516, kBandingHooks},
        {"raster colour", kRasterColour, BMF_24BPP, 14280, 516, kBandingHooks},
        {"vector", kVectorColour, BMF_24BPP, 0, 6816, kVectorHooks},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        auto device = MakeDevice(c.mode);
        SurfaceEngine engine(*device);
        // Counted after the engine handle was made, so that only what DrvEnableSurface creates has
        // to be gone again at the end.
        const engine::LiveObjects before = engine::CountLiveObjects();
        const HSURF surface = DrvEnableSurface(HandleOf(*device));
        REQUIRE(surface != nullptr);
        CHECK(device->surface == surface);
        const engine::EngineSurface* made = engine::FindSurface(surface);
        REQUIRE(made != nullptr);
        CHECK(made->object.iBitmapFormat == c.format);
        CHECK(made->object.sizlBitmap.cx == 4760);
        CHECK(made->object.sizlBitmap.cy == c.height);
        CHECK(made->object.hdev == engine.engineDevice);
        CHECK(made->hooks == c.hooks);
        if (c.stride != 0) {
            CHECK(made->object.iType == STYPE_BITMAP);
            CHECK(gBitmapRequest.stride == c.stride);
            CHECK(gBitmapRequest.flags == BMF_TOPDOWN);
            CHECK(made->banding);
        } else {
            CHECK(made->object.iType == STYPE_DEVICE);
            CHECK(gBitmapRequest.count == 0);
            // The device surface carries the record's address, the same value as the device
            // handle.
            CHECK(made->object.dhsurf == reinterpret_cast<DHSURF>(device.get()));
            CHECK_FALSE(made->banding);
        }
        DrvDisableSurface(HandleOf(*device));
        CHECK(engine::FindSurface(surface) == nullptr);
        CHECK(engine::CountLiveObjects() == before);
        CHECK(device->surface == nullptr);
    }
}

TEST_CASE("No surface is kept when it cannot be made or associated") {
    auto device = MakeDevice(kRasterColour);
    SurfaceEngine engine(*device);
    const engine::LiveObjects before = engine::CountLiveObjects();
    // A page without height is refused before any bitmap is requested, as the count of 0 shows.
    device->band.pageHeight = 0;
    CHECK(DrvEnableSurface(HandleOf(*device)) == nullptr);
    CHECK(gBitmapRequest.count == 0);  // nothing was asked for
    CHECK(engine::CountLiveObjects() == before);

    // The engine refuses to associate a surface with a device it does not know.
    device = MakeDevice(kVectorColour);
    // SurfaceEngine attached the first record only; this new one was never given an engine handle,
    // so the surface is made but its association fails.
    CHECK(DrvEnableSurface(HandleOf(*device)) == nullptr);
    CHECK(device->surface == nullptr);
    // The surface made before the failed association has to be deleted again, or it would be
    // counted here.
    CHECK(engine::CountLiveObjects() == before);
}

TEST_CASE("The bands of a page run from the top until one reaches the page's bottom") {
    struct Case {
        LONG pageHeight;
        std::vector<LONG> bandTops;
    };
    // A further band starts only while the previous one ends above the page's bottom. At 1008
    // lines the second band ends at 504 + 504, exactly the bottom, so there is no third; at 1009
    // one line is left and a third starts at 1008.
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
        // Starting away from zero shows that DrvStartBanding sets both coordinates itself.
        POINTL origin{7, 7};
        REQUIRE(DrvStartBanding(&band.surface, &origin));
        CHECK(band.white());
        std::vector<LONG> tops;
        // A negative y marks the end of the page. The limit of 10 stops the loop if that mark
        // never comes.
        while (origin.y >= 0 && tops.size() < 10) {
            CHECK(origin.x == 0);
            tops.push_back(origin.y);
            // Zero bits blacken the band, so the white check after DrvNextBand proves that it was
            // cleared again and not merely left white.
            std::fill(band.bits.begin(), band.bits.end(), 0);
            // The call succeeds after the last band too; the end shows only in the origin, set to
            // -1, -1.
            REQUIRE(DrvNextBand(&band.surface, &origin));
            CHECK(band.white());
        }
        CHECK(tops == c.bandTops);
        CHECK(origin.x == -1);
        CHECK(origin.y == -1);
    }
}

}  // namespace kelm::test
