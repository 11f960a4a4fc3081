// The help balloon: a pop-up of our own class, made hidden when the pointer rests on a control and
// shown by the dialog's timer a second later while the pointer is still there.
#include <windows.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "controls/control_values.h"
#include "controls/control_window.h"
#include "controls/control_window_parts.h"
#include "controls/list_rows.h"
#include "engine/control_types.h"
#include "kelm/model_ids.h"
#include "library_module.h"
#include "pages/presets/preset_list_entries.h"
#include "settings/resources/resource_libraries.h"
#include "settings/stored_lists/list_snapshot.h"

namespace kelm::ui {
namespace {

constexpr wchar_t kBalloonClass[] = L"KELMHelpBalloon";
constexpr UINT kBalloonDelayMs = 1000;
// A COLORREF holds blue in its high byte, so this is red 0xff, green 0xff, blue 0xd8.
constexpr COLORREF kBalloonColour = 0xd8ffff;  // light yellow
constexpr int kTextInset = 2;
// The window is larger than its text because DrawBalloon insets the text by 2 on each side and
// WS_BORDER takes its share of the window too.
constexpr int kExtraWidth = 8;
constexpr int kExtraHeight = 6;
constexpr int kScreenGapX = 16;
constexpr int kScreenGapY = 12;

bool IsCombo(const ControlState& control) {
    return control.type() == ControlType::ComboBox || control.type() == ControlType::OwnerDrawCombo;
}

// Draws from the window alone: the text is its title and the font sits in its user data. So
// WM_PAINT and PaintBalloonTip can both use it without the control or the context.
void DrawBalloon(HWND window, HDC dc) {
    RECT client{};
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(kBalloonColour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    const int length = GetWindowTextLengthW(window);
    // One character more than the length, for the terminator GetWindowTextW writes.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    auto font = reinterpret_cast<HFONT>(GetWindowLongPtrW(window, GWLP_USERDATA));
    HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    InflateRect(&client, -kTextInset, -kTextInset);
    DrawTextW(dc, text.c_str(), length, &client, DT_NOPREFIX | DT_NOCLIP | DT_EXPANDTABS);
    if (oldFont != nullptr)
        SelectObject(dc, oldFont);
}

LRESULT CALLBACK BalloonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window, &paint);
            DrawBalloon(window, dc);
            EndPaint(window, &paint);
            return 0;
        }
        // DrawBalloon fills the whole client area, so erasing first would only flicker.
        case WM_ERASEBKGND:
            return 1;
        // DefWindowProcW keeps no font for a plain window, so the handle is kept in the user data.
        // It is the dialog's font, only borrowed, and must not be deleted here.
        case WM_SETFONT:
            SetWindowLongPtrW(window, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
            return 0;
        case WM_GETFONT:
            return GetWindowLongPtrW(window, GWLP_USERDATA);
        // Mouse messages go through to the page's window below, so a balloon lying over its
        // control does not cut the control off from the pointer.
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The class is ours and registered again with every new balloon, so that a library loaded anew
// at the same address never meets a class whose procedure was left behind by an earlier load.
bool RegisterBalloonClass(HINSTANCE module) {
    // This fails when the class is not registered yet or a window of it still exists. In the
    // second case RegisterClassW reports ERROR_CLASS_ALREADY_EXISTS, which counts as success
    // below.
    UnregisterClassW(kBalloonClass, module);
    WNDCLASSW balloonClass{};
    balloonClass.lpfnWndProc = BalloonWindowProc;
    balloonClass.hInstance = module;
    balloonClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    balloonClass.lpszClassName = kBalloonClass;
    return RegisterClassW(&balloonClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The entry's own text, found through its item data, goes before the control's text; with neither,
// the row's text is shown.
std::wstring ComboEntryText(PrinterContext& context, ControlState& control, int entry) {
    const LRESULT data = SendMessageW(control.window, CB_GETITEMDATA, static_cast<WPARAM>(entry), 0);
    if (data != CB_ERR && data != 0) {
        if (const std::uint16_t textId = GetListEntryTextId(control, static_cast<std::uint32_t>(data)))
            return LoadControlString(context, textId);
    }
    if (control.textId != 0)
        return LoadControlString(context, control.textId);
    return GetComboRowText(control.window, entry);
}

// The comment of the preset under the pointer, with the anchor moved to the cell's centre.
std::wstring PresetCellText(PrinterContext& context, ControlState& control, POINT& anchor) {
    // The width is a divisor below, so a cell without one ends here.
    const ControlSizeRow* cell = FindControlSize(context, control.id());
    if (cell == nullptr || cell->width == 0 || control.window == nullptr)
        return {};
    const RECT list = GetChildRect(control.window);
    // Integer division rounds toward zero, so without this test a pointer slightly left of the
    // list would land in column 0.
    if (anchor.x < list.left)
        return {};
    // With the list at 10, cells 40 wide and the pointer at 95, the column is 85 / 40 = 2; if
    // entry 3 is the first one visible, entry 5 is meant. The anchor then moves to 10 + 80 + 20 =
    // 110.
    const int column = (anchor.x - list.left) / cell->width;
    const auto top = static_cast<int>(SendMessageW(control.window, LB_GETTOPINDEX, 0, 0));
    const auto count = static_cast<int>(SendMessageW(control.window, LB_GETCOUNT, 0, 0));
    RECT client{};
    GetClientRect(control.window, &client);
    // No balloon past the last entry, nor for a cell that the right edge of the list cuts off.
    if (top + column >= count || (column + 1) * cell->width > client.right)
        return {};
    std::wstring text;
    {
        ListSnapshot snapshot(context);
        text = ReadPresetEntryText(context, control, top + column, PresetEntryPart::Comment);
    }
    // The comment holds line breaks as a backslash and an n. They become real ones, at which
    // MeasureLines splits the text; the search goes on behind the two characters put in.
    for (std::size_t at = text.find(L"\\n"); at != std::wstring::npos; at = text.find(L"\\n", at + 2))
        text.replace(at, 2, L"\r\n");
    anchor.x = list.left + column * cell->width + cell->width / 2;
    anchor.y = list.top + cell->height / 2;
    return text;
}

// An empty result means that there is nothing to show, which UpdateBalloonTip remembers as
// textless. Only the preset list moves the anchor; a combo box without an entry falls back to its
// control text.
std::wstring BalloonText(PrinterContext& context, ControlState& control, int entry, POINT& anchor) {
    if (IsCombo(control) && entry >= 0 && control.window != nullptr)
        return ComboEntryText(context, control, entry);
    if (control.textId != 0)
        return LoadControlString(context, control.textId);
    if (control.type() == ControlType::PresetList)
        return PresetCellText(context, control, anchor);
    return {};
}

// Widest line by the height of a line times the lines.
SIZE MeasureLines(HWND dialog, const std::wstring& text) {
    HDC dc = GetDC(dialog);
    // The same font that CreateBalloon hands to the balloon; measuring with another would give a
    // window that does not fit its text.
    auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
    SIZE total{};
    const int lineHeight = MeasureText(dc, nullptr).cy;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(L'\n', start);
        std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        // The text is split at the line feed alone, so the carriage return before it must not
        // count toward the width.
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        total.cx = std::max(total.cx, MeasureText(dc, line.c_str()).cx);
        total.cy += lineHeight;
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    if (oldFont != nullptr)
        SelectObject(dc, oldFont);
    ReleaseDC(dialog, dc);
    return total;
}

}  // namespace

namespace {

// The screen less the taskbar where it sits at an edge.
RECT UsableScreen() {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
    RECT bar{};
    if (taskbar == nullptr || !GetWindowRect(taskbar, &bar))
        return area;
    // A bar counts for an edge only when it lies wholly in that half of the screen. On 1920 x 1080
    // a bar from (0, 1040) to (1920, 1080) spans the middle across, so neither side changes, but
    // its top is below 540 and the bottom becomes 1040.
    const int midX = area.right / 2;
    const int midY = area.bottom / 2;
    if (bar.left > midX)
        area.right = bar.left;
    else if (bar.right < midX)
        area.left = bar.right;
    if (bar.top > midY)
        area.bottom = bar.top;
    else if (bar.bottom < midY)
        area.top = bar.bottom;
    return area;
}

POINT PlaceBalloon(HWND dialog, POINT anchor, SIZE text) {
    ClientToScreen(dialog, &anchor);
    const RECT area = UsableScreen();
    // The anchor moves only when the text would not fit: at 1900 with a text 100 wide and the area
    // ending at 1920, it becomes 1920 - 116 = 1804. The maximum keeps the start of a text wider
    // than the area on screen.
    if (anchor.x + kScreenGapX + text.cx > area.right)
        anchor.x = std::max<LONG>(area.right - (text.cx + kScreenGapX), area.left + kScreenGapX);
    if (anchor.y + kScreenGapY + text.cy > area.bottom)
        anchor.y = std::max<LONG>(area.bottom - (text.cy + kScreenGapY), area.top + kScreenGapY);
    return anchor;
}

void RemoveBalloon(BalloonState& balloon, HWND dialog) {
    // Must be read before the timer is cleared below: a window whose timer still runs has not been
    // shown, and the dialog then needs no repaint.
    const bool shown = balloon.window != nullptr && balloon.timer == 0;
    if (balloon.timer != 0) {
        KillTimer(dialog, PageTimer::Balloon);
        balloon.timer = 0;
    }
    // The dialog owns the pop-up, so Windows may already have destroyed it along with the dialog.
    if (balloon.window != nullptr && IsWindow(balloon.window))
        DestroyWindow(balloon.window);
    balloon.window = nullptr;
    balloon.target = nullptr;
    balloon.dialog = nullptr;
    balloon.controlId = 0;
    balloon.key = 0;
    balloon.textless = false;
    if (shown)
        PostMessageW(dialog, WM_PAINT, 0, 0);
}

// Makes the window without WS_VISIBLE and starts the delay; PaintBalloonTip shows it later.
// Expects RemoveBalloon to have run. When a step fails, the state stays cleared, so the next
// pointer move tries again.
void CreateBalloon(PrinterContext& context, ControlState& control, HWND dialog, std::int32_t key,
                   const std::wstring& text, POINT anchor) {
    const SIZE size = MeasureLines(dialog, text);
    const POINT at = PlaceBalloon(dialog, anchor, size);
    HINSTANCE module = LibraryModule();
    if (!RegisterBalloonClass(module))
        return;
    HWND window =
        CreateWindowExW(WS_EX_TOOLWINDOW, kBalloonClass, text.c_str(), WS_POPUP | WS_BORDER, at.x, at.y,
                        size.cx + kExtraWidth, size.cy + kExtraHeight, dialog, nullptr, module, nullptr);
    if (window == nullptr)
        return;
    SendMessageW(window, WM_SETFONT, SendMessageW(dialog, WM_GETFONT, 0, 0), FALSE);
    BalloonState& balloon = Sheet(context).balloon;
    balloon.window = window;
    balloon.controlId = control.id();
    balloon.key = key;
    balloon.target = control.window;
    balloon.dialog = dialog;
    // A timer other than 0 also marks the balloon as waiting, which RemoveBalloon,
    // UpdateBalloonTip and PaintBalloonTip rely on.
    balloon.timer = SetTimer(dialog, PageTimer::Balloon, kBalloonDelayMs, nullptr);
}

// The pointer is still on the control (or its dropped list), the control's dialog has the focus,
// and the page is on screen.
bool MayShowBalloon(const BalloonState& balloon, HWND dialog) {
    if (balloon.target == nullptr || !IsWindow(balloon.target) || dialog == nullptr ||
        !IsWindowVisible(dialog) || !IsWindowVisible(balloon.target))
        return false;
    RECT area{};
    GetWindowRect(balloon.target, &area);
    wchar_t className[16]{};
    // A longer class name is cut to 15 characters, which still cannot equal the 8 of ComboBox.
    GetClassNameW(balloon.target, className, 16);
    if (_wcsicmp(className, L"ComboBox") == 0)
        SendMessageW(balloon.target, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&area));
    POINT cursor{};
    GetCursorPos(&cursor);
    const bool inside =
        cursor.x >= area.left && cursor.x <= area.right && cursor.y >= area.top && cursor.y <= area.bottom;
    // GetFocus sees only this thread's windows, so it gives null while another thread's window has
    // the focus, and no balloon appears.
    HWND focus = GetFocus();
    HWND focusDialog = focus != nullptr ? GetParent(focus) : nullptr;
    HWND parent = GetParent(balloon.target);
    // The control may sit directly in the dialog with the focus or one window deeper.
    return inside && focusDialog != nullptr && (parent == focusDialog || GetParent(parent) == focusDialog);
}

}  // namespace

// Called as the pointer moves; the key tells whether it is still at the same place. A new key
// drops the old balloon and starts the delay again, so a balloon comes only once the pointer
// rests.
void UpdateBalloonTip(PrinterContext& context, ControlState* control, HWND dialog, int x, int y, int entry) {
    BalloonState& balloon = Sheet(context).balloon;
    if (balloon.window != nullptr && !IsWindow(balloon.window)) {
        balloon.window = nullptr;
        balloon.timer = 0;
    }
    // On the printer picture a move up or down makes a new key, elsewhere a move sideways. For a
    // combo box the entry's index replaces it, so moving within one entry keeps the balloon.
    std::int32_t key = control != nullptr && control->id() == ControlId::KLX_IDC_BASIC_BMP_PRINTER ? y : x;
    if (control != nullptr && IsCombo(*control)) {
        if (entry < 0 && control->window != nullptr)
            entry = static_cast<int>(SendMessageW(control->window, CB_GETCURSEL, 0, 0));
        if (entry >= 0)
            key = entry;
    }
    // Textless places are remembered too, which saves looking up their text at every move.
    if (control != nullptr && (balloon.window != nullptr || balloon.textless) &&
        balloon.controlId == control->id() && balloon.key == key)
        return;
    // Off the controls, a balloon still waiting is left alone, since MayShowBalloon checks the
    // pointer when the timer fires. One whose timer has run is removed below.
    if (control == nullptr && (balloon.window == nullptr || balloon.timer != 0))
        return;
    RemoveBalloon(balloon, dialog);
    if (control == nullptr || dialog == nullptr)
        return;
    POINT anchor{x, y};
    const std::wstring text = BalloonText(context, *control, entry, anchor);
    if (!text.empty()) {
        CreateBalloon(context, *control, dialog, key, text, anchor);
        return;
    }
    // Set after RemoveBalloon, which clears these fields.
    balloon.controlId = control->id();
    balloon.key = key;
    balloon.textless = true;
}

void TrackBalloonTip(PrinterContext& context, ControlState* control, HWND dialog, int x, int y) {
    // With -1 for the entry, a combo box uses its current selection.
    UpdateBalloonTip(context, control, dialog, x, y, -1);
}

// Serves both the end of the delay and later repaints: a timer still set means the first call,
// which shows the window; after that it only draws.
void PaintBalloonTip(PrinterContext& context) {
    BalloonState& balloon = Sheet(context).balloon;
    if (balloon.window == nullptr || !IsWindow(balloon.window)) {
        balloon.window = nullptr;
        return;
    }
    HWND dialog = balloon.dialog;
    if (balloon.timer != 0) {
        // SetTimer repeats until killed, and the balloon needs one tick only.
        KillTimer(dialog, PageTimer::Balloon);
        balloon.timer = 0;
        // The hidden window and its key stay, so the balloon is not tried again until the key
        // changes or it is removed.
        if (!MayShowBalloon(balloon, dialog))
            return;
        // Showing it without activation leaves the focus in the page.
        ShowWindow(balloon.window, SW_SHOWNOACTIVATE);
    }
    HDC dc = GetDC(balloon.window);
    DrawBalloon(balloon.window, dc);
    ReleaseDC(balloon.window, dc);
    // The balloon has just been drawn, so the WM_PAINT still due for it is dropped.
    ValidateRect(balloon.window, nullptr);
}

}  // namespace kelm::ui
