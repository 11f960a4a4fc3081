// The window procedure of the pages' controls: the page extensions see each message first; then
// pictures paint without flicker, clicks on pictures change values, the hand shows over what may
// be clicked, edits filter what is typed or pasted, and step buttons repeat while held.
#include "controls/control_window.h"

#include <windows.h>

#include <windowsx.h>

#include "controls/control_window_parts.h"
#include "controls/text_controls.h"
#include "engine/control_types.h"
#include "engine/page_procedures.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/options/option_access.h"
#include "model/rules/rule_queries.h"
#include "preview/option_pictures.h"

namespace kelm::ui {
namespace {

constexpr std::uint16_t kWhitePictureId = 2039;  // a picture drawn on white
constexpr int kBalloonGap = 4;                   // below the control
constexpr LONG kNoCell = -32768;                 // an icon-list anchor far left of any cell

// Handlers end here when they want the control's normal behaviour as well; returning without this
// call swallows the message.
LRESULT PassOn(const ControlState& control, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return control.savedProc != nullptr ? CallWindowProcW(control.savedProc, window, message, wParam, lParam)
                                        : DefWindowProcW(window, message, wParam, lParam);
}

// An ordinary push button has no RepeatSteps attached, so none of the press, key or focus handling
// for repeats applies to it.
bool IsStepButton(const ControlState& control) {
    return control.type() == ControlType::PushButton && GetControlExtra<RepeatSteps>(control) != nullptr;
}

bool IsDrawnScrollBar(const ControlState& control) { return control.type() == ControlType::PictureScrollBar; }

bool IsPicture(const ControlState& control) {
    return control.type() == ControlType::OptionPicture || control.type() == ControlType::ValueIcon;
}

// The union of the two equals the outer rectangle just when the inner one adds nothing to it. An
// outer span of 0 to 100 with an inner one of 20 to 120 gives 0 to 120, so it does not enclose;
// two equal rectangles do enclose each other.
bool Encloses(const RECT& outer, const RECT& inner) {
    RECT both{};
    UnionRect(&both, &outer, &inner);
    return EqualRect(&both, &outer) != FALSE;
}

// Paints inside one BeginPaint and EndPaint pair. The clip region is cut down before any drawing,
// so windows lying above the control are not painted over and then redrawn.
LRESULT PaintPictureControl(PrinterContext& context, PageState& page, ControlState& control, HWND window) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    RECT own{};
    GetWindowRect(window, &own);
    // Siblings above the control that only overlap it keep their pixels; one that encloses the
    // control is its frame and is painted over.
    for (HWND above = GetWindow(window, GW_HWNDPREV); above != nullptr;
         above = GetWindow(above, GW_HWNDPREV)) {
        if (!IsWindowVisible(above))
            continue;
        RECT other{};
        GetWindowRect(above, &other);
        if (Encloses(other, own))
            continue;
        // GetWindowRect answers in screen co-ordinates, while the clip region of this DC is in the
        // control's client co-ordinates.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&other), 2);
        ExcludeClipRect(dc, other.left, other.top, other.right, other.bottom);
    }
    // While this field is set, GetControlPaintDC hands out this DC, with the siblings already
    // clipped away, and ReleaseControlPaintDC leaves it alone. It has to be cleared before
    // EndPaint, after which the handle is no longer valid.
    BalloonState& balloon = Sheet(context).balloon;
    balloon.sharedPaintDC = dc;
    if (control.type() == ControlType::OptionPicture) {
        PaintOptionPicture(context, page, control, nullptr, nullptr);
    } else {
        // Cleared before the scroll bar is painted, so a GetControlPaintDC call made from there
        // gets a DC of its own.
        balloon.sharedPaintDC = nullptr;
        PaintPictureScrollBar(context, page, control);
    }
    balloon.sharedPaintDC = nullptr;
    EndPaint(window, &paint);
    return 0;
}

// Decides which controls EraseControlBackground fills. Option pictures other than the white one
// and those with id 0 leave the erase message to the saved procedure.
bool ErasesOwnBackground(const ControlState& control) {
    switch (control.type()) {
        case ControlType::PresetList:
        case ControlType::OwnerDrawList:
            return true;
        case ControlType::OptionPicture:
            return control.id() == kWhitePictureId || control.id() == 0;
        default:
            return false;
    }
}

// A disabled control gets the button face, so it looks greyed; an enabled one gets white. The
// brushes belong to the sheet or to the system, so none is deleted here. The result 1 tells
// Windows that the background is done.
LRESULT EraseControlBackground(PrinterContext& context, ControlState& control, HWND window, HDC dc) {
    RECT client{};
    GetClientRect(window, &client);
    EngineFields& engine = Sheet(context).engine;
    HBRUSH brush = nullptr;
    if (!IsWindowEnabled(window))
        brush = engine.buttonFaceBrush != nullptr ? engine.buttonFaceBrush : GetSysColorBrush(COLOR_BTNFACE);
    else if (control.type() == ControlType::OwnerDrawList || engine.whiteBrush == nullptr)
        brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    else
        brush = engine.whiteBrush;
    FillRect(dc, &client, brush);
    return 1;
}

// Another window over the point takes the pointer: a child of the page without a control, or a
// control later in record order. A frame round the control (a group box, a tab) does not.
bool IsCoveredAt(PrinterContext& context, PageState& page, ControlState& control, HWND window, POINT screen) {
    RECT own{};
    GetWindowRect(window, &own);
    // First pass: visible children of the page for which no control is found. Those with a control
    // are left to the second pass, which can judge them by record order.
    for (HWND child = GetWindow(page.window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (child == window || !IsWindowVisible(child) ||
            FindControlByWindow(context, &page, child) != nullptr)
            continue;
        RECT other{};
        GetWindowRect(child, &other);
        if (!Encloses(other, own) && PtInRect(&other, screen))
            return true;
    }
    // The start is worked out from the control's address, so `control` must be an element of
    // page.controls and not a copy. For the control at index 3 the walk begins at index 4.
    for (auto it = page.controls.begin() + (&control - page.controls.data()) + 1; it != page.controls.end();
         ++it) {
        if (it->hidden() || it->window == nullptr || it->type() == ControlType::TabControl)
            continue;
        RECT other{};
        GetWindowRect(it->window, &other);
        // Here the right and bottom edges count as inside, while PtInRect above leaves them out:
        // for a window from 10 to 50, x = 50 covers in this loop but not in the first.
        if (!Encloses(other, own) && screen.x >= other.left && screen.x <= other.right &&
            screen.y >= other.top && screen.y <= other.bottom)
            return true;
    }
    return false;
}

// Whether the point (relative to the control) lies on a picture of a value that may be chosen.
bool IsOnChoosablePicture(PrinterContext& context, ControlState& control, POINT point) {
    if (control.option == nullptr || control.record->linkedControl == 0 || control.id() == kWhitePictureId ||
        control.id() == 0)
        return false;
    // A picture row stands for a value when its picture id equals the value id. Rows may overlap,
    // so a row whose value is hidden, disabled or not in this option does not end the search; a
    // later row under the same point can still answer true.
    const std::span<const ListValue> values = GetListValues(context, *control.option);
    for (const PictureControlRow& row : context.tables->pictures) {
        const RECT area{row.left, row.top, row.left + row.width, row.top + row.height};
        if (!PtInRect(&area, point))
            continue;
        for (const ListValue& value : values) {
            if (value.valueId == row.pictureId && !IsValueHidden(context, control.option, value.valueId) &&
                !IsValueDisabled(context, control.option, value.valueId))
                return true;
        }
    }
    return false;
}

// A first test by type and state. TrackClickable then decides whether the exact point is hot.
bool IsClickable(const ControlState& control) {
    if (control.hidden() || control.disabled())
        return false;
    switch (control.type()) {
        case ControlType::OptionPicture:
        case ControlType::ValueIcon:
        case ControlType::PresetList:
            return true;
        case ControlType::OwnerDrawList:
            return control.id() != ControlId::KLX_IDC_OPTION_CHOICE_OPTION;
        default:
            return false;
    }
}

// The result of one pointer test: `hot` asks for the hand cursor, and an empty anchor leaves the
// balloon's place to BalloonAnchor.
struct Tracking {
    bool hot = false;
    std::optional<POINT> anchor;  // in the control's client co-ordinates
};

Tracking TrackClickable(PrinterContext& context, PageState& page, ControlState& control, POINT point) {
    Tracking tracking;
    if (control.type() == ControlType::OwnerDrawList || control.type() == ControlType::PresetList) {
        tracking.hot = true;
    } else if (control.id() == ControlId::KLX_IDC_BASIC_BMP_PRINTER) {
        // Reset on each move, so that the text of the region last hit does not stay with the
        // control once the pointer has left that region.
        control.textId = 0;
        if (std::optional<PrinterPictureHit> hit = HitPrinterPicture(context, page, point)) {
            tracking.hot = true;
            control.textId = hit->region->value;
            tracking.anchor = POINT{hit->rectangle.right, hit->rectangle.top};
        }
    } else {
        tracking.hot = IsOnChoosablePicture(context, control, point);
    }
    // A control linked to another one is hot only if the click would reach a target that is shown
    // and enabled. ReleaseClick makes the same test, so the hand does not promise a click that
    // would then be passed on.
    if (tracking.hot && control.record->linkedControl != 0) {
        PageState* targetPage = nullptr;
        ControlState* target = FindClickTarget(context, page, control, targetPage);
        if (target == nullptr || target->hidden() || target->disabled())
            tracking.hot = false;
    }
    return tracking;
}

// The answer is in the control's client co-ordinates, by default at the left edge just below the
// control; TrackPointer converts it to the page's.
POINT BalloonAnchor(PrinterContext& context, ControlState& control, HWND window, POINT point) {
    RECT client{};
    GetClientRect(window, &client);
    POINT anchor{0, client.bottom + kBalloonGap};
    if (control.type() == ControlType::PresetList) {
        // Only the first row of cells has balloons; left of the list stands for no cell.
        const ControlSizeRow* cell = FindControlSize(context, control.id());
        anchor.x = kNoCell;
        // The integer division finds the cell and the anchor goes to its middle: with cells 32
        // wide, x = 70 lies in cell 2 and gives 64 + 16 = 80. A point below the first row keeps
        // kNoCell.
        if (cell != nullptr && cell->width > 0 && point.y >= 0 && point.y < cell->height)
            anchor.x = point.x / cell->width * cell->width + cell->width / 2;
    }
    return anchor;
}

// The arrow of a drawn scroll bar under the point that cannot step further.
bool IsOnArrowAtLimit(PrinterContext& context, ControlState& control, HWND window, POINT point) {
    if (control.option == nullptr || control.itemRow == nullptr)
        return false;
    const ValueData* data = GetOptionValues(context, control.option->item);
    const auto* numeric = data != nullptr ? std::get_if<NumericValue>(data) : nullptr;
    if (numeric == nullptr)
        return false;
    RECT client{};
    GetClientRect(window, &client);
    const int arrow = GetSystemMetrics(SM_CXHSCROLL);
    // Read as a signed number, so that a range reaching below zero compares correctly with its
    // limits.
    const auto value = static_cast<std::int32_t>(GetRowValueId(context, control.itemRow));
    // Each arrow is taken to be as wide as the system's scroll arrow. With arrows of 17 on a bar
    // 200 wide, x from 0 to 16 is the left one and from 183 the right one. In a range of 25 to
    // 400, the value 400 blocks the right arrow and leaves the left one working; between the
    // arrows the answer is false.
    if (point.x < arrow)
        return value <= numeric->minimum;
    if (point.x >= client.right - arrow)
        return value >= numeric->maximum;
    return false;
}

// Windows sends the hit test whenever the pointer moves over the control, so the cursor and the
// balloon are kept up to date from here. The point arrives in screen co-ordinates, unlike the one
// in the button messages.
LRESULT TrackPointer(PrinterContext& context, PageState& page, ControlState& control, HWND window,
                     WPARAM wParam, LPARAM lParam) {
    const POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // For a covered point this returns before the cursor and the balloon are touched.
    if (IsCoveredAt(context, page, control, window, screen))
        return PassOn(control, window, WM_NCHITTEST, wParam, lParam);
    const POINT point = ScreenToClientPoint(window, screen);
    Tracking tracking;
    if (IsClickable(control))
        tracking = TrackClickable(context, page, control, point);
    if (tracking.hot)
        ShowHandCursor(context);
    else
        RestoreSavedCursor(context);
    POINT anchor = tracking.anchor.value_or(BalloonAnchor(context, control, window, point));
    MapWindowPoints(window, page.window, &anchor, 1);
    TrackBalloonTip(context, &control, page.window, anchor.x, anchor.y);
    // Static controls and group boxes may answer a hit test as transparent, which would send the
    // mouse messages to the window behind them. HTCLIENT keeps the clicks coming here.
    switch (control.type()) {
        case ControlType::StaticText:
        case ControlType::OptionPicture:
        case ControlType::ValueIcon:
        case ControlType::GroupBox:
            return HTCLIENT;
        case ControlType::PictureScrollBar:
            // With an answer other than HTCLIENT, the press does not arrive as WM_LBUTTONDOWN, so
            // an arrow at its limit does nothing.
            if (IsOnArrowAtLimit(context, control, window, point))
                return HTERROR;
            break;
        default:
            break;
    }
    return PassOn(control, window, WM_NCHITTEST, wParam, lParam);
}

// Carries out a click when the button comes up. A picture, or any control while the hand shows,
// passes its click to the target that FindClickTarget names; whatever cannot be carried out falls
// back to PassOn, so the control still sees its button-up.
LRESULT ReleaseClick(PrinterContext& context, PageState& page, ControlState& control, HWND window,
                     UINT message, WPARAM wParam, LPARAM lParam) {
    // Posted for each control, whatever its type: HandleControlMessage ignores the message for
    // controls that are not step buttons, and wParam 0 does not start a repeat.
    PostMessageW(window, PageMessage::StepRepeat, 0, 0);
    PressHandCursor(context, false);
    // No return here: the check list's handler sees the release first, and the message then goes
    // on through the tests below.
    if (control.type() == ControlType::CheckList)
        DispatchControlMessage(context, page, control, message, wParam, lParam);
    if (IsDrawnScrollBar(control) && (control.hidden() || control.disabled()))
        return 0;
    if (!IsPicture(control) && !IsHandShowing(context))
        return PassOn(control, window, message, wParam, lParam);
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT client{};
    GetClientRect(window, &client);
    // Letting go outside the control cancels the click.
    if (!PtInRect(&client, point))
        return PassOn(control, window, message, wParam, lParam);
    if (control.id() == ControlId::KLX_IDC_BASIC_BMP_PRINTER) {
        ClickPrinterPicture(context, page, point);
        return 0;
    }
    // The target may lie on another page than the clicked picture, so FindClickTarget also sets
    // targetPage, and the activation must use that page and not `page`.
    PageState* targetPage = nullptr;
    ControlState* target = FindClickTarget(context, page, control, targetPage);
    if (target == nullptr || target->hidden() || target->disabled())
        return PassOn(control, window, message, wParam, lParam);
    const ControlTypeRow* row = FindControlType(target->type());
    // The type's activate handler changes the value. When there is no handler, or it answers
    // false, the click counts as not handled, and neither the focus nor the page is touched.
    if (row == nullptr || row->activate == nullptr ||
        !row->activate(context, *targetPage, *target, message, wParam, lParam))
        return PassOn(control, window, message, wParam, lParam);
    if (target->window != nullptr)
        SetFocus(target->window);
    // Posted and not sent, so the page deals with it after this click has returned.
    PostMessageW(page.window, WM_PAINT, 0, 0);
    return 0;
}

LRESULT PressDrawnScrollBar(PrinterContext& context, PageState& page, ControlState& control, HWND window,
                            UINT message, WPARAM wParam, LPARAM lParam) {
    if (control.hidden() || control.disabled())
        return 0;
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The value may have reached its limit since the last hit test, so the arrow is tested again
    // at the press.
    if (IsOnArrowAtLimit(context, control, window, point))
        return 0;
    TrackBalloonTip(context, nullptr, page.window, 0, 0);
    // The slider handler prepares the tracking, which the scroll bar's own procedure then runs.
    SliderScrollBarMessage(context, page, control, message, wParam, lParam);
    const LRESULT result = PassOn(control, window, message, wParam, lParam);
    // That tracking can consume the button-up, so ReleaseClick may not see it, and the arrow has
    // to be released here, after PassOn has returned.
    ReleasePressedArrow();  // the scroll bar tracked the mouse inside its own procedure
    return result;
}

LRESULT FilterCharacter(PrinterContext& context, PageState& page, ControlState& control, HWND window,
                        WPARAM wParam, LPARAM lParam) {
    const auto character = static_cast<wchar_t>(wParam);
    switch (control.type()) {
        case ControlType::CheckList:
            DispatchControlMessage(context, page, control, WM_CHAR, wParam, lParam);
            break;
        case ControlType::NumericEdit:
        case ControlType::TextEdit:
            // Backspace removes text and so skips the filter. Any other character, including
            // control characters such as the 0x16 that Ctrl+V produces, is put to AcceptsEditText,
            // and a refused one never reaches the edit.
            if (character != VK_BACK &&
                !AcceptsEditText(context, control, window, std::wstring_view(&character, 1)))
                return 0;
            break;
        default:
            break;
    }
    return PassOn(control, window, WM_CHAR, wParam, lParam);
}

}  // namespace

namespace {

LRESULT PasteText(PrinterContext& context, ControlState& control, HWND window, WPARAM wParam, LPARAM lParam) {
    // A text edit without an item row has no value to check the text against, so its paste goes
    // straight to the edit.
    const bool filtered = control.type() == ControlType::NumericEdit ||
                          (control.type() == ControlType::TextEdit && control.itemRow != nullptr);
    if (!filtered)
        return PassOn(control, window, WM_PASTE, wParam, lParam);
    std::wstring text;
    if (OpenClipboard(window)) {
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
                // The length is bounded by the size of the memory block, because the data may lack
                // a terminator: a block of 12 bytes yields at most 6 characters. The text is
                // copied, since the pointer is good only until the unlock; the handle stays the
                // clipboard's and is not freed.
                text.assign(chars, wcsnlen(chars, GlobalSize(data) / sizeof(wchar_t)));
                GlobalUnlock(data);
            }
        }
        // Closed before PassOn, because the edit's own procedure opens the clipboard again to do
        // the paste.
        CloseClipboard();
    }
    // The text is accepted or refused as a whole and never trimmed. If the clipboard could not be
    // read, the text put to the test is empty.
    if (!AcceptsEditText(context, control, window, text))
        return 0;
    return PassOn(control, window, WM_PASTE, wParam, lParam);
}

