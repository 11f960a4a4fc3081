/*
 * Routes the dialog messages of the device options page to the code for the control concerned. The
 * hook at the end finds the page and control states, drops notifications and draw requests meant
 * for another control, and passes the rest to the option list, the tray list or the editing
 * controls. The editors share one pattern: the control's own command runs first, then its value is
 * copied to the item of the tray chosen in the list, and the list is redrawn. An answer of 0
 * leaves the message unclaimed.
 */
#include "pages/device_options/device_options_page.h"

#include <windows.h>

#include <commctrl.h>
#include <windowsx.h>

#include "controls/control_values.h"
#include "controls/list_rows.h"
#include "engine/control_types.h"
#include "engine/page_refresh.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "pages/device_options/device_options_parts.h"
#include "pages/device_options/installed_options.h"

namespace kelm::ui {
namespace {

namespace Id = DeviceOptionsControl;

constexpr std::uint32_t kAnswerHandled = 1;

// A release of the mouse switches the chosen option only over its own row, not over the list's
// empty space below the rows.
bool ReleasedOverChosenRow(HWND list, LPARAM lParam) {
    // A negative selection means that no row is chosen, and it has to be turned away before the
    // cast to WPARAM.
    const int selected = GetListSelection(list);
    RECT row{};
    if (selected < 0 || SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(selected),
                                     reinterpret_cast<LPARAM>(&row)) == LB_ERR)
        return false;
    // The row rectangle and the mouse position are both in the list's client coordinates. The
    // signed macros matter because a release outside the window, while the mouse is captured, can
    // give negative values.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&row, point) != FALSE;
}

// Mouse and Space end in the same ClickOptionList call, and both answer 0 even when the option was
// switched. Only a row drawn by DrawOptionRow is claimed.
std::intptr_t OptionListMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                                WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONUP:
            if (ReleasedOverChosenRow(ControlWindow(page, control), lParam))
                ClickOptionList(context, page, control);
            return 0;  // the list box ends its own tracking
        case WM_CHAR:
            // WM_CHAR carries a character code, so the comparison is with the space character, not
            // with a virtual key.
            if (wParam == L' ')
                ClickOptionList(context, page, control);
            return 0;
        case WM_DRAWITEM:
            return DrawOptionRow(context, control, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))
                       ? kAnswerHandled
                       : 0;
        default:
            return 0;
    }
}

std::intptr_t TrayListMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                              LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            // The tree-view type's own filling has nothing to add to a list view.
            FillTrayList(context, page, control);
            return kAnswerHandled;
        case WM_DRAWITEM:
            return DrawTrayRow(context, control, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))
                       ? kAnswerHandled
                       : 0;
        case WM_NOTIFY: {
            // The hook has already turned away a null lParam for WM_NOTIFY. The larger NMLISTVIEW
            // may be read only once the code is known to be LVN_ITEMCHANGED.
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->code != LVN_ITEMCHANGED)
                return 0;
            TrayItemChanged(context, page, control, *reinterpret_cast<const NMLISTVIEW*>(lParam));
            return kAnswerHandled;
        }
        default:
            return 0;
    }
}

// The combo's own command, then the chosen tray's item takes the combo's value.
std::intptr_t TrayEditorCommand(PrinterContext& context, PageState& page, ControlState& control,
                                WPARAM wParam, LPARAM lParam, ItemId firstTrayItem) {
    // This has to come first, because ShownValueId below is to read the value just picked, not the
    // one before it.
    DispatchControlCommand(context, page, control, wParam, lParam);
    // The items of one kind have consecutive ids, one for each tray. With kdmTray1Paper as the
    // first, tray index 2 writes the item two ids further on.
    SetItemValueId(context, firstTrayItem + ChosenTrayIndex(context, page), ShownValueId(context, control));
    RedrawTrayList(page);
    TellSheetPageChanged(page);
    return kAnswerHandled;
}

// The chosen tray lies sideways unless the portrait radio is chosen; written when it differs, and
// on every click.
void StoreTrayOrientation(PrinterContext& context, PageState& page, const ControlState& radio, bool always) {
    const ItemId item = Item::kdmTrayOrient0 + ChosenTrayIndex(context, page);
    // Either radio may be passed in: the value shown is compared with the portrait control's id,
    // so 2173 stores 0 and another value stores 1.
    const std::uint32_t landscape = ShownValueId(context, radio) != Id::Portrait ? 1 : 0;
    if (always || GetItemValue(context, item) != landscape)
        SetItemValue(context, item, landscape);
    RedrawTrayList(page);
}

