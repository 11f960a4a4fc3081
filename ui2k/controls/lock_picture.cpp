// The lock picture beside a greyed control: a click, or Space, tells the user why the control is
// locked.
#include <windows.h>

#include "controls/control_window.h"
#include "controls/control_window_parts.h"
#include "preview/pictures.h"
#include "settings/resources/messages.h"

namespace kelm::ui {
namespace {

constexpr std::uint16_t kLockPictureId = 7006;

// The lock picture that received the focus last; it draws its focus rectangle once.
HWND lastFocusedLock = nullptr;

// Lock pictures are "STATIC" windows; their own procedure is the class's.
LRESULT PassToStatic(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    static WNDPROC staticProc = [] {
        WNDCLASSW staticClass{};
        return GetClassInfoW(nullptr, L"STATIC", &staticClass) ? staticClass.lpfnWndProc : nullptr;
    }();
    return staticProc != nullptr ? CallWindowProcW(staticProc, window, message, wParam, lParam)
                                 : DefWindowProcW(window, message, wParam, lParam);
}

struct LockParts {
    PrinterContext* context = nullptr;
    ControlState* control = nullptr;
};

LockParts FindLockParts(HWND window) {
    HWND dialog = GetParent(window);
    auto* context =
        dialog != nullptr ? reinterpret_cast<PrinterContext*>(GetWindowLongPtrW(dialog, DWLP_USER)) : nullptr;
    if (context == nullptr || !context->work.userInterface)
        return {};
    PageState* page = FindPageByWindow(*context, dialog);
    ControlState* control = page != nullptr ? FindControlByRecord(*page, GetWindowRecord(window)) : nullptr;
    return control != nullptr ? LockParts{context, control} : LockParts{};
}

// The lock, centred in the client area, with its focus rectangle; the same into a paint DC and into
// the DC of a WM_PRINTCLIENT. Only a paint settles the focus rectangle that was owed.
void DrawLock(PrinterContext& context, HWND window, HDC dc, bool painting) {
    RECT client{};
    GetClientRect(window, &client);
    BlitPreviewPicture(context, dc, client, client.right / 2, client.bottom / 2,
                       PictureSource{kLockPictureId},
                       Placement::Transparent | Placement::CentreX | Placement::CentreY);
    if (GetFocus() == window && lastFocusedLock == window) {
        DrawFocusRect(dc, &client);
        if (painting)
            lastFocusedLock = nullptr;
    }
}

void PaintLock(PrinterContext& context, HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (dc != nullptr)
        DrawLock(context, window, dc, true);
    EndPaint(window, &paint);
}

// WM_PRINT: the frame and background as the class draws them, then the lock in the client area,
// which lies inside the border.
LRESULT PrintLock(PrinterContext& context, HWND window, HDC dc, LPARAM options) {
    if ((options & PRF_CHECKVISIBLE) != 0 && !IsWindowVisible(window))
        return 0;
    PassToStatic(window, WM_PRINT, reinterpret_cast<WPARAM>(dc), options & ~static_cast<LPARAM>(PRF_CLIENT));
    if ((options & PRF_CLIENT) == 0)
        return 0;
    RECT frame{};
    GetWindowRect(window, &frame);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    POINT kept{};
    OffsetViewportOrgEx(dc, origin.x - frame.left, origin.y - frame.top, &kept);
    DrawLock(context, window, dc, false);
    SetViewportOrgEx(dc, kept.x, kept.y, nullptr);
    return 0;
}

void InvalidateInParent(HWND window) {
    RECT area = GetChildRect(window);
    InvalidateRect(GetParent(window), &area, TRUE);
}

void ShowLockMessage(PrinterContext& context, const ControlState& control) {
    if (control.lockMessageId == 0)
        return;
    // The box takes the mouse; the picture holds it no longer.
    if (GetCapture() != nullptr)
        ReleaseCapture();
    ShowStyledMessage(context, control.window, control.lockMessageId, MB_ICONINFORMATION, MB_OK);
}

}  // namespace

LRESULT CALLBACK LockPictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const LockParts parts = FindLockParts(window);
    if (parts.context == nullptr)
        return PassToStatic(window, message, wParam, lParam);
    PrinterContext& context = *parts.context;
    switch (message) {
        case WM_PAINT:
            PaintLock(context, window);
            return 0;
        case WM_PRINTCLIENT:
            if (wParam != 0)
                DrawLock(context, window, reinterpret_cast<HDC>(wParam), false);
            return 0;
        case WM_PRINT:
            return wParam != 0 ? PrintLock(context, window, reinterpret_cast<HDC>(wParam), lParam) : 0;
        case WM_SETFOCUS:
            lastFocusedLock = window;
            InvalidateInParent(window);
            break;
        case WM_KILLFOCUS:
            InvalidateInParent(window);
            break;
        case WM_NCHITTEST: {
            RECT own{};
            GetWindowRect(window, &own);
            const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (PtInRect(&own, point)) {
                ShowHandCursor(context);
                SetCapture(window);
                return HTCLIENT;
            }
            break;
        }
        case WM_NCPAINT:
            return 0;
        case WM_MOUSEMOVE: {
            RECT client{};
            GetClientRect(window, &client);
            const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (!PtInRect(&client, point) && GetCapture() == window) {
                ReleaseCapture();
                RestoreSavedCursor(context);
            }
            break;
        }
        case WM_LBUTTONDOWN:
            PressHandCursor(context, true);
            break;
        case WM_LBUTTONUP:
            PressHandCursor(context, false);
            ShowLockMessage(context, *parts.control);
            break;
        case WM_KEYUP:
            if (wParam == VK_SPACE) {
                PressHandCursor(context, false);
                ShowLockMessage(context, *parts.control);
            }
            break;
        default:
            break;
    }
    return PassToStatic(window, message, wParam, lParam);
}

}  // namespace kelm::ui