// A quick second press arrives as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN. Both come here, so
// fast clicking on a step button starts a repeat each time.
LRESULT PressControl(PrinterContext& context, PageState& page, ControlState& control, HWND window,
                     UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN)
        PressHandCursor(context, true);
    // The nonzero message number in wParam marks a start. It is posted so that the button's own
    // procedure handles the press first and the repeat begins from the queue.
    if (IsStepButton(control))
        PostMessageW(window, PageMessage::StepRepeat, message, 0);
    if (IsDrawnScrollBar(control))
        return PressDrawnScrollBar(context, page, control, window, message, wParam, lParam);
    return PassOn(control, window, message, wParam, lParam);
}

// A held Space repeats its key-down; only the first press starts the repeat.
constexpr LPARAM kKeyWasDown = 0x40000000;

LRESULT KeyDown(PrinterContext& context, PageState& page, ControlState& control, HWND window, WPARAM wParam,
                LPARAM lParam) {
    // Repeated key-downs of Space start nothing new but still go on to the button's procedure.
    if (wParam == VK_SPACE && IsStepButton(control)) {
        if ((lParam & kKeyWasDown) == 0)
            PostMessageW(window, PageMessage::StepRepeat, WM_KEYDOWN, 0);
    } else if ((wParam == VK_UP || wParam == VK_DOWN) && control.type() == ControlType::NumericEdit &&
               (control.flags & ControlFlag::NoArrowKeySteps) == 0) {
        // Up steps the value up and Down steps it down. Returning 0 keeps the key from the edit,
        // which would otherwise move its caret.
        StepNumericEdit(context, page, control, wParam == VK_UP);
        return 0;
    }
    return PassOn(control, window, WM_KEYDOWN, wParam, lParam);
}

