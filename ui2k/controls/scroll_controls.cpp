// The scroll controls that step numbers: vertical scroll bars as the spin buttons of an edit,
// horizontal sliders, the slider drawn with its own arrows, track picture and thumb, and
// trackbars. Spins and trackbars store their value without rules; sliders apply theirs with the
// rules at every step.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdint>

#include "controls/combo_controls.h"
#include "controls/control_window.h"
#include "controls/edit_records.h"
#include "controls/text_controls.h"
#include "engine/control_types.h"
#include "engine/page_refresh.h"
#include "engine/rule_interaction.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/display_units.h"
#include "model/items/item_access.h"
#include "preview/pictures.h"
#include "settings/extensions/extension_events.h"
#include "settings/resources/resource_libraries.h"

namespace kelm::ui {
namespace {

constexpr int kPlainSpinLimit = 100;  // the range -100 to 100 of a spin without a numeric record
constexpr int kPlainSliderMaximum = 200;
constexpr int kSpinPageStep = 10;  // without a step in the numeric record
constexpr int kSliderLineStep = 1;
constexpr int kSliderPageStep = 10;
constexpr UINT kRaisedFace = ButtonStyle::Raised;
// Pixels left free inside an arrow. A resting minus bar starts 3 in from the left and ends 4
// before the right, so in an arrow 17 wide it runs from 3 to 13.
constexpr int kArrowInset = 3;
constexpr int kBarInset = 4;

// The pressed arrow of a drawn slider while the scroll bar tracks the mouse; one at a time.
HWND pressedArrow = nullptr;

// Both bounds belong to the range. The defaulted comparison lets RefreshSpinScrollBar leave a bar
// alone whose range is already the wanted one.
struct Range {
    int minimum = 0;
    int maximum = 0;
    friend bool operator==(const Range&, const Range&) = default;
};

// The bar writes its bounds through the two pointers. A window that does not answer the message
// leaves both at 0, which PaintPictureScrollBar takes for an empty range.
Range ScrollRange(HWND window) {
    Range range;
    SendMessageW(window, SBM_GETRANGE, reinterpret_cast<WPARAM>(&range.minimum),
                 reinterpret_cast<LPARAM>(&range.maximum));
    return range;
}

int Position(HWND window) { return static_cast<int>(SendMessageW(window, SBM_GETPOS, 0, 0)); }

// The range is in the units of the bar's position: display units for a length, whose limits follow
// the unit in use, and the item's own numbers otherwise. The record's minimum and maximum must
// therefore not be used for a length.
Range SpinRange(const PrinterContext& context, const ControlState& control) {
    const NumericValue* record = NumericRecordOf(context, control);
    if (record == nullptr)
        return {-kPlainSpinLimit, kPlainSpinLimit};
    if (ShowsLength(control)) {
        const ExtentLimits limits = GetNumericControlLimits(context, control);
        return {static_cast<int>(limits.minimum), static_cast<int>(limits.maximum)};
    }
    return {record->minimum, record->maximum};
}

int ValueIdOf(const PrinterContext& context, const ControlState& control) {
    // The value id is unsigned; the cast brings stored negative numbers back, so 0xFFFFFFFF is
    // read as -1.
    return static_cast<int>(GetRowValueId(context, control.itemRow));
}

// The position a scroll code moves to, or nothing for a code that moves nothing.
int MovedPosition(int position, WORD code, WPARAM wParam, int line, int page, bool vertical) {
    const int sign = vertical ? -1 : 1;  // a vertical bar counts up towards its top
    switch (code) {
        // From position 10 with a line of 1, a vertical bar goes to 10 - (-1) * 1 = 11 and a
        // horizontal one to 9.
        case SB_LINEUP:  // SB_LINELEFT
            return position - sign * line;
        case SB_LINEDOWN:  // SB_LINERIGHT
            return position + sign * line;
        case SB_PAGEUP:  // SB_PAGELEFT
            return position - sign * page;
        case SB_PAGEDOWN:  // SB_PAGERIGHT
            return position + sign * page;
        // The thumb's position comes in the high word of wParam. Reading it as a signed 16-bit
        // number keeps negative positions: 0xFFFB is -5, where an unsigned reading would give
        // 65531.
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            return static_cast<short>(HIWORD(wParam));
        // SB_LEFT and SB_RIGHT have the same numbers as SB_TOP and SB_BOTTOM. A vertical bar stays
        // where it is on them; a horizontal one moves by one, whatever its line step.
        case SB_LEFT:
            return vertical ? position : position - 1;
        case SB_RIGHT:
            return vertical ? position : position + 1;
    }
    // SB_ENDSCROLL ends up here. The callers do not tell it from a move: they clamp the unchanged
    // position and store it again.
    return position;
}

constexpr COLORREF kPressedBarColour = RGB(0, 0, 0);

void DrawMinusBar(HDC dc, int left, int right, int middle, COLORREF colour) {
    // Two pixels high around the middle: a middle of 8 gives a rectangle from 7 to 9.
    FillSolidRectangle(dc, {left, middle - 1, right, middle + 1}, colour);
}

// Draws the upright stroke alone. The plus sign appears because the callers draw the minus bar
// into the same arrow first.
void DrawPlusBar(HDC dc, const RECT& arrow, COLORREF colour) {
    const int centre = (arrow.left + arrow.right) / 2;
    FillSolidRectangle(dc, {centre - 1, arrow.top + kBarInset, centre + 1, arrow.bottom - kBarInset}, colour);
}

void DrawTrackPicture(PrinterContext& context, HWND window, HDC dc, const RECT& track,
                      std::uint16_t pictureId) {
    // Id 0 stands for no picture, and palette displays go without one. All early returns come
    // before BeginPreviewBuffer, so that each buffer begun here is also ended.
    if (pictureId == 0 || IsPaletteDisplay())
        return;
    const KeptPicture& picture = KeptResourcePicture(context, pictureId);
    if (!picture.bitmap)
        return;
    BeginPreviewBuffer(context);
    // The area takes the picture's size from the track's top left corner, not the track's size.
    // PaintPictureScrollBar draws the arrows and the thumb afterwards, so they lie over the
    // picture.
    const RECT area{track.left, track.top, track.left + picture.size.cx, track.top + picture.size.cy};
    BlitPreviewPicture(context, dc, area, 0, 0, picture.bitmap.get(), Placement::Background);
    EndPreviewBuffer(context, window, &area);
}

// A pressed arrow of the drawn slider, shown over the arrow while the scroll bar tracks the mouse.
void PressArrow(PrinterContext& context, HWND window, bool right) {
    // There is one handle for the pressed arrow. Without this release a second press would
    // overwrite it and leave the former popup on the screen with nothing to destroy it.
    ReleasePressedArrow();
    const int arrow = GetScrollArrowWidth();
    RECT bar{};
    // A popup window is placed in screen coordinates, which is what GetWindowRect gives.
    GetWindowRect(window, &bar);
    // The current page's window becomes the popup's owner, and an owned window is destroyed
    // together with its owner. ReleasePressedArrow therefore asks IsWindow before it destroys the
    // handle.
    const PageState* current = FindPageState(context, context.currentPage);
    HWND arrowWindow =
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, right ? bar.right - arrow : bar.left, bar.top, arrow,
                        bar.bottom - bar.top, current != nullptr ? current->window : nullptr, nullptr,
                        GetLanguageResourceLibrary(context), nullptr);
    if (arrowWindow == nullptr)
        return;
    // Shown without activation, so that the focus and the mouse tracking stay with the scroll bar.
    ShowWindow(arrowWindow, SW_SHOWNOACTIVATE);
    // The arrow is drawn at once instead of in a paint message. ValidateRect below then drops the
    // pending paint, in which the static control would draw its own empty face over the arrow.
    HDC dc = GetDC(arrowWindow);
    const RECT face{0, 0, arrow, bar.bottom - bar.top};
    DrawCustomButton(context, nullptr, dc, face, kRaisedFace, true, true);
    DrawMinusBar(dc, kBarInset, face.right - kBarInset, face.bottom / 2, kPressedBarColour);
    if (right)
        DrawPlusBar(dc, face, kPressedBarColour);
    ReleaseDC(arrowWindow, dc);
    ValidateRect(arrowWindow, nullptr);
    pressedArrow = arrowWindow;
}

// Turns one scroll code into a position inside the bar's range and stores it with the rules. It
// sends the bar no new position itself: the thumb follows when the control's refresh sends the
// stored value, which the rules may have changed.
bool OnSliderScroll(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam) {
    const ScrollSteps* steps = GetControlExtra<ScrollSteps>(control);
    // The record's own steps count only when it also names a picture; otherwise the slider moves
    // by 1 and 10.
    const bool ownSteps = steps != nullptr && steps->thumbPicture != 0;
    const int line = ownSteps ? steps->lineStep : kSliderLineStep;
    const int pageStep = ownSteps ? steps->pageStep : kSliderPageStep;
    const Range range = ScrollRange(control.window);
    // At 195 in a range of 0 to 200, a page to the right gives 205 and is cut to 200. std::clamp
    // needs a lower bound not above the upper one, so a reversed range is reduced to its minimum.
    const int position =
        std::clamp(MovedPosition(Position(control.window), LOWORD(wParam), wParam, line, pageStep, false),
                   range.minimum, std::max(range.minimum, range.maximum));
    SetControlValueAndApply(context, &page, control, static_cast<std::uint32_t>(position));
    RefreshPage(context, &page, false);
    return true;
}

}  // namespace

