// The colour transforms that the engine has the driver make for a device. Each transform keeps
// the destination profile it was made from; both live until the transform's handle is deleted,
// they pass to the device record that replaces this one, or the record goes.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kelm::rendering {

class ColourTransforms {
public:
    ColourTransforms() = default;
    ~ColourTransforms();
    ColourTransforms(const ColourTransforms&) = delete;
    ColourTransforms& operator=(const ColourTransforms&) = delete;

    // A transform from the logical colour space into the destination profile, whose bytes are
    // opened from memory; null, with nothing kept, when either cannot be made.
    HANDLE Create(LOGCOLORSPACEW* space, std::span<const std::uint8_t> destinationProfile);
    // Deletes the transform of the handle and closes its profile; false for a handle not made here.
    bool Delete(HANDLE transform);
    // Takes every transform of `other`, which is left with none.
    void TakeOver(ColourTransforms& other);

    std::size_t size() const { return pairs_.size(); }

private:
    struct Pair {
        HANDLE profile = nullptr;
        HANDLE transform = nullptr;
    };
    static void Release(const Pair& pair);

    std::vector<Pair> pairs_;
};

}  // namespace kelm::rendering
