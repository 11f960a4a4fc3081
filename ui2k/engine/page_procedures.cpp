/*
 * Runs the messages of the pages and sub-dialogs through PageDialogProc, which offers each one
 * first to the extension dispatch, then to the page's own handling, then to its controls, until
 * one of them answers. A page opens in two steps: WM_INITDIALOG binds the controls while the
 * window is disabled and engine.initialising is set, and a posted FitControls message lays them
 * out and ends that state. From then on most handlers finish in RefreshPage, which brings the
 * controls in line with the items. The page and control states hold the window handles from the
 * opening until ForgetPageWindows clears them.
 */
#include "engine/page_procedures.h"

#include <commctrl.h>
#include <prsht.h>

#include "controls/control_window.h"
#include "engine/control_lookup.h"
#include "engine/control_types.h"
#include "engine/lock_pictures.h"
#include "engine/page_refresh.h"
#include "engine/rule_interaction.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/tables/model_tables.h"
#include "platform/ini_reads.h"
#include "platform/spooler_reads.h"
#include "settings/environment/names.h"
#include "settings/resources/resource_libraries.h"

namespace kelm::ui {
namespace {

// Null until WM_INITDIALOG has stored the pointer: a dialog receives other messages before that
// one, so callers must test the result.
PrinterContext* ContextOf(HWND window) {
    return reinterpret_cast<PrinterContext*>(GetWindowLongPtrW(window, DWLP_USER));
}

void HideBalloon(PrinterContext& context, HWND window) {
    UpdateBalloonTip(context, nullptr, window, 0, 0, -1);
}

// Owner-drawn lists measure their entries while the dialog is being created, before it knows
// its context: the size rows are the same in every copy of the tables.
BOOL MeasureFromSizeTable(const PrinterContext* context, WPARAM wParam, LPARAM lParam) {
    const std::span<const ControlSizeRow> sizes =
        context != nullptr ? context->tables->controlSizes : GetControlSizeTable();
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    for (const ControlSizeRow& row : sizes) {
        if (row.controlId != LOWORD(wParam) || measure == nullptr)
            continue;
        // A width or height of zero or less in the row leaves the value that the system has
        // already put into the structure.
        if (row.width > 0)
            measure->itemWidth = static_cast<UINT>(row.width);
        if (row.height > 0)
            measure->itemHeight = static_cast<UINT>(row.height);
        return TRUE;
    }
    return FALSE;
}

// The controls that the rules hide go before the page is on screen, where hiding one costs no
// repaint; the first refresh finds them as the rules leave them.
void HideRuleHiddenControls(PrinterContext& context, PageState& page) {
    for (const ControlState& control : page.controls) {
        if (control.window != nullptr && control.option != nullptr && IsShownWindow(control.window) &&
            IsControlHidden(context, control.option, control.id()) != 0)
            ShowWindow(control.window, SW_HIDE);
    }
}

void InitialisePage(PrinterContext& context, PageState& page, HWND window) {
    EngineFields& engine = Sheet(context).engine;
    // Stays set until FitPageControls clears it. The window is disabled for the same span, so no
    // input reaches controls that are not yet filled and placed.
    engine.initialising = true;
    EnableWindow(window, FALSE);
    if (GetWindowTextLengthW(window) == 0)
        SetWindowTextW(window, GetPrinterName(context).c_str());
    BindPageControls(context, &page);
    RestoreAppWindowProcs(context, window);
    for (ControlState& control : page.controls) {
        // Null when the dialog has no such control. The state is kept all the same, which is why
        // the loops over page.controls test the window before using it.
        control.window = GetDlgItem(window, control.id());
        control.savedProc = nullptr;
        InitControl(context, page, control);
    }
    HideRuleHiddenControls(context, page);
    // Posted rather than called, so the fitting runs after WM_INITDIALOG has been answered.
    // Without it the page would stay disabled.
    PostMessageW(window, PageMessage::FitControls, 0, 0);
}

void PaintPage(PrinterContext& context, PageState& page) {
    if (page.window == nullptr)
        return;
    // Leaving without BeginPaint is allowed here: WM_PAINT is answered FALSE, so the default
    // dialog handling still validates the region.
    if (AnyItemChanged(context)) {
        RefreshPage(context, &page, false);
        return;
    }
    // BeginPaint erases first, and the erase refreshes the page: with nothing changed since, a
    // second refresh would show the same again.
    EngineFields& engine = Sheet(context).engine;
    // Both fields must be set before BeginPaint, which sends WM_ERASEBKGND from within the call.
    // EraseBackground compares paintingPage with its own page and reports back through
    // paintErased.
    engine.paintingPage = page.window;
    engine.paintErased = false;
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(page.window, &paint);
    // The refresh made during the erase counts only if no item has changed since; otherwise the
    // page is refreshed once more below.
    const bool refreshed = engine.paintErased && !AnyItemChanged(context);
    // Cleared before the null test, so a failed BeginPaint does not leave later erases looking
    // like part of this paint.
    engine.paintingPage = nullptr;
    if (dc == nullptr)
        return;
    if (!IsRectEmpty(&paint.rcPaint) && !refreshed)
        RefreshPage(context, &page, false);
    EndPaint(page.window, &paint);
}

void EraseBackground(PrinterContext& context, PageState& page, HWND window) {
    HideBalloon(context, window);
    if (page.window == nullptr)
        return;
    RefreshPage(context, &page, false);
    EngineFields& engine = Sheet(context).engine;
    // An erase outside PaintPage, or one during the opening, sets no mark, so the next paint does
    // its own refresh.
    if (engine.paintingPage == page.window && !engine.initialising)
        engine.paintErased = true;
}

POINT ScreenPointOf(HWND window, LPARAM lParam) {
    // The halves are signed: with the mouse captured, a point left of the client area can be
    // 0xfffb, which must be read as -5 and not as 65531.
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(window, &point);
    return point;
}

void RouteMouseMessage(PrinterContext& context, PageState& page, HWND window, UINT message, WPARAM wParam,
                       LPARAM lParam) {
    ControlState* control = nullptr;
    // The control that holds the capture comes first, so a drag begun in it keeps going to it
    // after the pointer has left its box. The control under the pointer is the fallback.
    if (HWND capture = GetCapture(); capture != nullptr)
        control = FindControlByWindow(context, &page, capture);
    if (control == nullptr)
        control = FindControlAtPoint(page, ScreenPointOf(window, lParam));
    if (control != nullptr && RouteControlMessage(context, page, *control, message, wParam, lParam))
        return;
    const BalloonState& balloon = Sheet(context).balloon;
    // The balloon stays while the pointer is still over the control it belongs to; otherwise a
    // move hides it, while a button release does not.
    if (control != nullptr && balloon.window != nullptr && balloon.controlId == control->id())
        return;
    if (message == WM_MOUSEMOVE)
        HideBalloon(context, window);
}

void AnnounceHiddenFunctions(PrinterContext& context, PageState& page, HWND window, LPARAM lParam) {
    // GetKeyState is negative while a key is down, so both Shift and Ctrl must be held for the
    // double click to count.
    if (GetKeyState(VK_SHIFT) >= 0 || GetKeyState(VK_CONTROL) >= 0)
        return;
    ControlState* control = FindControlAtPoint(page, ScreenPointOf(window, lParam));
    if (control == nullptr || (control->flags & ControlFlag::HiddenFunctions) == 0)
        return;
    PageControlNotice notice{.page = page.record, .control = control->record};
    BroadcastPageEvent(context, PageEngineEvent::HiddenFunctions, &notice);
}

void ShowContextMenuHelp(PageState& page, HWND window, WPARAM wParam, LPARAM lParam) {
    const HWND clicked = reinterpret_cast<HWND>(wParam);
    // A right click on a disabled child arrives with the page itself as the clicked window, so the
    // control is then searched for by position.
    if (clicked != window) {
        ShowControlHelp(window, clicked, WM_CONTEXTMENU);
        return;
    }
    // WM_CONTEXTMENU already carries screen coordinates; unlike the mouse messages, they must not
    // go through ScreenPointOf.
    POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ControlState* control = FindControlAtPoint(page, point);
    if (control != nullptr && (control->flags & ControlFlag::HiddenFunctions) == 0)
        ShowControlHelp(window, control->window, WM_CONTEXTMENU);
}

// wParam is the control's id and lParam the address of an Alert, which must still exist when the
// message is handled. The focus is set after the box has closed, so the user lands on the control
// concerned.
void ShowAlertOfControl(PrinterContext& context, PageState& page, HWND window, WPARAM wParam, LPARAM lParam) {
    ControlState* control = FindControlState(page, static_cast<std::uint16_t>(wParam));
    if (control == nullptr || lParam == 0)
        return;
    ShowAlertBox(context, *reinterpret_cast<const Alert*>(lParam), window);
    if (control->window != nullptr)
        SetFocus(control->window);
}

// answer stays empty except when ApplyPage refuses, and an empty answer sends the notification on
// to the controls. This is how notifications from the page's own controls reach RouteToControls.
void HandleNotify(PrinterContext& context, PageState& page, HWND window, LPARAM lParam,
                  std::optional<INT_PTR>& answer) {
    HideBalloon(context, window);
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header == nullptr)
        return;
    switch (header->code) {
        case PSN_HELP:
            WinHelpW(window, GetHelpFilePath(context).c_str(), HELP_CONTEXT, page.record->helpId);
            break;
        case PSN_RESET:
            Sheet(context).engine.accepted = false;
            break;
        case PSN_SETACTIVE:
            context.currentPage = page.id();
            RefreshPage(context, &page, true);
            break;
        case PSN_APPLY:
            answer = ApplyPage(context, page, window);
            break;
        default:
            break;
    }
}

// Offers the message to the page's controls in record order; the first that takes it ends it.
INT_PTR RouteToControls(PrinterContext& context, PageState& page, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam) {
    const bool oneControl = message == WM_MEASUREITEM || message == WM_DRAWITEM;
    for (ControlState& control : page.controls) {
        if (control.window == nullptr && message != WM_MEASUREITEM)
            continue;
        // For these two messages wParam is the id of the control concerned, so the others must not
        // be offered it. Measuring is also let through for a control without a window, as it can
        // be asked for before the handle is known.
        if (oneControl && control.id() != LOWORD(wParam))
            continue;
        if (!RouteControlMessage(context, page, control, message, wParam, lParam))
            continue;
        // For the colour messages the system takes the dialog procedure's return value as the
        // brush, so the result left in DWLP_MSGRESULT is returned itself and not TRUE.
        if (message == WM_CTLCOLORLISTBOX || message == WM_CTLCOLORSCROLLBAR)
            return GetWindowLongPtrW(window, DWLP_MSGRESULT);
        return TRUE;
    }
    return FALSE;
}

// The page's own handling; nothing when the message goes on to the controls.
std::optional<INT_PTR> HandlePageMessage(PrinterContext& context, PageState& page, HWND window, UINT message,
                                         WPARAM wParam, LPARAM lParam) {
    // A returned FALSE and an empty result differ: FALSE ends the message here and leaves it to
    // the default dialog handling, while an empty result offers it to the controls first.
    switch (message) {
        case WM_INITDIALOG:
            InitialisePage(context, page, window);
            NotifyPageInitialized(context);
            return TRUE;
        case PageMessage::FitControls:
            FitPageControls(context, window);
            return FALSE;
        case WM_PAINT:
            PaintPage(context, page);
            return FALSE;
        case WM_ERASEBKGND:
            EraseBackground(context, page, window);
            return FALSE;
        case WM_SHOWWINDOW:
            // A page that the sheet hides shows no lock pictures; its next activation puts them back.
            if (wParam == FALSE)
                RemoveLockPictures(page);
            return std::nullopt;
        case WM_NCPAINT:
        case WM_LBUTTONDBLCLK:
            return FALSE;
        case WM_HELP: {
            HideBalloon(context, window);
            const auto* help = reinterpret_cast<const HELPINFO*>(lParam);
            if (help != nullptr)
                ShowControlHelp(window, static_cast<HWND>(help->hItemHandle), WM_HELP);
            return TRUE;
        }
        case WM_CONTEXTMENU:
            HideBalloon(context, window);
            ShowContextMenuHelp(page, window, wParam, lParam);
            return TRUE;
        case WM_TIMER:
            if (wParam == PageTimer::Balloon)
                PaintBalloonTip(context);
            return FALSE;
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            RouteMouseMessage(context, page, window, message, wParam, lParam);
            return FALSE;
        case WM_RBUTTONDBLCLK:
            AnnounceHiddenFunctions(context, page, window, lParam);
            return FALSE;
        case PageMessage::ShowConflict:
            ShowAlertOfControl(context, page, window, wParam, lParam);
            return FALSE;
        case WM_NOTIFY: {
            std::optional<INT_PTR> answer;
            HandleNotify(context, page, window, lParam, answer);
            return answer;
        }
        case WM_COMMAND:
            HideBalloon(context, window);
            return HandlePageCommand(context, page, window, wParam, lParam);
        default:
            return std::nullopt;
    }
}

}  // namespace