// A case that returns replaces the control's normal handling, while one that breaks adds to it and
// ends in PassOn. Whoever adds a message here has to choose between the two.
LRESULT HandleControlMessage(PrinterContext& context, PageState& page, ControlState& control, HWND window,
                             UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            if (control.type() == ControlType::OptionPicture || IsDrawnScrollBar(control))
                return PaintPictureControl(context, page, control, window);
            break;
        case WM_KILLFOCUS:
            if (control.type() == ControlType::NumericEdit)
                DispatchControlMessage(context, page, control, message, wParam, lParam);
            else if (IsDrawnScrollBar(control))
                InvalidateRect(window, nullptr, FALSE);
            // When the focus or the capture goes elsewhere, the key-up or button-up may never
            // arrive, so both messages post the stop themselves; otherwise a step button could go
            // on repeating.
            if (IsStepButton(control))
                PostMessageW(window, PageMessage::StepRepeat, 0, 0);
            break;
        case WM_CAPTURECHANGED:
            if (IsStepButton(control))
                PostMessageW(window, PageMessage::StepRepeat, 0, 0);
            break;
        case WM_SETCURSOR:
            // The nonzero answer ends the cursor handling; passed on, the message would put the
            // class's cursor back in place of the hand.
            if (IsHandShowing(context))
                return 1;
            break;
        case WM_ERASEBKGND:
            if (ErasesOwnBackground(control))
                return EraseControlBackground(context, control, window, reinterpret_cast<HDC>(wParam));
            break;
        case WM_NCHITTEST:
            return TrackPointer(context, page, control, window, wParam, lParam);
        case WM_KEYDOWN:
            return KeyDown(context, page, control, window, wParam, lParam);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return PressControl(context, page, control, window, message, wParam, lParam);
        case WM_KEYUP:
            if (wParam == VK_SPACE && IsStepButton(control))
                PostMessageW(window, PageMessage::StepRepeat, 0, 0);
            break;
        case WM_LBUTTONUP:
            return ReleaseClick(context, page, control, window, message, wParam, lParam);
        case WM_MOUSEMOVE:
            if ((wParam & MK_LBUTTON) != 0)
                PressHandCursor(context, true);
            break;
        case WM_RBUTTONDOWN:
            // A right press while the left button is held is turned into a left release at the
            // same point, so it ends the press through ReleaseClick.
            if ((wParam & MK_LBUTTON) != 0)
                PostMessageW(window, WM_LBUTTONUP, wParam, lParam);
            break;
        case WM_CHAR:
            return FilterCharacter(context, page, control, window, wParam, lParam);
        case WM_PASTE:
            return PasteText(context, control, window, wParam, lParam);
        case PageMessage::StepRepeat:
            // wParam holds the message that began the press, WM_KEYDOWN or a mouse message, and is
            // handed to RunAutoRepeat; 0 is the stop. The message is the pages' own, so it is not
            // passed on to the control's procedure.
            if (wParam != 0 && IsStepButton(control))
                RunAutoRepeat(context, page, control, window, static_cast<UINT>(wParam));
            return 0;
        default:
            break;
    }
    return PassOn(control, window, message, wParam, lParam);
}

}  // namespace

