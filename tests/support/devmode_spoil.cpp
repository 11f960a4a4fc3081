/*
 * Damages a copy of a DEVMODE in one chosen way, then makes its length agree with its size fields.
 * The draws come from the caller's generator, so the same generator state and arguments give the
 * same bytes.
 */
#include "devmode_spoil.h"

#include <algorithm>

#include "devmode_samples.h"
#include "kelm/settings_buffer.h"
#include "settings/devmode/devmode_forms.h"

namespace kelm::test {
namespace {

// Half of the sizes drawn are this small, so that they fall near and between the known forms.
constexpr std::uint32_t kSmallPublicSizes = 300;
constexpr std::uint32_t kSmallPrivateSizes = 1100;
// Half of the settings versions drawn lie this close to the model's.
constexpr std::uint32_t kNearSettingsVersions = 10;

// The first draw chooses between the whole 16-bit range and 0 to small - 1.
std::uint16_t DrawSize(std::mt19937& random, std::uint32_t small) {
    return static_cast<std::uint16_t>(random() % 2 == 0 ? random() : random() % small);
}

std::uint32_t DrawSettingsVersion(std::mt19937& random) {
    if (random() % 2 == 0)
        return static_cast<std::uint32_t>(random());
    // The remainder is 0 to 20, so the result lies from 10 below to 10 above the model's version.
    return Model().settingsVersion + random() % (2 * kNearSettingsVersions + 1) - kNearSettingsVersions;
}

}  // namespace

std::size_t ClaimOf(std::span<const std::uint8_t> bytes) {
    const std::size_t claim = std::size_t{At<std::uint16_t>(bytes, DevmodeHeader::Size)} +
                              At<std::uint16_t>(bytes, DevmodeHeader::DriverExtra);
    return std::max<std::size_t>(claim, DevmodeHeader::FieldsEnd);
}

std::vector<std::uint8_t> Spoil(const std::vector<std::uint8_t>& own, Spoilt spoilt, std::size_t offset,
                                std::mt19937& random) {
    std::vector<std::uint8_t> bytes = own;
    const std::span<std::uint8_t> view(bytes);
    switch (spoilt) {
        case Spoilt::OneByte:
            // The mask is 1 to 255 and never 0, so the byte is sure to change.
            bytes[offset] ^= static_cast<std::uint8_t>(1 + random() % 255);
            break;
        case Spoilt::Sizes:
            Put(view, DevmodeHeader::Size, DrawSize(random, kSmallPublicSizes));
            Put(view, DevmodeHeader::DriverExtra, DrawSize(random, kSmallPrivateSizes));
            break;
        case Spoilt::Versions:
            if (random() % 2 == 0)
                Put(view, DevmodeHeader::SpecVersion, static_cast<std::uint16_t>(random()));
            if (random() % 2 == 0)
                Put(view, DevmodeHeader::DriverVersion, static_cast<std::uint16_t>(random()));
            // Put checks no bounds: `own` must reach past the private version field.
            Put(view, kPublicDevmodeSize + kVersionInPrivate, DrawSettingsVersion(random));
            break;
    }
    const std::size_t had = bytes.size();
    // The claim is read after the damage, so a spoilt size field changes the length as well.
    bytes.resize(ClaimOf(bytes));
    for (std::size_t i = had; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(random());
    return bytes;
}

}  // namespace kelm::test