INT_PTR CALLBACK PageDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The creation parameter of the dialog must be the PrinterContext itself. It is taken from
    // lParam on WM_INITDIALOG and from the window's user data afterwards.
    PrinterContext* context =
        message == WM_INITDIALOG ? reinterpret_cast<PrinterContext*>(lParam) : ContextOf(window);
    // Must come before the null test, since the measuring requests sent during creation have no
    // context yet.
    if (message == WM_MEASUREITEM && MeasureFromSizeTable(context, wParam, lParam))
        return TRUE;
    if (context == nullptr)
        return FALSE;
    // A page's opening binds and fills its controls in one go: the spooler is asked each question
    // and each ini section is read once for it, and nothing is kept for the messages after it.
    std::optional<SpoolerReadScope> openingReads;
    std::optional<IniReadScope> openingIniReads;
    if (message == WM_INITDIALOG) {
        openingReads.emplace();
        openingIniReads.emplace();
    }
    PageState* page = nullptr;
    if (message == WM_INITDIALOG) {
        // Stored before any other work, as messages sent to this window during the opening find
        // their context through it.
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        // currentPage must already name this page when its dialog is created; with an id that has
        // no state, the dialog runs without one and gets neither page handling nor control
        // routing.
        page = FindPageState(*context, context->currentPage);
        if (page != nullptr) {
            page->window = window;
            page->sheetTab = false;
            EngineFields& engine = Sheet(*context).engine;
            // Zero means that no page has opened yet. The first page to open keeps the place, and
            // CommitAcceptedSheet uses its record to decide whether and how the sheet is applied.
            if (engine.firstPageId == 0)
                engine.firstPageId = page->id();
            BindPageControls(*context, nullptr);
        }
    } else {
        page = FindPageByWindow(*context, window);
    }
    // A result of 1 ends the message here. On WM_INITDIALOG that also skips InitialisePage, so
    // whoever answers 1 takes over the whole opening, including what FitPageControls would have
    // done.
    if (DispatchDialogMessage(*context, page, nullptr, message, wParam, lParam) == 1) {
        RefreshPage(*context, page, false);
        // Answering TRUE to WM_PAINT would keep the default handling from validating the region,
        // and the message would come again without end.
        return message == WM_PAINT ? FALSE : TRUE;
    }
    if (page == nullptr) {
        if (message == WM_INITDIALOG)
            NotifyPageInitialized(*context);
        return message == WM_INITDIALOG ? TRUE : FALSE;
    }
    if (std::optional<INT_PTR> answer = HandlePageMessage(*context, *page, window, message, wParam, lParam))
        return *answer;
    // Routed before the handles are forgotten: RouteToControls passes over controls without a
    // window, so in the other order WM_NCDESTROY would reach none of them.
    const INT_PTR answer = RouteToControls(*context, *page, window, message, wParam, lParam);
    // The page's windows are gone: nothing may reach them through the states any more.
    if (message == WM_NCDESTROY)
        ForgetPageWindows(*page);
    return answer;
}

