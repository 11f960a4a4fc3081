// The help balloon and the hand cursor of the pages (owned by the control window procedure).
#pragma once

#include <windows.h>

#include <cstdint>

namespace kelm::ui {

struct BalloonState {
    HWND window = nullptr;        // the balloon's pop-up window, or null
    std::uint16_t controlId = 0;  // the control it belongs to
    UINT_PTR timer = 0;           // the running show timer, 0 when none runs
    std::int32_t key = 0;         // list entry index, or the pointer's x (y on the printer picture)
    HWND dialog = nullptr;        // the dialog whose timer shows it
    HWND target = nullptr;        // the window that must still hold the pointer when the timer fires
    bool textless = false;        // the control and key have no text, so no balloon
    HDC sharedPaintDC = nullptr;  // the DC a control's WM_PAINT draws pictures into; null otherwise
};

}  // namespace kelm::ui
