// DrvIcmCreateColorTransform and DrvIcmDeleteColorTransform, on the system's colour management.
// Only the destination profile is used: the source and target profiles are ignored.
#include "draw/colour_transforms.h"

#include <icm.h>

#include <algorithm>
#include <iterator>

#include "device/device_record.h"
#include "device/entry_guard.h"

namespace kelm::rendering {

// Releases the pairs still held. Those that Delete erased or TakeOver moved to another object have
// left the list, so no handle is released twice.
ColourTransforms::~ColourTransforms() {
    for (const Pair& pair : pairs_) {
        Release(pair);
    }
}

HANDLE ColourTransforms::Create(LOGCOLORSPACEW* space, std::span<const std::uint8_t> destinationProfile) {
    // An empty profile is turned away before anything is opened.
    if (space == nullptr || destinationProfile.empty() || destinationProfile.data() == nullptr) {
        return nullptr;
    }
    // Room first, so that keeping the pair cannot fail once the handles exist.
    pairs_.reserve(pairs_.size() + 1);
    // PROFILE has no const data pointer, hence the cast; the profile is opened with PROFILE_READ
    // only.
    PROFILE memory{PROFILE_MEMBUFFER, const_cast<std::uint8_t*>(destinationProfile.data()),
                   static_cast<DWORD>(destinationProfile.size())};
    HPROFILE profile = OpenColorProfileW(&memory, PROFILE_READ, FILE_SHARE_READ, OPEN_EXISTING);
    if (profile == nullptr) {
        return nullptr;
    }
    HTRANSFORM transform = CreateColorTransformW(space, profile, nullptr, BEST_MODE);
    if (transform == nullptr) {
        // No pair holds the profile yet, so it has to be closed here or its handle would leak.
        CloseColorProfile(profile);
        return nullptr;
    }
    pairs_.push_back({profile, transform});
    return transform;
}

bool ColourTransforms::Delete(HANDLE transform) {
    const auto found = std::find_if(pairs_.begin(), pairs_.end(), [&](const Pair& pair) {
        // A null handle never matches, whatever the list holds.
        return transform != nullptr && pair.transform == transform;
    });
    if (found == pairs_.end()) {
        return false;
    }
    // Release comes before erase, because erase overwrites or destroys the pair that `found`
    // refers to.
    Release(*found);
    pairs_.erase(found);
    return true;
}

void ColourTransforms::TakeOver(ColourTransforms& other) {
    // Taking over from itself would end in clear(), which drops the handles without releasing
    // them.
    if (&other == this) {
        return;
    }
    pairs_.insert(pairs_.end(), other.pairs_.begin(), other.pairs_.end());
    // Pairs are plain handle copies, so `other` must forget them or both destructors would release
    // the same ones.
    other.pairs_.clear();
}

void ColourTransforms::Release(const Pair& pair) {
    // The transform goes first, while the profile it was made from is still open.
    DeleteColorTransform(pair.transform);
    CloseColorProfile(pair.profile);
}

}  // namespace kelm::rendering

using namespace kelm::rendering;

extern "C" HANDLE APIENTRY DrvIcmCreateColorTransform(DHPDEV handle, LPLOGCOLORSPACEW space, PVOID /*source*/,
                                                      ULONG /*sourceSize*/, PVOID destination,
                                                      ULONG destinationSize, PVOID /*target*/,
                                                      ULONG /*targetSize*/, DWORD /*reserved*/) {
    auto* device = reinterpret_cast<DeviceRecord*>(handle);
    if (!IsValidPdev(device)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A null destination gives an empty span whatever size came with it, and Create answers that
    // with null.
    const std::span<const std::uint8_t> profile{static_cast<const std::uint8_t*>(destination),
                                                destination != nullptr ? destinationSize : 0};
    return Guarded(HANDLE{nullptr}, [&] { return device->colourTransforms.Create(space, profile); });
}

// An unknown handle fails with ERROR_INVALID_PARAMETER.
extern "C" BOOL APIENTRY DrvIcmDeleteColorTransform(DHPDEV handle, HANDLE transform) {
    auto* device = reinterpret_cast<DeviceRecord*>(handle);
    // The order matters: the device's transforms are touched only once the handle has passed as a
    // valid device.
    if (!IsValidPdev(device) || !device->colourTransforms.Delete(transform)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
