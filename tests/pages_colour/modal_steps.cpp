#include "modal_steps.h"

#include <commctrl.h>
#include <prsht.h>

namespace kelm::test {
namespace {

constexpr UINT kTickMilliseconds = 60;
constexpr int kTicks = 500;  // 30 s

bool IsPropertySheet(HWND window) { return SendMessageW(window, PSM_GETCURRENTPAGEHWND, 0, 0) != 0; }

BOOL CALLBACK FindModalWindow(HWND window, LPARAM found) {
    const auto style = GetWindowLongW(window, GWL_STYLE);
    if (!IsWindowVisible(window) || !IsWindowEnabled(window) || (style & WS_CAPTION) != WS_CAPTION)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// The thread's active window; while another program's window has taken the activation away (the
// test programs share one display), the topmost enabled captioned window of this thread, which is
// the innermost modal dialog since each modal loop disables its owner.
HWND ModalWindow() {
    if (HWND active = GetActiveWindow())
        return active;
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindModalWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

}  // namespace

ModalSteps::ModalSteps(std::vector<ModalStep> steps) : steps_(std::move(steps)), ticksLeft_(kTicks) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, kTickMilliseconds, Tick);
}

ModalSteps::~ModalSteps() {
    if (timer_ != 0)
        KillTimer(nullptr, timer_);
    current_ = nullptr;
}

void CALLBACK ModalSteps::Tick(HWND, UINT, UINT_PTR, DWORD) {
    ModalSteps* self = current_;
    if (self == nullptr)
        return;
    HWND active = ModalWindow();
    if (--self->ticksLeft_ < 0 && active != nullptr) {
        PostMessageW(active, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
    }
    if (active == nullptr || self->finished() || !self->steps_[self->next_].ready(active))
        return;
    // The action may open a modal loop whose own ticks run the next steps.
    const ModalStep& step = self->steps_[self->next_++];
    step.act(active);
}

HWND ControlHolder(HWND active) {
    if (IsPropertySheet(active))
        return reinterpret_cast<HWND>(SendMessageW(active, PSM_GETCURRENTPAGEHWND, 0, 0));
    return active;
}

bool HasControl(HWND active, int controlId) {
    return GetDlgItem(ControlHolder(active), controlId) != nullptr;
}

void ClickControl(HWND active, int controlId) {
    HWND holder = ControlHolder(active);
    HWND control = GetDlgItem(holder, controlId);
    SendMessageW(holder, WM_COMMAND, MAKEWPARAM(controlId, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

void TypeText(HWND active, int controlId, const wchar_t* text) {
    HWND edit = GetDlgItem(ControlHolder(active), controlId);
    SetFocus(edit);
    SetWindowTextW(edit, text);
}

void ChooseEntry(HWND active, int controlId, int entry) {
    HWND holder = ControlHolder(active);
    HWND choice = GetDlgItem(holder, controlId);
    wchar_t windowClass[16] = {};
    GetClassNameW(choice, windowClass, 16);
    const bool list = lstrcmpiW(windowClass, L"ListBox") == 0;
    SendMessageW(choice, list ? LB_SETCURSEL : CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    const WORD notice = list ? LBN_SELCHANGE : CBN_SELCHANGE;
    SendMessageW(holder, WM_COMMAND, MAKEWPARAM(controlId, notice), reinterpret_cast<LPARAM>(choice));
}

}  // namespace kelm::test
