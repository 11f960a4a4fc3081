// The band bitmap that the engine hands to the rendering library's banding calls, for the tests
// that link the library's internals.
#pragma once

#include <windows.h>

#include <winddi.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "device/device_record.h"

namespace kelm::test {

// A top-down 1-bit bitmap of `stride` bytes a row on the device.
struct BandBitmap {
    std::vector<std::uint8_t> bits;
    SURFOBJ surface{};

    BandBitmap(rendering::DeviceRecord& device, LONG width, LONG stride, LONG height)
        : bits(static_cast<std::size_t>(stride * height)) {
        surface.dhpdev = reinterpret_cast<DHPDEV>(&device);
        surface.iType = STYPE_BITMAP;
        surface.iBitmapFormat = BMF_1BPP;
        surface.fjBitmap = BMF_TOPDOWN;
        surface.sizlBitmap = {width, height};
        surface.pvBits = bits.data();
        surface.pvScan0 = bits.data();
        surface.lDelta = stride;
        surface.cjBits = static_cast<ULONG>(bits.size());
    }

    BandBitmap(const BandBitmap&) = delete;
    BandBitmap& operator=(const BandBitmap&) = delete;

    // Every bit of the band set: nothing was drawn on it.
    bool white() const {
        return std::all_of(bits.begin(), bits.end(), [](std::uint8_t b) { return b == 0xFF; });
    }
};

}  // namespace kelm::test