// Entry point for each message of a subclassed control. It finds the context, page and control
// belonging to the window, offers the message to DispatchDialogMessage, and hands what is left to
// HandleControlMessage. An answer of 1 from the dispatch ends the message with the result 0.
LRESULT CALLBACK ControlSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (GetWindowRecord(window) == nullptr)
        return 0;
    std::optional<ControlWindowParts> parts = FindControlWindowParts(window);
    if (!parts) {
        // Without its context the window's own procedure is its class's.
        auto own = reinterpret_cast<WNDPROC>(GetClassLongPtrW(window, GCLP_WNDPROC));
        // The comparison with this procedure prevents endless recursion in case the class itself
        // is registered with it.
        return own != nullptr && own != ControlSubclassProc
                   ? CallWindowProcW(own, window, message, wParam, lParam)
                   : DefWindowProcW(window, message, wParam, lParam);
    }
    PrinterContext& context = *parts->context;
    PageState& page = *parts->page;
    ControlState& control = *parts->control;
    if (DispatchDialogMessage(context, &page, &control, message, wParam, lParam) == 1)
        return 0;
    return HandleControlMessage(context, page, control, window, message, wParam, lParam);
}

// Without a text, the answer is the average character width and the height of the font selected in
// the DC. An empty string is not the same as null: it is measured as text.
SIZE MeasureText(HDC dc, const wchar_t* text) {
    SIZE size{};
    if (text != nullptr) {
        GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
        return size;
    }
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return SIZE{metrics.tmAveCharWidth, metrics.tmHeight};
}

// The result can be null when GetDC fails, and callers pair it with ReleaseControlPaintDC. Outside
// a paint the DC is clipped to the client area; inside one, the shared DC already carries its own
// clipping.
HDC GetControlPaintDC(PrinterContext& context, HWND window) {
    if (HDC shared = Sheet(context).balloon.sharedPaintDC)
        return shared;
    HDC dc = GetDC(window);
    if (dc != nullptr) {
        RECT client{};
        GetClientRect(window, &client);
        IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
    }
    return dc;
}

// The shared DC is ended by EndPaint in PaintPictureControl and must not go to ReleaseDC. It is
// recognised by comparison with the field, so a DC obtained during a paint has to be given back
// before that paint clears the field.
void ReleaseControlPaintDC(PrinterContext& context, HWND window, HDC dc) {
    if (dc != nullptr && dc != Sheet(context).balloon.sharedPaintDC)
        ReleaseDC(window, dc);
}

}  // namespace kelm::ui
