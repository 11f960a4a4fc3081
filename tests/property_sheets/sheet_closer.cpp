#include "sheet_closer.h"

#include <commctrl.h>
#include <prsht.h>

#include <string_view>

namespace kelm::test {
namespace {

constexpr UINT kPressDelayMs = 50;
constexpr UINT kLookForFrameMs = 250;
// A press that a busy frame let pass (it came before the frame was ready for it) is made again.
constexpr UINT kPressAgainMs = 1000;
// A sheet the press did not close (a page refused it, or it has no page) is destroyed after this,
// so that the test fails instead of waiting.
constexpr UINT kGiveUpMs = 20000;

struct Pressing {
    int button = 0;
    HWND frame = nullptr;
    UINT_PTR timer = 0;
    const std::function<void(HWND)>* beforePress = nullptr;
    UINT_PTR pressAgain = 0;
    // Killed when the sheet closes: a give-up left running would destroy the frame of a later
    // sheet on this thread.
    UINT_PTR giveUp = 0;
    ShownSheet seen;
};
Pressing* gPressing = nullptr;

void CALLBACK GiveUp(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (gPressing == nullptr || gPressing->giveUp != timer)
        return;
    gPressing->giveUp = 0;
    if (IsWindow(gPressing->frame)) {
        gPressing->seen.closedByPress = false;
        DestroyWindow(gPressing->frame);
    }
}

void CALLBACK PressAgain(HWND, UINT, UINT_PTR timer, DWORD) {
    if (gPressing == nullptr || !IsWindow(gPressing->frame)) {
        KillTimer(nullptr, timer);
        if (gPressing != nullptr && gPressing->pressAgain == timer)
            gPressing->pressAgain = 0;
        return;
    }
    PostMessageW(gPressing->frame, PSM_PRESSBUTTON, static_cast<WPARAM>(gPressing->button), 0);
}

void CALLBACK Press(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    Pressing& pressing = *gPressing;
    pressing.timer = 0;
    HWND tabs = reinterpret_cast<HWND>(SendMessageW(pressing.frame, PSM_GETTABCONTROL, 0, 0));
    pressing.seen.pages = tabs != nullptr ? static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)) : 0;
    wchar_t title[256]{};
    GetWindowTextW(pressing.frame, title, 256);
    pressing.seen.title = title;
    if (*pressing.beforePress)
        (*pressing.beforePress)(pressing.frame);
    pressing.seen.shown = true;
    pressing.seen.closedByPress = true;
    PostMessageW(pressing.frame, PSM_PRESSBUTTON, static_cast<WPARAM>(pressing.button), 0);
    pressing.pressAgain = SetTimer(nullptr, 0, kPressAgainMs, PressAgain);
    pressing.giveUp = SetTimer(nullptr, 0, kGiveUpMs, GiveUp);
}

BOOL CALLBACK AddChildText(HWND child, LPARAM parameter) {
    wchar_t text[512]{};
    if (GetWindowTextW(child, text, 512) > 0)
        *reinterpret_cast<std::wstring*>(parameter) += std::wstring(L" | ") + text;
    return TRUE;
}

bool IsDialogWindow(HWND window) {
    wchar_t windowClass[16]{};
    GetClassNameW(window, windowClass, 16);
    return std::wstring_view(windowClass) == L"#32770";
}

// A box over the frame: its texts are kept, and it is cancelled once it runs its own loop.
void CancelBox(HWND box) {
    wchar_t caption[256]{};
    GetWindowTextW(box, caption, 256);
    std::wstring seen = caption;
    EnumChildWindows(box, AddChildText, reinterpret_cast<LPARAM>(&seen));
    gPressing->seen.boxes.push_back(seen);
    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
}

BOOL CALLBACK FindSheet(HWND window, LPARAM parameter) {
    if (!IsWindowVisible(window) || SendMessageW(window, PSM_GETTABCONTROL, 0, 0) == 0)
        return TRUE;
    *reinterpret_cast<HWND*>(parameter) = window;
    return FALSE;
}

// A frame that came up without being activated (a box before it kept the activation) is found
// among the thread's windows.
void CALLBACK LookForFrame(HWND, UINT, UINT_PTR timer, DWORD) {
    Pressing& pressing = *gPressing;
    if (pressing.frame != nullptr) {
        KillTimer(nullptr, timer);
        return;
    }
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindSheet, reinterpret_cast<LPARAM>(&found));
    if (found == nullptr)
        return;
    KillTimer(nullptr, timer);
    pressing.frame = found;
    pressing.timer = SetTimer(nullptr, 0, kPressDelayMs, Press);
}

LRESULT CALLBACK WatchActivation(int code, WPARAM wParam, LPARAM lParam) {
    Pressing& pressing = *gPressing;
    const auto window = reinterpret_cast<HWND>(wParam);
    // Other test programs share the display: only this thread's windows are the sheet's or its boxes.
    if (code != HCBT_ACTIVATE || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId())
        return CallNextHookEx(nullptr, code, wParam, lParam);
    const bool isSheet = SendMessageW(window, PSM_GETTABCONTROL, 0, 0) != 0;
    if (pressing.frame == nullptr && isSheet) {
        pressing.frame = window;
        pressing.timer = SetTimer(nullptr, 0, kPressDelayMs, Press);
    } else if (window != pressing.frame && !isSheet && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) == 0 &&
               IsDialogWindow(window)) {
        CancelBox(window);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

ShownSheet ShowAndPress(int button, const std::function<void()>& show,
                        const std::function<void(HWND frame)>& beforePress) {
    Pressing pressing{.button = button,
                      .frame = nullptr,
                      .timer = 0,
                      .beforePress = &beforePress,
                      .pressAgain = 0,
                      .giveUp = 0,
                      .seen = {}};
    gPressing = &pressing;
    HHOOK hook = SetWindowsHookExW(WH_CBT, WatchActivation, nullptr, GetCurrentThreadId());
    const UINT_PTR looking = SetTimer(nullptr, 0, kLookForFrameMs, LookForFrame);
    show();
    KillTimer(nullptr, looking);
    for (const UINT_PTR timer : {pressing.timer, pressing.pressAgain, pressing.giveUp}) {
        if (timer != 0)
            KillTimer(nullptr, timer);
    }
    UnhookWindowsHookEx(hook);
    gPressing = nullptr;
    return pressing.seen;
}

}  // namespace kelm::test
