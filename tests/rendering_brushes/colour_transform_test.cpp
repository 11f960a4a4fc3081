// Colour transforms by handle: each one made keeps its profile until its own handle is deleted,
// a device reset hands them to the new record, and a record that goes releases what is left.
#include <doctest/doctest.h>

#include <windows.h>
// The colour-management declarations need the Windows types first.
#include <icm.h>

#include <cstdint>
#include <vector>

#include "device/device_record.h"
#include "last_error.h"

using namespace kelm::rendering;
using namespace kelm::test;

namespace {

// A small RGB display profile: sRGB's primaries adapted to D50 and a gamma of 2.2 on each channel.
class DisplayProfile {
public:
    DisplayProfile() {
        constexpr std::uint32_t kVersion2 = 0x02100000;
        constexpr std::uint32_t kTagCount = 7;
        constexpr std::uint32_t kTagsEnd = 128 + 4 + kTagCount * 12;
        bytes_.resize(128);
        Put(8, kVersion2);
        PutTag(12, "mntr");
        PutTag(16, "RGB ");
        PutTag(20, "XYZ ");
        PutTag(36, "acsp");
        PutXyzAt(68, 0.9642, 1.0, 0.8249);
        Append32(kTagCount);
        const std::uint32_t curve = kTagsEnd + 4 * 20;
        const struct {
            const char* tag;
            std::uint32_t offset;
            std::uint32_t size;
        } tags[] = {{"wtpt", kTagsEnd, 20},      {"rXYZ", kTagsEnd + 20, 20}, {"gXYZ", kTagsEnd + 40, 20},
                    {"bXYZ", kTagsEnd + 60, 20}, {"rTRC", curve, 14},         {"gTRC", curve, 14},
                    {"bTRC", curve, 14}};
        for (const auto& tag : tags) {
            AppendTag(tag.tag);
            Append32(tag.offset);
            Append32(tag.size);
        }
        AppendXyz(0.9642, 1.0, 0.8249);
        AppendXyz(0.4361, 0.2225, 0.0139);
        AppendXyz(0.3851, 0.7169, 0.0971);
        AppendXyz(0.1431, 0.0606, 0.7141);
        AppendTag("curv");
        Append32(0);
        Append32(1);
        constexpr std::uint8_t kGamma22[] = {0x02, 0x33};  // u8.8
        bytes_.insert(bytes_.end(), std::begin(kGamma22), std::end(kGamma22));
        bytes_.resize((bytes_.size() + 3) & ~std::size_t{3});
        Put(0, static_cast<std::uint32_t>(bytes_.size()));
    }

    void* data() { return bytes_.data(); }
    ULONG size() const { return static_cast<ULONG>(bytes_.size()); }

private:
    static std::uint32_t Fixed16(double value) { return static_cast<std::uint32_t>(value * 65536 + 0.5); }
    void Put(std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes_[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));  // big-endian
        }
    }
    void PutTag(std::size_t at, const char* tag) {
        for (int i = 0; i < 4; ++i) {
            bytes_[at + i] = static_cast<std::uint8_t>(tag[i]);
        }
    }
    void PutXyzAt(std::size_t at, double x, double y, double z) {
        Put(at, Fixed16(x));
        Put(at + 4, Fixed16(y));
        Put(at + 8, Fixed16(z));
    }
    void Append32(std::uint32_t value) {
        bytes_.resize(bytes_.size() + 4);
        Put(bytes_.size() - 4, value);
    }
    void AppendTag(const char* tag) {
        bytes_.resize(bytes_.size() + 4);
        PutTag(bytes_.size() - 4, tag);
    }
    void AppendXyz(double x, double y, double z) {
        AppendTag("XYZ ");
        Append32(0);
        bytes_.resize(bytes_.size() + 12);
        PutXyzAt(bytes_.size() - 12, x, y, z);
    }

    std::vector<std::uint8_t> bytes_;
};

// The logical colour space's signature and type, as the four-character codes 'PSOC' and 'sRGB'.
constexpr DWORD kColourSpaceSignature = 0x50534F43;
constexpr LCSCSTYPE kStandardRgb = 0x73524742;

LOGCOLORSPACEW SrgbSpace() {
    LOGCOLORSPACEW space{};
    space.lcsSignature = kColourSpaceSignature;
    space.lcsVersion = 0x400;
    space.lcsSize = sizeof space;
    space.lcsCSType = kStandardRgb;
    space.lcsIntent = LCS_GM_IMAGES;
    return space;
}