std::intptr_t OrientationMessage(PrinterContext& context, PageState& page, ControlState& control,
                                 UINT message, WPARAM wParam, LPARAM lParam) {
    // Painting brings the item in line with the radio shown, then answers 0 so that the radio is
    // still painted. It leaves out the change notice and the page refresh, which belong to a
    // click.
    if (message == WM_PAINT) {
        StoreTrayOrientation(context, page, control, false);
        return 0;
    }
    DispatchControlCommand(context, page, control, wParam, lParam);
    StoreTrayOrientation(context, page, control, true);
    TellSheetPageChanged(page);
    RefreshPage(context, &page, true);
    return kAnswerHandled;
}

std::intptr_t DefaultsCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                              LPARAM lParam) {
    // The order counts: the command changes the settings, the option actions then run on the new
    // values, and only after that are the lists and the page brought up to date.
    DispatchControlCommand(context, page, control, wParam, lParam);
    RunInstalledOptionActions(context);
    TellSheetPageChanged(page);
    // The option list needs only a repaint, as its rows draw their state when asked. The tray list
    // is emptied and filled again, since the trays it shows can differ.
    if (ControlState* options = FindControlState(page, Id::OptionList); options != nullptr && options->window)
        InvalidateRect(options->window, nullptr, TRUE);
    RebuildTrayList(context, page);
    RefreshPage(context, &page, true);
    return kAnswerHandled;
}

std::intptr_t EditorMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                            WPARAM wParam, LPARAM lParam) {
    // The hook filters notifications and draw requests by sender but not commands, so a command
    // from another control is excluded here.
    const bool command = message == WM_COMMAND && LOWORD(wParam) == control.id();
    switch (control.id()) {
        case Id::PaperSize:
            // A combo box also sends commands when it opens, closes or takes the focus; only a
            // changed selection may write to the tray. The tray lock below accepts every command
            // of its own.
            return command && HIWORD(wParam) == CBN_SELCHANGE
                       ? TrayEditorCommand(context, page, control, wParam, lParam, Item::kdmTray1Paper)
                       : 0;
        case Id::MediaType:
            return command && HIWORD(wParam) == CBN_SELCHANGE
                       ? TrayEditorCommand(context, page, control, wParam, lParam, Item::kdmTray1Media)
                       : 0;
        case Id::TrayLock:
            return command ? TrayEditorCommand(context, page, control, wParam, lParam, Item::kdmTrayLock0)
                           : 0;
        case Id::Portrait:
        case Id::Landscape:
            return command || message == WM_PAINT
                       ? OrientationMessage(context, page, control, message, wParam, lParam)
                       : 0;
        case Id::Defaults:
            return command ? DefaultsCommand(context, page, control, wParam, lParam) : 0;
        default:
            return 0;
    }
}

}  // namespace

std::intptr_t TrayPaperOnDialogMessage(PrinterContext& context, const PageRecord* pageRecord,
                                       const ControlRecord* controlRecord, std::uint32_t message,
                                       std::uintptr_t wParam, std::intptr_t lParam, void*) {
    // The dialog id is checked before the state lookups, so other pages leave at once and the
    // control ids below are compared only on this page.
    if (pageRecord == nullptr || controlRecord == nullptr ||
        pageRecord->dialogId != Dialog::KLX_IDD_DIALOG_OPTION)
        return 0;
    PageState* page = PageStateOf(context, pageRecord);
    ControlState* control = ControlStateOf(context, pageRecord, controlRecord);
    if (page == nullptr || control == nullptr)
        return 0;
    // The null test comes first because the header is read through lParam. For WM_DRAWITEM the
    // sender's id is in wParam instead, but lParam must still point to the draw data that the list
    // handlers read.
    if (message == WM_NOTIFY &&
        (lParam == 0 || reinterpret_cast<const NMHDR*>(lParam)->idFrom != control->id()))
        return 0;
    if (message == WM_DRAWITEM && (lParam == 0 || LOWORD(wParam) != control->id()))
        return 0;
    switch (control->id()) {
        case Id::OptionList:
            return OptionListMessage(context, *page, *control, message, wParam, lParam);
        case Id::TrayList:
            return TrayListMessage(context, *page, *control, message, lParam);
        default:
            return EditorMessage(context, *page, *control, message, wParam, lParam);
    }
}

}  // namespace kelm::ui