// May be called when no arrow is pressed. The handle is cleared in every case, so a destroyed
// window is not asked about again.
void ReleasePressedArrow() {
    if (pressedArrow != nullptr && IsWindow(pressedArrow))
        DestroyWindow(pressedArrow);
    pressedArrow = nullptr;
}

// One width serves the drawn arrows, the thumb and the test of where the mouse was pressed. They
// must go on sharing it, or a press would no longer match the picture.
int GetScrollArrowWidth() { return GetSystemMetrics(SM_CXHSCROLL); }

int InitSpinScrollBar(PrinterContext& context, PageState& page, ControlState& control) {
    Range range = SpinRange(context, control);
    // The query starts with the control's own range, maximum before minimum. A page extension
    // replaces it by setting `answered` to 1; any other value leaves the range as it was.
    SpinRangeQuery query{control.record, static_cast<std::uint32_t>(range.maximum),
                         static_cast<std::uint32_t>(range.minimum)};
    BroadcastPageEvent(context, ExtensionEvent::SpinRange, &query);
    if (query.answered == 1)
        range = {static_cast<int>(query.minimum), static_cast<int>(query.maximum)};
    if (control.window != nullptr)
        SendMessageW(control.window, SBM_SETRANGE, static_cast<WPARAM>(range.minimum), range.maximum);
    // The refresh has to follow the range: a scroll bar keeps its position inside its range, so a
    // position set first could be cut to the old one.
    RefreshControl(context, page, control);
    return 0;
}