DHPDEV HandleOf(DeviceRecord& device) { return reinterpret_cast<DHPDEV>(&device); }

HANDLE Create(DeviceRecord& device, DisplayProfile& profile) {
    LOGCOLORSPACEW space = SrgbSpace();
    return DrvIcmCreateColorTransform(HandleOf(device), &space, nullptr, 0, profile.data(), profile.size(),
                                      nullptr, 0, 0);
}

// Whether the transform still converts colours.
bool Converts(HANDLE transform) {
    COLOR in{};
    COLOR out{};
    in.rgb.red = 0xFFFF;
    return TranslateColors(transform, &in, 1, COLOR_RGB, &out, COLOR_RGB) != FALSE;
}

}  // namespace

TEST_CASE("Each colour transform is deleted by its own handle") {
    DeviceRecord device;
    DisplayProfile profile;
    HANDLE first = Create(device, profile);
    HANDLE second = Create(device, profile);
    REQUIRE(first != nullptr);
    REQUIRE(second != nullptr);
    CHECK(first != second);
    CHECK(device.colourTransforms.size() == 2);
    CHECK(Converts(first));

    CHECK(DrvIcmDeleteColorTransform(HandleOf(device), first));
    CHECK(device.colourTransforms.size() == 1);
    CHECK_FALSE(Converts(first));
    CHECK(Converts(second));

    for (HANDLE unknown : {first, HANDLE{nullptr}, reinterpret_cast<HANDLE>(&device)}) {
        PoisonLastError();
        CHECK_FALSE(DrvIcmDeleteColorTransform(HandleOf(device), unknown));
        CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
    }
    CHECK(device.colourTransforms.size() == 1);
    CHECK(DrvIcmDeleteColorTransform(HandleOf(device), second));
    CHECK(device.colourTransforms.size() == 0);
}

TEST_CASE("A destination profile that does not open gives no transform and keeps nothing") {
    DeviceRecord device;
    LOGCOLORSPACEW space = SrgbSpace();
    std::uint8_t garbage[200] = {1, 2, 3};
    CHECK(DrvIcmCreateColorTransform(HandleOf(device), &space, nullptr, 0, garbage, sizeof garbage, nullptr,
                                     0, 0) == nullptr);
    CHECK(DrvIcmCreateColorTransform(HandleOf(device), &space, nullptr, 0, nullptr, 0, nullptr, 0, 0) ==
          nullptr);
    DisplayProfile profile;
    CHECK(DrvIcmCreateColorTransform(HandleOf(device), nullptr, nullptr, 0, profile.data(), profile.size(),
                                     nullptr, 0, 0) == nullptr);
    CHECK(device.colourTransforms.size() == 0);
}

TEST_CASE("The colour-transform entry points check their device record") {
    DeviceRecord device;
    DisplayProfile profile;
    device.trailingSignature = 0;
    PoisonLastError();
    CHECK(Create(device, profile) == nullptr);
    CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
    PoisonLastError();
    CHECK_FALSE(DrvIcmDeleteColorTransform(nullptr, nullptr));
    CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
    device.trailingSignature = kDeviceSignature;
}

TEST_CASE("A reset hands the transforms to the new record, and a record that goes releases its own") {
    DisplayProfile profile;
    HANDLE carried = nullptr;
    HANDLE left = nullptr;
    {
        DeviceRecord oldDevice;
        DeviceRecord newDevice;
        carried = Create(oldDevice, profile);
        REQUIRE(carried != nullptr);
        CHECK(DrvResetPDEV(HandleOf(oldDevice), HandleOf(newDevice)));
        CHECK(oldDevice.colourTransforms.size() == 0);
        CHECK(newDevice.colourTransforms.size() == 1);
        PoisonLastError();
        CHECK_FALSE(DrvIcmDeleteColorTransform(HandleOf(oldDevice), carried));
        CHECK(GetLastError() == ERROR_INVALID_PARAMETER);
        CHECK(Converts(carried));
        left = Create(newDevice, profile);
        REQUIRE(left != nullptr);
        CHECK(DrvIcmDeleteColorTransform(HandleOf(newDevice), carried));
    }
    CHECK_FALSE(Converts(left));
}
