#include "engine/lock_pictures.h"

#include <algorithm>

#include "controls/control_window.h"
#include "settings/resources/resource_libraries.h"

namespace kelm::ui {
namespace {

constexpr int kLockPictureSize = 20;
// A control lower than this carries its lock picture at its bottom rather than its top.
constexpr int kLockTopMinHeight = 21;
constexpr DWORD kLockPictureStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | SS_BITMAP;

// The page's control whose state `data` points at, or null.
ControlState* ControlOfUserData(PageState& page, LONG_PTR data) {
    if (page.controls.empty())
        return nullptr;
    const auto address = static_cast<std::uintptr_t>(data);
    const auto first = reinterpret_cast<std::uintptr_t>(page.controls.data());
    const auto last = reinterpret_cast<std::uintptr_t>(page.controls.data() + page.controls.size());
    if (address < first || address >= last || (address - first) % sizeof(ControlState) != 0)
        return nullptr;
    return &page.controls[(address - first) / sizeof(ControlState)];
}

// Calls `visit(lockWindow, control)` for every lock picture of the page.
template <typename Visit>
void ForEachLockPicture(PageState& page, Visit visit) {
    if (page.window == nullptr)
        return;
    HWND child = GetWindow(page.window, GW_CHILD);
    while (child != nullptr) {
        HWND next = GetWindow(child, GW_HWNDNEXT);
        ControlState* owner = ControlOfUserData(page, GetWindowLongPtrW(child, GWLP_USERDATA));
        if (owner != nullptr && owner->window != child)
            visit(child, *owner);
        child = next;
    }
}

// The control's lock picture while it is still on the page. A full refresh asks this of every
// control, so the control remembers its picture rather than each call walking the page's windows.
HWND FindLockPicture(PageState& page, const ControlState& control) {
    const HWND lock = control.lockPicture;
    if (lock == nullptr || !IsWindow(lock) || GetParent(lock) != page.window ||
        GetWindowLongPtrW(lock, GWLP_USERDATA) != reinterpret_cast<LONG_PTR>(&control))
        return nullptr;
    return lock;
}

POINT LockPicturePlace(const PageState& page, const ControlState& control) {
    RECT bounds{};
    GetWindowRect(control.window, &bounds);
    MapWindowPoints(nullptr, page.window, reinterpret_cast<POINT*>(&bounds), 2);
    const int top =
        bounds.bottom - bounds.top < kLockTopMinHeight ? bounds.bottom - kLockPictureSize : bounds.top;
    return {std::max(0, static_cast<int>(bounds.left) - kLockPictureSize), std::max(0, top)};
}

void CreateLockPicture(PrinterContext& context, PageState& page, ControlState& control) {
    const POINT place = LockPicturePlace(page, control);
    HWND lock =
        CreateWindowExW(0, L"STATIC", L"", kLockPictureStyle, place.x, place.y, kLockPictureSize,
                        kLockPictureSize, page.window, nullptr, GetLanguageResourceLibrary(context), nullptr);
    if (lock == nullptr)
        return;
    SetWindowLongPtrW(lock, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control));
    control.lockPicture = lock;
    SetWindowLongPtrW(lock, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LockPictureProc));
    SetWindowPos(lock, control.window, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

void SyncLockPicture(PrinterContext& context, PageState& page, ControlState& control, bool locked) {
    if (page.window == nullptr || control.window == nullptr)
        return;
    HWND lock = FindLockPicture(page, control);
    if (locked && lock == nullptr)
        CreateLockPicture(context, page, control);
    else if (!locked && lock != nullptr)
        DestroyWindow(lock);
    if (!locked)
        control.lockPicture = nullptr;
}

void RemoveLockPictures(PageState& page) {
    ForEachLockPicture(page, [](HWND lock, ControlState&) { DestroyWindow(lock); });
}

void InvalidateLockPictures(PageState& page) {
    for (const ControlState& control : page.controls) {
        if (HWND lock = FindLockPicture(page, control))
            InvalidateRect(lock, nullptr, FALSE);
    }
}

}  // namespace kelm::ui
