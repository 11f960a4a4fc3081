#include "pages/job_type/general_pages.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "controls/combo_controls.h"
#include "dialogs/sub_dialogs.h"
#include "engine/control_types.h"
#include "engine/page_refresh.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/paper_fit.h"
#include "settings/bidi/bidi_client.h"
#include "settings/job_control/job_control_client.h"
#include "settings/resources/messages.h"
#include "settings/resources/resource_libraries.h"

namespace kelm::ui {
namespace {

// The paper combos of the preset and basic pages: source, size, print size and scaling type.
constexpr std::array<std::uint16_t, 5> kPaperCombos = {2007, 2017, 2023, 2053, 2070};

// Controls of the initial-settings page.
constexpr std::uint16_t kStandardFitCheck = 2877;    // KLX_IDC_INIT_CHOICE_A4FIT
constexpr std::uint16_t kUserCodeButton = 2570;      // KLX_IDC_INIT_BUTTON_USERCODE
constexpr std::uint16_t kOptionGroup = 2159;         // KLX_IDC_INIT_GROUP_OPTION
constexpr std::uint16_t kQueryOptionsButton = 2160;  // KLX_IDC_INIT_BUTTON_OPTION
constexpr std::uint16_t kVersionButton = 2112;       // KLX_IDC_OTHERS_BUTTON_VERSION
constexpr std::uint16_t kPrintAreaCombo = 2152;      // KLX_IDC_INIT_CHOICE_PRINTAREA
constexpr std::uint16_t kMultiTrayLabel = 2411;      // KLX_IDC_INIT_STATIC_MULTITRAY
constexpr std::uint16_t kManualTrayLabel = 2540;     // KLX_IDC_INIT_STATIC_MANUALTRAY
// The tray status labels inside the option group.
constexpr std::array<std::uint16_t, 9> kTrayStatusLabels = {2410, 2411, 2412, 2413, 2538,
                                                            2566, 2770, 2539, 2540};

// Captions of the fit check by the standard paper.
constexpr std::uint16_t kFitToA4Caption = 10100;
constexpr std::uint16_t kFitToLetterCaption = 10101;
constexpr std::uint16_t kPrintAreaWarning = 10056;

// The model whose multipurpose tray stands where the others' manual tray does.
constexpr std::uint8_t kManualTrayModel = 140;

// Name edits of the output trays 1 to 9, two ids apart.
constexpr std::uint16_t kFirstTrayNameEdit = 2193;  // KLX_IDC_PRINTPOST_EDIT_TRAYNAME1
constexpr std::uint16_t kTrayNameEditStep = 2;
constexpr std::uint16_t kTrayNameEdits = 9;

constexpr std::uint32_t kUserCodeData = 1;  // the job-control data kind of the user code
constexpr std::uint32_t kSubDialogMode = 4;
constexpr std::size_t kCaptionChars = 128;

bool IsComboSelection(UINT message, WPARAM wParam) {
    return message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE;
}

void HandToTrayLabels(PrinterContext& context, PageState& page, UINT message) {
    for (const std::uint16_t id : kTrayStatusLabels) {
        if (ControlState* label = FindControlState(page, id))
            TrayStatusLabelHook(context, &page, label, message);
    }
}

void ShowStandardFitCaption(PrinterContext& context, const ControlState& control) {
    if (control.window == nullptr || !IsWindowVisible(control.window))
        return;
    std::array<wchar_t, kCaptionChars> caption{};
    const std::uint16_t id = IsLetterStandard(context) ? kFitToLetterCaption : kFitToA4Caption;
    if (LoadResourceString(context, id, caption, false) > 0)
        SetWindowTextW(control.window, caption.data());
}

// The multipurpose tray's label takes the place of the manual tray's.
void MoveMultiTrayLabel(const PageState& page) {
    if (page.window == nullptr)
        return;
    HWND multi = GetDlgItem(page.window, kMultiTrayLabel);
    HWND manual = GetDlgItem(page.window, kManualTrayLabel);
    if (multi == nullptr || manual == nullptr)
        return;
    RECT box{};
    GetWindowRect(manual, &box);
    MapWindowPoints(nullptr, page.window, reinterpret_cast<POINT*>(&box), 2);
    MoveWindow(multi, box.left, box.top, box.right - box.left, box.bottom - box.top, TRUE);
}

void WarnOfPrintAreaChange(PrinterContext& context, const PageState& page, const ControlState& control) {
    if (control.window == nullptr)
        return;
    const auto entry = static_cast<int>(SendMessageW(control.window, CB_GETCURSEL, 0, 0));
    if (entry == CB_ERR)
        return;
    const auto picked = static_cast<std::uint32_t>(SendMessageW(control.window, CB_GETITEMDATA, entry, 0));
    if (picked != GetControlValueId(context, control.record))
        ShowStyledMessage(context, page.window, kPrintAreaWarning, MB_ICONWARNING, MB_OK);
}

INT_PTR OnInitPageCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam) {
    switch (control.id()) {
        case kUserCodeButton:
            OpenJobControlHandle(context);
            CallJobControlWithLanguage(context);
            CloseJobControlHandle(context);
            return 1;
        case kQueryOptionsButton:
            // A failed query has switched bidirectional communication off; it stays off.
            if (QueryBidiWithProgress(context, page.window))
                return 0;
            ShowBidiQueryFailed(context, page.window);
            return 1;
        case kVersionButton:
            // The versions are asked for first, so that the dialog the button opens shows them.
            QueryDeviceDataAndUserCode(context);
            return 0;
        case kPrintAreaCombo:
            if (HIWORD(wParam) == CBN_SELCHANGE)
                WarnOfPrintAreaChange(context, page, control);
            return 0;
    }
    return -1;
}

}  // namespace