void RefreshSpinScrollBar(PrinterContext& context, PageState&, ControlState& control) {
    if (control.window == nullptr)
        return;
    int position = ValueIdOf(context, control);
    // The display unit may have changed since the last refresh, and the limits with it. The range
    // is corrected before the position is set, for the same reason as in InitSpinScrollBar, and
    // the stored item units are converted into display units.
    if (ShowsLength(control)) {
        const Range range = SpinRange(context, control);
        if (ScrollRange(control.window) != range)
            SendMessageW(control.window, SBM_SETRANGE, static_cast<WPARAM>(range.minimum), range.maximum);
        position = static_cast<int>(ItemToDisplayUnits(context, 0, position));
    }
    // Setting a position redraws the bar at once; an unchanged one is left to the bar's own paint.
    if (Position(control.window) != position)
        SendMessageW(control.window, SBM_SETPOS, static_cast<WPARAM>(position), TRUE);
}

bool SpinScrollBarMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                          WPARAM wParam, LPARAM lParam) {
    // A window's own scroll bar sends a null lParam, which would equal the handle of a control
    // without a window; hence the separate test for null.
    if (message != WM_VSCROLL || reinterpret_cast<HWND>(lParam) != control.window ||
        control.window == nullptr || control.disabled())
        return false;
    // The record's step is used for page moves alone, and a step of 0 counts as none. The arrows
    // move by 1.
    const NumericValue* record = NumericRecordOf(context, control);
    const int pageStep =
        record != nullptr && StepOf(*record) != 0 ? static_cast<int>(StepOf(*record)) : kSpinPageStep;
    const Range range = ScrollRange(control.window);
    // In a range of -100 to 100, a page up from 95 by 10 gives 105 and is cut to 100.
    int position =
        std::clamp(MovedPosition(Position(control.window), LOWORD(wParam), wParam, 1, pageStep, true),
                   range.minimum, std::max(range.minimum, range.maximum));
    // For a length the position is in display units. The extensions are told that number before it
    // is converted into the item units that are stored; what they write into `moved` is not read
    // back.
    if (ShowsLength(control)) {
        NumericControlValue moved{control.record, static_cast<std::uint32_t>(position)};
        BroadcastPageEvent(context, ExtensionEvent::SpinMoved, &moved);
        position = static_cast<int>(DisplayUnitsToItem(context, 0, position));
    }
    // Only the item changes here, not the bar. The next step starts from SBM_GETPOS, so
    // RefreshSpinScrollBar must have moved the bar by then, or the step would start from the old
    // position.
    SetRowValueId(context, control.itemRow, static_cast<std::uint32_t>(position));
    // Posted, so the linked control handles it after this handler has returned. A linked control
    // that is not on this page or has no window is passed over.
    if (const ControlState* linked = FindControlState(page, control.record->linkedControl);
        linked != nullptr && linked->window != nullptr)
        PostMessageW(linked->window, WM_PAINT, 0, 0);
    // The parent of a page is the property sheet; PSM_CHANGED makes it enable its Apply button.
    if (HWND frame = GetParent(page.window); frame != nullptr)
        SendMessageW(frame, PSM_CHANGED, reinterpret_cast<WPARAM>(page.window), 0);
    return true;
}

