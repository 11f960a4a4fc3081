#include "sheet_closer.h"

#include <commctrl.h>
#include <prsht.h>

namespace kelm::test {
namespace {

constexpr UINT kPressDelayMs = 50;
// A sheet the press did not close (a page refused it, or it has no page) is destroyed after this,
// so that the test fails instead of waiting.
constexpr UINT kGiveUpMs = 20000;

struct Pressing {
    int button = 0;
    HWND frame = nullptr;
    UINT_PTR timer = 0;
    const std::function<void(HWND)>* beforePress = nullptr;
    ShownSheet seen;
};
Pressing* gPressing = nullptr;

void CALLBACK GiveUp(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (gPressing != nullptr && IsWindow(gPressing->frame)) {
        gPressing->seen.closedByPress = false;
        DestroyWindow(gPressing->frame);
    }
}

void CALLBACK Press(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    Pressing& pressing = *gPressing;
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
    SetTimer(nullptr, 0, kGiveUpMs, GiveUp);
}

LRESULT CALLBACK WatchActivation(int code, WPARAM wParam, LPARAM lParam) {
    Pressing& pressing = *gPressing;
    if (code == HCBT_ACTIVATE && pressing.frame == nullptr) {
        const auto window = reinterpret_cast<HWND>(wParam);
        pressing.frame = window;
        pressing.timer = SetTimer(nullptr, 0, kPressDelayMs, Press);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

ShownSheet ShowAndPress(int button, const std::function<void()>& show,
                        const std::function<void(HWND frame)>& beforePress) {
    Pressing pressing{
        .button = button, .frame = nullptr, .timer = 0, .beforePress = &beforePress, .seen = {}};
    gPressing = &pressing;
    HHOOK hook = SetWindowsHookExW(WH_CBT, WatchActivation, nullptr, GetCurrentThreadId());
    show();
    UnhookWindowsHookEx(hook);
    gPressing = nullptr;
    return pressing.seen;
}

}  // namespace kelm::test
