#include "pages/job_type/job_type_module.h"

#include <windows.h>

#include <commctrl.h>

#include "dialogs/sub_dialogs.h"
#include "engine/page_procedures.h"
#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "pages/job_type/general_pages.h"
#include "pages/job_type/print_type_dialog.h"
#include "settings/extensions/extension_modules.h"

namespace kelm::ui {
namespace {

constexpr std::uint16_t kDeviceDataCommand = 250;
constexpr std::uint32_t kCalledFromSheet = 1;  // KLX_kdmCallSrc: a property sheet, not a program
constexpr std::uint32_t kSubDialogMode = 4;

void OpenHiddenFunctions(PrinterContext& context, const PageControlNotice& notice) {
    if (GetItemValue(context, Item::KLX_kdmCallSrc) != kCalledFromSheet)
        return;
    PageState* page = PageStateOf(context, notice.page);
    HWND window = page != nullptr ? page->window : nullptr;
    if (OpenSubDialog(context, kSubDialogMode, Dialog::KLX_IDD_DIALOG_HIDDEN_FUNC, window) == IDOK &&
        page != nullptr)
        TellSheetPageChanged(*page);
}

INT_PTR RoutePageMessage(PrinterContext& context, PageState& page, ControlState* control, UINT message,
                         WPARAM wParam, LPARAM lParam) {
    switch (page.id()) {
        case Dialog::KLX_IDD_PRESET:
        case Dialog::KLX_IDD_BASIC:
            return HandlePaperPageMessage(context, page, control, message, wParam, lParam);
        case Dialog::KLX_IDD_DIALOG_INIT:
            return HandleInitPageMessage(context, page, control, message, wParam, lParam);
        case Dialog::KLX_IDD_DIALOG_PRINTPOST:
            return HandleTrayNamesMessage(context, page, control, message, wParam, lParam);
        case Dialog::KLX_IDD_DIALOG_PRINTTYPE:
            return HandlePrintTypeMessage(context, page, control, message, wParam, lParam);
        case Dialog::KLX_IDD_DIALOG_USERCODE_INPUT:
            return HandleUserCodeInputMessage(context, page, control, message, wParam);
    }
    return 0;
}

}  // namespace

bool JobTypeOnCommand(PrinterContext& context, std::uint16_t command, void* privateData) {
    if (command != kDeviceDataCommand)
        return ApiJobTypeOnCommand(context, command, privateData);
    QueryDeviceDataAndUserCode(context);
    return true;
}

std::intptr_t JobTypeOnDialogMessage(PrinterContext& context, const PageRecord* pageRecord,
                                     const ControlRecord* controlRecord, std::uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam, void*) {
    PageState* page = PageStateOf(context, pageRecord);
    if (page == nullptr)
        return 0;
    // After a refused change every page is done with; only the job-type dialog moves the focus.
    if (message == PageMessage::ChangeRejected) {
        if (page->id() == Dialog::KLX_IDD_DIALOG_PRINTTYPE)
            FocusAfterRefusal(context, *page, static_cast<SymbolId>(wParam));
        return 1;
    }
    ControlState* control = nullptr;
    if (controlRecord != nullptr) {
        if (message == WM_COMMAND && LOWORD(wParam) != controlRecord->controlId)
            return 0;
        control = ControlStateOf(context, pageRecord, controlRecord);
        if (control == nullptr)
            return 0;
    }
    return RoutePageMessage(context, *page, control, message, wParam, lParam);
}

bool JobTypeOnEvent(PrinterContext& context, std::uint32_t event, void* argument, void* privateData) {
    if (event == PageEngineEvent::HiddenFunctions) {
        OpenHiddenFunctions(context, *static_cast<const PageControlNotice*>(argument));
        return true;
    }
    if (event == ExtensionEvent::ControlStateQuery &&
        AnswerPrintTypeControlState(context, *static_cast<ControlStateQuery*>(argument)))
        return true;
    return ApiJobTypeOnEvent(context, event, argument, privateData);
}

}  // namespace kelm::ui