int InitSliderScrollBar(PrinterContext& context, PageState&, ControlState& control) {
    if (control.itemRow == nullptr || control.window == nullptr)
        return 0;
    // A slider without a numeric record runs from 0 to 200. SIF_RANGE sets the range and nothing
    // else; the position comes with the refresh.
    const NumericValue* record = NumericRecordOf(context, control);
    SCROLLINFO info{};
    info.cbSize = sizeof(SCROLLINFO);
    info.fMask = SIF_RANGE;
    info.nMin = record != nullptr ? record->minimum : 0;
    info.nMax = record != nullptr ? record->maximum : kPlainSliderMaximum;
    SendMessageW(control.window, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
    SendMessageW(control.window, SBM_ENABLE_ARROWS, ESB_ENABLE_BOTH, 0);
    return 1;
}

void RefreshSliderScrollBar(PrinterContext& context, PageState&, ControlState& control) {
    if (control.window != nullptr)
        SendMessageW(control.window, SBM_SETPOS, static_cast<WPARAM>(ValueIdOf(context, control)), TRUE);
}

void RefreshPictureScrollBar(PrinterContext& context, PageState& page, ControlState& control) {
    // The position must be set first: setting it makes the bar redraw itself, which would cover
    // the drawn slider, and the painting reads the position back from the bar.
    RefreshSliderScrollBar(context, page, control);
    PaintPictureScrollBar(context, page, control);
}

bool SliderScrollBarMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                            WPARAM wParam, LPARAM lParam) {
    if (control.window == nullptr)
        return false;
    switch (message) {
        case WM_HSCROLL:
            if (reinterpret_cast<HWND>(lParam) != control.window || control.disabled())
                return false;
            return OnSliderScroll(context, page, control, wParam);
        case WM_CTLCOLORSCROLLBAR: {
            // Only a picture scroll bar whose record names a picture gets the null brush, which
            // paints nothing. It is a stock object, so nobody has to delete it.
            const ScrollSteps* steps = GetControlExtra<ScrollSteps>(control);
            if (reinterpret_cast<HWND>(lParam) != control.window ||
                control.type() != ControlType::PictureScrollBar || steps == nullptr ||
                steps->thumbPicture == 0)
                return false;
            SetWindowLongPtrW(page.window, DWLP_MSGRESULT,
                              reinterpret_cast<LONG_PTR>(GetStockObject(NULL_BRUSH)));
            return true;
        }
        case WM_LBUTTONDOWN: {
            if (control.type() != ControlType::PictureScrollBar)
                return false;
            const int arrow = GetScrollArrowWidth();
            const int x = static_cast<short>(LOWORD(lParam));
            RECT client{};
            GetClientRect(control.window, &client);
            // With a bar 200 wide and arrows of 17, an x up to 17 presses the left arrow and one
            // from 183 the right; between them lies the track, where no arrow is shown. The false
            // result leaves the press to the scroll bar, whose tracking sends the WM_HSCROLL.
            if (x > arrow && x < client.right - arrow)
                ReleasePressedArrow();
            else
                PressArrow(context, control.window, x >= client.right - arrow);
            return false;
        }
    }
    return false;
}