bool IsDialogEndButton(HWND child) {
    const int id = GetDlgCtrlID(child);
    return id == IDOK || id == IDCANCEL;
}

// Clears handles but keeps the states themselves, so the page can be opened again and bound to new
// windows. A second call changes nothing, which matters because a closed sub-dialog can get here
// from CloseSubDialog and again from WM_NCDESTROY.
void ForgetPageWindows(PageState& page) {
    page.window = nullptr;
    for (ControlState& control : page.controls)
        control.window = nullptr;
}

void ShowControlHelp(HWND dialog, HWND control, UINT message) {
    if (dialog == nullptr || control == nullptr)
        return;
    PrinterContext* context = ContextOf(dialog);
    if (context == nullptr)
        return;
    ControlState* state = FindControlByWindow(*context, nullptr, control);
    if (state == nullptr || state->hidden())
        return;
    // Pairs of control id and help id, as WinHelp expects them, ended by a pair of zeros.
    const DWORD helpPairs[] = {state->id(), state->record->helpId, 0, 0};
    const UINT command = message == WM_HELP ? HELP_WM_HELP : HELP_CONTEXTMENU;
    const HWND target =
        command == HELP_CONTEXTMENU && state->type() == ControlType::GroupBox ? dialog : control;
    WinHelpW(target, GetHelpFilePath(*context).c_str(), command, reinterpret_cast<ULONG_PTR>(helpPairs));
}

