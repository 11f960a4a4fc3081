// Composition state of the preview pictures (owned by the picture code).
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

namespace kelm::ui {

// The six colour-adjustment values, each 0 to 100 with 50 no change.
enum class PreviewAdjust : std::uint8_t { Lightness, Contrast, Saturation, Red, Green, Blue };
inline constexpr std::uint8_t kNoAdjustment = 50;

struct PreviewState {
    bool buffered = false;  // pictures are composed off-screen until EndPreviewBuffer
    bool backgroundDrawn = false;
    SIZE background{};
    HDC bufferDC = nullptr;
    HGDIOBJ replacedBitmap = nullptr;  // what the off-screen DC held before
    HBITMAP pendingBitmap = nullptr;   // drawn and consumed by a picture of key 0
    COLORREF backgroundColour = 0;
    std::array<std::uint8_t, 6> adjust{kNoAdjustment, kNoAdjustment, kNoAdjustment,
                                       kNoAdjustment, kNoAdjustment, kNoAdjustment};
};

}  // namespace kelm::ui