void QueryDeviceDataAndUserCode(PrinterContext& context) {
    const PageState* current = FindPageState(context, context.currentPage);
    QueryBidiDeviceData(context, current != nullptr ? current->window : nullptr);
    FetchJobControlData(context, kUserCodeData);
}

INT_PTR HandlePaperPageMessage(PrinterContext& context, PageState& page, ControlState* control, UINT message,
                               WPARAM wParam, LPARAM lParam) {
    if (control == nullptr || !IsComboSelection(message, wParam) ||
        std::ranges::find(kPaperCombos, control->id()) == kPaperCombos.end())
        return 0;
    DispatchControlCommand(context, page, *control, wParam, lParam);
    TellSheetPageChanged(page);
    RefreshPage(context, &page, true);
    return 1;
}

INT_PTR HandleInitPageMessage(PrinterContext& context, PageState& page, ControlState* control, UINT message,
                              WPARAM wParam, LPARAM) {
    if (control == nullptr) {
        if (message == WM_INITDIALOG && context.model.modelCode == kManualTrayModel)
            MoveMultiTrayLabel(page);
        return 0;
    }
    if (control->id() == kStandardFitCheck && message == WM_PAINT) {
        ShowStandardFitCaption(context, *control);
        return 0;
    }
    if (control->id() == kOptionGroup) {
        HandToTrayLabels(context, page, message);
        return 0;
    }
    if (message == WM_COMMAND) {
        const INT_PTR answer = OnInitPageCommand(context, page, *control, wParam);
        if (answer >= 0)
            return answer;
    }
    return TrayStatusLabelHook(context, &page, control, message);
}

INT_PTR HandleTrayNamesMessage(PrinterContext& context, PageState& page, ControlState* control, UINT message,
                               WPARAM wParam, LPARAM lParam) {
    if (control == nullptr || message != WM_COMMAND || control->id() < kFirstTrayNameEdit)
        return 0;
    const std::uint16_t offset = control->id() - kFirstTrayNameEdit;
    if (offset % kTrayNameEditStep != 0 || offset / kTrayNameEditStep >= kTrayNameEdits)
        return 0;
    const std::uint32_t trayNumber = offset / kTrayNameEditStep + 1u;
    switch (HIWORD(wParam)) {
        case EN_SETFOCUS:
            SetItemValue(context, Item::wdmPrintPostTrayNo, trayNumber);
            RefreshPage(context, &page, false);
            return 0;
        case EN_KILLFOCUS:
            SetItemValue(context, Item::wdmPrintPostTrayNo, 0);
            RefreshPage(context, &page, false);
            return 0;
        case EN_CHANGE:
            DispatchControlCommand(context, page, *control, wParam, lParam);
            ReinitOutputTrayControls(context);
            return 1;
    }
    return 0;
}

INT_PTR HandleUserCodeInputMessage(PrinterContext& context, PageState& page, ControlState* control,
                                   UINT message, WPARAM wParam) {
    if (control != nullptr || message != WM_COMMAND || LOWORD(wParam) != IDOK)
        return 0;
    const INT_PTR answer =
        OpenSubDialog(context, kSubDialogMode, Dialog::KLX_IDD_DIALOG_USERCODE_CONFIRMATION, page.window);
    return answer == IDNO ? 1 : 0;
}

}  // namespace kelm::ui
