// The window procedure that every control of the pages gets, the lock pictures, the help balloon
// with its timer, and the paint DC that picture painting shares.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/control_lookup.h"
#include "engine/sheet_work.h"

namespace kelm::ui {

// Timers on the dialog window and on a step button.
namespace PageTimer {
enum : UINT_PTR {
    Balloon = 1,     // one shot, 1000 ms: show the balloon
    AutoRepeat = 2,  // 100 ms on a step button
};
}

LRESULT CALLBACK ControlSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK LockPictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Moves the balloon to the control under (x, y) of the dialog's client area; `entry` is the list
// entry index under the pointer or -1. A null control takes the balloon away.
void UpdateBalloonTip(PrinterContext& context, ControlState* control, HWND dialog, int x, int y, int entry);
void TrackBalloonTip(PrinterContext& context, ControlState* control, HWND dialog, int x, int y);
// The dialog's balloon timer fired: shows the pending balloon when the pointer is still on its
// control and that control is in the dialog that has the focus, and draws it. A balloon whose page
// was closed or put away never shows.
void PaintBalloonTip(PrinterContext& context);

// The region of the printer picture under `point` (relative to the picture) with its shifted
// rectangle; null when none applies.
const PictureRegion* FindPictureRegionAt(PrinterContext& context, RECT& rectangle, POINT point,
                                         std::span<const PictureRegion> regions);

// The extent of the text, or for null the average character width and the height of the DC's font.
SIZE MeasureText(HDC dc, const wchar_t* text);

// The shared paint DC while a control's WM_PAINT runs, else the window's DC clipped to its client
// area; release it with ReleaseControlPaintDC.
HDC GetControlPaintDC(PrinterContext& context, HWND window);
void ReleaseControlPaintDC(PrinterContext& context, HWND window, HDC dc);

}  // namespace kelm::ui
