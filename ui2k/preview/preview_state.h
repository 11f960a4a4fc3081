// Composition state of the preview pictures (owned by the picture code).
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "preview/gdi_owners.h"

namespace kelm::ui {

// The six colour-adjustment values, each 0 to 100 with 50 no change.
enum class PreviewAdjust : std::uint8_t { Lightness, Contrast, Saturation, Red, Green, Blue };
inline constexpr std::uint8_t kNoAdjustment = 50;

// The picture of an image stamp, read from its file once and kept while the stamp names that file,
// so that painting reads no file.
struct StampPictureCache {
    std::wstring path;  // the file read last; the bitmap is null when it could not be read
    GdiObject<HBITMAP> bitmap;
    SIZE size{};
};

// A picture of the resource libraries, loaded at its first paint and kept for the sheet's life, so
// that painting the same picture again loads nothing. The bitmap is null when no library holds the
// id; `resource` is the picture's stored bytes in its library, which stays loaded for the process.
struct KeptPicture {
    GdiObject<HBITMAP> bitmap;
    SIZE size{};
    std::span<const std::uint8_t> resource;
};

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
    StampPictureCache stampPicture;
    std::map<std::uint16_t, KeptPicture> keptPictures;  // by picture id
};

}  // namespace kelm::ui
