/*
 * Connects the property sheets to the stamp, margin and copy-guard code. StampsOnDialogMessage
 * turns the page and control records into their live states, then picks a handler by dialog id.
 * The margin and copy-guard dialogs share HandlePickerDialog, which a PickerDialog constant tells
 * which picker, default button and font item to work on. StampsOnEvent serves the drawing of page
 * pictures and the queries about button states, the latter by writing the answer into the
 * control's state bits. Nothing is stored here: all state belongs to the context, the page and the
 * control.
 */
#include "pages/stamps/stamps_module.h"

#include <algorithm>
#include <array>
#include <optional>

#include "engine/control_types.h"
#include "engine/page_refresh.h"
#include "kelm/model_ids.h"
#include "pages/stamps/font_pickers.h"
#include "pages/stamps/stamp_pages.h"
#include "pages/stamps/stamp_preview.h"
#include "settings/extensions/extension_events.h"

namespace kelm::ui {
namespace {

namespace MarginControl {
enum : std::uint16_t {
    Default = 2357,
    FontPicker = 2647,
};
}
// Edits that redraw the page while the user types. An id missing here is handled as a picker or
// default button instead, and gets 0 if it is neither.
constexpr std::array<std::uint16_t, 4> kMarginEdits{2352, 2355, 2396, 2605};

namespace CopyGuardControl {
enum : std::uint16_t {
    Default = 2973,
    FontPicker = 2948,
};
}

// A font picker and the default button that resets it, on one dialog.
struct PickerDialog {
    std::uint16_t picker;
    std::uint16_t defaultButton;
    ItemId fontItem;
};

constexpr PickerDialog kMarginPicker{MarginControl::FontPicker, MarginControl::Default, Item::kdmHFFontName};
constexpr PickerDialog kCopyGuardPicker{CopyGuardControl::FontPicker, CopyGuardControl::Default,
                                        Item::kdmCopyProtectFontName};

bool IsStampPage(std::uint16_t dialogId) {
    return dialogId == Dialog::KLX_IDD_EDIT || dialogId == Dialog::KLX_IDD_DIALOG_STAMP_CHAR ||
           dialogId == Dialog::KLX_IDD_DIALOG_STAMP_IMAGE || dialogId == Dialog::KLX_IDD_DIALOG_OVERLAY;
}

// Serves two controls and answers 0 for the rest. The default button counts for WM_COMMAND alone;
// its other messages fail the picker test below. The picker's notification code is not looked at,
// so StoreFontPickerChoice runs for each WM_COMMAND the picker sends.
INT_PTR HandlePickerDialog(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                           WPARAM wParam, LPARAM lParam, const PickerDialog& dialog) {
    if (control.id() == dialog.defaultButton && message == WM_COMMAND) {
        // The button's ordinary command runs first, so the picker is reset against the items as
        // that command leaves them.
        DispatchControlCommand(context, page, control, wParam, lParam);
        ResetFontPicker(context, page, dialog.picker, dialog.fontItem);
        return 1;
    }
    if (control.id() != dialog.picker)
        return 0;
    if (message == WM_INITDIALOG) {
        // Entries already in the combo box are dropped before the fill, so they do not stay beside
        // the new ones. Without a window just this step is skipped.
        if (control.window != nullptr)
            SendMessageW(control.window, CB_RESETCONTENT, 0, 0);
        FillFontPicker(context, page, control, dialog.fontItem);
        RefreshControl(context, page, control);
        return 1;
    }
    if (message != WM_COMMAND)
        return 0;
    StoreFontPickerChoice(context, page, control, dialog.fontItem);
    return 1;
}

// The delete and new-stamp buttons follow the stamp list; other controls are left to their rules.
bool AnswerControlState(PrinterContext& context, ControlStateQuery& query) {
    const std::uint16_t id = query.control->controlId;
    if (id != StampControl::Delete && id != StampControl::NewText && id != StampControl::NewImage &&
        id != StampControl::NewOverlay)
        return false;
    PageState* page = PageStateOf(context, query.page);
    ControlState* control = ControlStateOf(context, query.page, query.control);
    // True without a claim: the button is one of ours, but there are no state bits to write.
    if (page == nullptr || control == nullptr)
        return true;
    // Three outcomes: no value leaves the query unclaimed, true disables the button, and false
    // enables it here when the control has no option. With an option, false leaves the decision to
    // the option's rules.
    const std::optional<bool> disabled = StampControlDisabled(*page, id);
    // A button without an option has no rules to enable it again once the list allows it.
    if (disabled.value_or(false) || (disabled.has_value() && control->option == nullptr)) {
        const std::uint16_t bits = *disabled ? ControlStateBit::Disabled : 0;
        // The whole DisableMask field is replaced, not just the Disabled bit, so an earlier
        // disable state cannot linger; bits outside the mask are kept.
        control->state = static_cast<std::uint16_t>((control->state & ~ControlStateBit::DisableMask) | bits);
        query.claimed = 1;
    }
    return true;
}

}  // namespace

INT_PTR MarginPageOnDialogMessage(PrinterContext& context, PageState& page, ControlState& control,
                                  UINT message, WPARAM wParam, LPARAM lParam) {
    const bool edit = std::find(kMarginEdits.begin(), kMarginEdits.end(), control.id()) != kMarginEdits.end();
    if (edit) {
        if (message != WM_COMMAND || (HIWORD(wParam) != EN_KILLFOCUS && HIWORD(wParam) != EN_CHANGE))
            return 0;
        // The command comes before the refresh, so the page is redrawn with its effect. EN_CHANGE
        // gives this on each keystroke, EN_KILLFOCUS once more on leaving the edit.
        DispatchControlCommand(context, page, control, wParam, lParam);
        RefreshPage(context, &page, true);
        return 1;
    }
    return HandlePickerDialog(context, page, control, message, wParam, lParam, kMarginPicker);
}

INT_PTR CopyGuardPageOnDialogMessage(PrinterContext& context, PageState& page, ControlState& control,
                                     UINT message, WPARAM wParam, LPARAM lParam) {
    return HandlePickerDialog(context, page, control, message, wParam, lParam, kCopyGuardPicker);
}

std::intptr_t StampsOnDialogMessage(PrinterContext& context, const PageRecord* page,
                                    const ControlRecord* control, std::uint32_t message,
                                    std::uintptr_t wParam, std::intptr_t lParam, void*) {
    if (page == nullptr)
        return 0;
    PageState* pageState = PageStateOf(context, page);
    if (pageState == nullptr)
        return 0;
    // May stay null. The stamp pages receive it that way and must cope; the other dialogs are
    // stopped by the next null test.
    ControlState* controlState = control != nullptr ? ControlStateOf(context, page, control) : nullptr;
    if (IsStampPage(page->dialogId))
        return StampPagesOnDialogMessage(context, *pageState, controlState, message, wParam, lParam);
    // For WM_COMMAND the low word of wParam is the sender's id. Commands of another control end
    // here, so the handlers below can go by control.id() alone.
    if (controlState == nullptr || (message == WM_COMMAND && LOWORD(wParam) != controlState->id()))
        return 0;
    if (page->dialogId == Dialog::KLX_IDD_DIALOG_MARGIN)
        return MarginPageOnDialogMessage(context, *pageState, *controlState, message, wParam, lParam);
    if (page->dialogId == Dialog::KLX_IDD_DIALOG_ILLEGALCOPY_PROTECT)
        return CopyGuardPageOnDialogMessage(context, *pageState, *controlState, message, wParam, lParam);
    return 0;
}

bool StampsOnEvent(PrinterContext& context, std::uint32_t event, void* argument, void*) {
    if (argument == nullptr)
        return false;
    if (event == ExtensionEvent::PagePictureDrawn) {
        // The event number alone fixes the type behind `argument`, so each cast must stay with its
        // event. The notice's rectangle is dereferenced and must not be null.
        const auto& notice = *static_cast<const PagePictureNotice*>(argument);
        DrawStampPreview(context, notice.control, notice.pageWidth, notice.pageHeight, *notice.rectangle);
        DrawCopyGuardPreview(context, notice.control, notice.pageWidth, notice.pageHeight, *notice.rectangle);
        return true;
    }
    if (event == ExtensionEvent::ControlStateQuery)
        return AnswerControlState(context, *static_cast<ControlStateQuery*>(argument));
    return false;
}

}  // namespace kelm::ui
