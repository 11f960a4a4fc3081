// The auto-repeat of a step button: one step at the press, then after a short delay one step a tick
// while the pointer stays on the button, until the button is released or loses the mouse.
#include <windows.h>

#include "controls/button_controls.h"
#include "controls/control_window.h"
#include "controls/control_window_parts.h"
#include "engine/page_procedures.h"

namespace kelm::ui {
namespace {

constexpr UINT kRepeatTickMs = 100;
constexpr int kDelayTicks = 3;  // ticks that only count down before the first repeat

void Step(PrinterContext& context, PageState& page, ControlState& control) {
    StepRepeatButtonTargets(context, page, control);
    PostMessageW(page.window, WM_PAINT, 0, 0);
}

}  // namespace

void RunAutoRepeat(PrinterContext& context, PageState& page, ControlState& control, HWND window,
                   UINT startMessage) {
    const bool byKey = startMessage == WM_KEYDOWN;
    Step(context, page, control);
    SetTimer(window, PageTimer::AutoRepeat, kRepeatTickMs, nullptr);
    int delay = kDelayTicks;
    bool over = true;
    for (;;) {
        // A button that lost the mouse (another window took the capture) was released elsewhere.
        if (!IsWindow(window) || (!byKey && GetCapture() != window))
            break;
        MSG message{};
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (message.message == WM_QUIT) {
            // The loop that owns the thread must still see it.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (message.hwnd == window && message.message == PageMessage::StepRepeat)
            break;
        if (message.hwnd == window && message.message == WM_TIMER &&
            message.wParam == PageTimer::AutoRepeat) {
            if (delay > 0)
                --delay;
            else if (over)
                Step(context, page, control);
            continue;
        }
        if (message.message == WM_MOUSEMOVE && !byKey)
            over = FindControlAtPoint(page, message.pt) == &control;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (IsWindow(window))
        KillTimer(window, PageTimer::AutoRepeat);
}

}  // namespace kelm::ui