void PaintPictureScrollBar(PrinterContext& context, PageState&, ControlState& control) {
    if (control.window == nullptr)
        return;
    HDC dc = GetControlPaintDC(context, control.window);
    const Range range = ScrollRange(control.window);
    // An empty range would make the thumb's division below a division by zero. This exit has to
    // give the DC back as the last line does.
    if (range.maximum == range.minimum) {
        ReleaseControlPaintDC(context, control.window, dc);
        return;
    }
    const int position = Position(control.window);
    const int arrow = GetScrollArrowWidth();
    RECT client{};
    GetClientRect(control.window, &client);
    const RECT left{client.left, client.top, client.left + arrow, client.bottom};
    const RECT right{client.right - arrow, client.top, client.right, client.bottom};
    const RECT track{left.right, client.top, right.left, client.bottom};
    // The drawing order matters: the picture first, then the arrows, and the thumb on top of them.
    if (const ScrollSteps* steps = GetControlExtra<ScrollSteps>(control))
        DrawTrackPicture(context, control.window, dc, track, steps->thumbPicture);
    const int middle = (client.top + client.bottom) / 2;
    const COLORREF barColour = GetSysColor(COLOR_MENUTEXT);
    DrawCustomButton(context, nullptr, dc, left, kRaisedFace, false, false);
    DrawMinusBar(dc, left.left + kArrowInset, left.right - kBarInset, middle, barColour);
    DrawCustomButton(context, nullptr, dc, right, kRaisedFace, false, false);
    DrawMinusBar(dc, right.left + kArrowInset, right.right - kBarInset, middle, barColour);
    DrawPlusBar(dc, right, barColour);
    // The thumb's travel is the track less its own width, divided down (not rounded).
    const std::int64_t travel = track.right - track.left - arrow;
    // With a client width of 200 and arrows of 17, the track runs from 17 to 183 and the travel is
    // 166 - 17 = 149. In a range of 0 to 200, position 100 gives 17 + 74 = 91, and 200 gives 166,
    // where the thumb touches the right arrow. The 64-bit product cannot overflow with large
    // ranges.
    const int thumbLeft =
        track.left + static_cast<int>(travel * (position - range.minimum) / (range.maximum - range.minimum));
    const bool focused = GetFocus() == control.window;
    DrawCustomButton(context, nullptr, dc, {thumbLeft, client.top, thumbLeft + arrow, client.bottom},
                     kRaisedFace, focused, focused);
    ReleaseControlPaintDC(context, control.window, dc);
}

int InitTrackbarControl(PrinterContext& context, PageState&, ControlState& control) {
    if (control.itemRow == nullptr || control.window == nullptr)
        return 0;
    const NumericValue* record = NumericRecordOf(context, control);
    const int minimum = record != nullptr ? record->minimum : 0;
    const int maximum = record != nullptr ? record->maximum : kPlainSliderMaximum;
    // TBM_SETRANGE takes both bounds in one lParam, so each must fit 16 bits. It is sent before
    // the position, which a trackbar keeps inside its range, and without a redraw, since
    // TBM_SETPOS redraws.
    SendMessageW(control.window, TBM_SETRANGE, FALSE, MAKELPARAM(minimum, maximum));
    SendMessageW(control.window, TBM_SETPOS, TRUE, ValueIdOf(context, control));
    return 1;
}

void RefreshTrackbarControl(PrinterContext& context, PageState&, ControlState& control) {
    // Setting the position by message sends no WM_HSCROLL, so a refresh does not come back as a
    // change by the user.
    if (control.window != nullptr && control.itemRow != nullptr)
        SendMessageW(control.window, TBM_SETPOS, TRUE, ValueIdOf(context, control));
}

bool TrackbarControlMessage(PrinterContext& context, PageState&, ControlState& control, UINT message, WPARAM,
                            LPARAM lParam) {
    if (message != WM_HSCROLL || reinterpret_cast<HWND>(lParam) != control.window ||
        control.itemRow == nullptr)
        return false;
    // The trackbar moves its thumb itself and keeps it in range. The scroll code is therefore not
    // evaluated; the position it has reached is read and stored.
    SetRowValueId(context, control.itemRow,
                  static_cast<std::uint32_t>(SendMessageW(control.window, TBM_GETPOS, 0, 0)));
    return true;
}

}  // namespace kelm::ui
