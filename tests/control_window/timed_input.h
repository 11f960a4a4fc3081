// Input that arrives while a control runs a message loop of its own: messages sent and actions run
// from timers, and a pump that runs for a given time.
#pragma once

#include <windows.h>

#include <optional>

namespace kelm::test {

// Handles every message that arrives within `milliseconds`; gives the exit code of a WM_QUIT
// taken meanwhile, which ends it early.
std::optional<int> PumpMessages(DWORD milliseconds);

// Sends `message` to the window from a timer after `milliseconds`, as a person's input would come.
void SendLater(DWORD milliseconds, HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Runs `action` from a timer after `milliseconds`.
void RunLater(DWORD milliseconds, void (*action)());

}  // namespace kelm::test