// Shrinks the layout when children reach beyond the client area, never enlarges it, and then ends
// the opening begun by InitialisePage. The first pass must finish before a child is moved, because
// the scale depends on the farthest edges of them all.
void FitPageControls(PrinterContext& context, HWND dialog) {
    constexpr int kClientMargin = 3;
    RECT client;
    GetClientRect(dialog, &client);
    // With a client width of 403, width is 400. If the farthest right edge is 500, a child from
    // 250 to 500 moves to 200 and ends at 400. An axis without overflow keeps its positions, as it
    // is scaled by width over width.
    const int width = client.right - kClientMargin;
    const int height = client.bottom - kClientMargin;
    int maxRight = width;
    int maxBottom = height;
    auto childRect = [&](HWND child) {
        RECT box;
        GetWindowRect(child, &box);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&box), 2);
        return box;
    };
    for (HWND child = GetTopWindow(dialog); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        const RECT box = childRect(child);
        maxRight = std::max(maxRight, static_cast<int>(box.right));
        maxBottom = std::max(maxBottom, static_cast<int>(box.bottom));
    }
    if (maxRight > width || maxBottom > height) {
        for (HWND child = GetTopWindow(dialog); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            const RECT box = childRect(child);
            const int left = MulDiv(box.left, width, maxRight);
            const int top = MulDiv(box.top, height, maxBottom);
            // The far edges are scaled on their own and the near ones subtracted, rather than
            // scaling the sizes: two children that share an edge then still share it after
            // rounding.
            MoveWindow(child, left, top, MulDiv(box.right, width, maxRight) - left,
                       MulDiv(box.bottom, height, maxBottom) - top, TRUE);
        }
    }
    PageState* page = FindPageByWindow(context, dialog);
    const bool sheetTab = page != nullptr && page->sheetTab;
    for (HWND child = GetTopWindow(dialog); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        // Children without a control state have no rule to show them, so they are shown here.
        // Those with a state stay as the rules left them, and OK and Cancel stay hidden on a sheet
        // tab.
        if (!IsShownWindow(child) && FindControlByWindow(context, page, child) == nullptr &&
            !(sheetTab && IsDialogEndButton(child)))
            ShowWindow(child, SW_SHOWNA);
    }
    EnableWindow(dialog, TRUE);
    Sheet(context).engine.initialising = false;
    // Filling the controls may have marked items as changed. The marks are dropped before the
    // first full refresh, so the page does not start out as edited by the user.
    ClearItemChangeMarks(context);
    if (page != nullptr)
        RefreshPage(context, page, true);
}

ControlState* FindControlAtPoint(PageState& page, POINT screenPoint) {
    // Searched from the last record back, so where boxes overlap, the later record wins, such as a
    // control listed after the group box around it.
    for (auto control = page.controls.rbegin(); control != page.controls.rend(); ++control) {
        RECT box;
        if (control->window == nullptr || !GetWindowRect(control->window, &box))
            continue;
        // The right and bottom edges lie outside: a box from 10 to 20 holds 19 but not 20, so a
        // point on the border of two adjoining controls belongs to one of them.
        const bool inside = screenPoint.x >= box.left && screenPoint.x < box.right &&
                            screenPoint.y >= box.top && screenPoint.y < box.bottom;
        // A hidden control is passed over rather than ending the search, so one that shares its
        // place can still be found.
        if (inside && !control->hidden())
            return &*control;
    }
    return nullptr;
}

void NotifyPageInitialized(PrinterContext&) {}

}  // namespace kelm::ui
