/*
 * Pumps messages for a set time and delivers a message or runs a function partway through it.
 * SendLater and RunLater start a timer and note it in the shared list, and RunPending looks it up
 * there when the timer message is dispatched. Nothing scheduled happens, therefore, until
 * something pumps messages.
 */
#include "timed_input.h"

#include <utility>
#include <vector>

namespace kelm::test {
namespace {

struct Later {
    UINT_PTR timer;
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    void (*action)();
};
std::vector<Later> pending;

void CALLBACK RunPending(HWND, UINT, UINT_PTR timer, DWORD) {
    // Timers repeat until killed.
    KillTimer(nullptr, timer);
    for (Later& later : pending) {
        if (later.timer != timer)
            continue;
        // Cleared so a reused timer id cannot match a finished entry.
        later.timer = 0;
        if (later.action != nullptr)
            later.action();
        else
            SendMessageW(later.window, later.message, later.wParam, later.lParam);
    }
}

}  // namespace

std::optional<int> PumpMessages(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    MSG message{};
    // Unsigned subtraction stays right when the tick count wraps.
    while (GetTickCount() - start < milliseconds) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                return static_cast<int>(message.wParam);
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    }
    return std::nullopt;
}

void SendLater(DWORD milliseconds, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    pending.push_back(
        {SetTimer(nullptr, 0, milliseconds, RunPending), window, message, wParam, lParam, nullptr});
}

void RunLater(DWORD milliseconds, void (*action)()) {
    pending.push_back({SetTimer(nullptr, 0, milliseconds, RunPending), nullptr, 0, 0, 0, action});
}

}  // namespace kelm::test
