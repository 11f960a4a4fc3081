// The dialog messages of the colour module: the quality-set list of the print-quality page, the
// start of the user-quality dialog, the profile combo of the colour-matching dialog and the file
// button of the add and modify dialogs.
#include <windows.h>

#include <array>
#include <string>

#include "dialogs/file_kinds.h"
#include "dialogs/sub_dialogs.h"
#include "engine/control_types.h"
#include "engine/item_marks.h"
#include "engine/page_procedures.h"
#include "kelm/model_ids.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "model/options/option_access.h"
#include "model/rules/rule_queries.h"
#include "pages/colour/colour_controls.h"
#include "pages/colour/colour_matching.h"
#include "pages/colour/user_quality_list.h"
#include "settings/colour_profiles/colour_profiles.h"
#include "settings/merge/public_fields.h"
#include "settings/resources/resource_libraries.h"
#include "settings/ui_services/action_code.h"

namespace kelm::ui {
namespace {

constexpr std::uint16_t kSelectAllObjects = 108;
constexpr std::uint16_t kSelectFirstObject = 104;  // 104-106: text, line art, photographs
// kdmAdjustMode: all objects.
constexpr std::uint32_t kAdjustAll = 0;
// The stored profiles in the colour-matching combo: value id kFirstProfileValue + n is profile n.
constexpr std::uint32_t kFirstProfileValue = Value::IDS_COLORPROFILE1;
constexpr std::size_t kNameChars = 261;

// The user-quality dialog starts bound to the target its settings name.
void StartUserQualityDialog(PrinterContext& context) {
    if (GetItemValue(context, Item::kdmAdjustMode) == kAdjustAll) {
        ColorMatchingOnCommand(context, kSelectAllObjects, nullptr);
        return;
    }
    const std::uint32_t object = std::min<std::uint32_t>(GetItemValue(context, Item::kdmAdjustObject), 2);
    ColorMatchingOnCommand(context, static_cast<std::uint16_t>(kSelectFirstObject + object), nullptr);
}

std::wstring ValueText(PrinterContext& context, std::uint32_t valueId) {
    std::array<wchar_t, kNameChars> text{};
    LoadResourceString(context, valueId, text, true);
    return text.data();
}

// The colour-matching combo lists the option's values and, in their place, the stored profiles by
// name, up to the number stored; a profile value is listed even while its rule hides it.
std::intptr_t FillProfileCombo(PrinterContext& context, PageState& page, ControlState& control) {
    if (control.window == nullptr || control.option == nullptr)
        return 0;
    SendMessageW(control.window, CB_RESETCONTENT, 0, 0);
    const int maximum = GetCmmMax(context);
    const int count = GetCmmCount(context);
    for (const ListValue& value : GetListValues(context, *control.option)) {
        if (value.valueId == 0)
            break;
        const int profile = static_cast<int>(value.valueId) - static_cast<int>(kFirstProfileValue);
        const bool isProfile = value.valueId >= kFirstProfileValue && profile < maximum;
        if (!isProfile && IsValueHidden(context, control.option, value.valueId))
            continue;
        if (isProfile && profile >= count)
            break;
        std::wstring text;
        if (isProfile) {
            // The name comes through the add dialog's items, where the dialog shows it.
            std::array<wchar_t, kNameChars> name{};
            LoadProfileEntry(context, profile);
            GetRowString(context, FindProfileNameRow(context), name);
            text = name.data();
        } else {
            text = ValueText(context, value.valueId);
        }
        const LRESULT entry =
            SendMessageW(control.window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (entry < 0)
            break;
        SendMessageW(control.window, CB_SETITEMDATA, static_cast<WPARAM>(entry), value.valueId);
    }
    BroadcastPageEvent(context, MergeEvent::ColorMatchingChanged);
    MarkRowChanged(context, control.itemRow);
    RefreshControl(context, page, control);
    return 1;
}

std::intptr_t ProfileComboMessage(PrinterContext& context, PageState& page, ControlState& control,
                                  UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG)
        return FillProfileCombo(context, page, control);
    if (message != WM_COMMAND)
        return 0;
    DispatchControlCommand(context, page, control, wParam, lParam);
    LoadProfileEntryToItems(context, GetSelectedProfileIndex(context));
    return 1;
}

// The file button's own command opens the file-reference dialog, which is the colour-profile
// dialog while the button's command runs.
std::intptr_t ChooseProfileFile(PrinterContext& context, PageState& page, ControlState& button, UINT message,
                                WPARAM wParam, LPARAM lParam) {
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
        return 0;
    std::uint32_t& addedKind = Sheet(context).dialogs.addedReferenceKind;
    addedKind = kColourRenderingFileKind;
    DispatchControlCommand(context, page, button, wParam, lParam);
    addedKind = 0;
    return 1;
}

// A new profile starts with empty texts: the add button asks for that through a page request.
void ClearNewProfile(PrinterContext& context) {
    if ((GetPageRequests(context) & kPresetSaveRequest) == 0)
        return;
    SetRowString(context, FindProfileNameRow(context), L"");
    SetRowString(context, FindProfilePathRow(context), L"");
    ClearPageRequests(context, kPresetSaveRequest);
}

void FocusNameEdit(PageState& page, std::uint16_t controlId) {
    if (HWND edit = GetDlgItem(page.window, controlId))
        SetFocus(edit);
}

bool IsProfileDialog(std::uint16_t pageId) {
    return pageId == Dialog::KLX_IDD_CMMADDPROFILE || pageId == Dialog::KLX_IDD_CMMMODPROFILE;
}

std::intptr_t PageMessageOf(PrinterContext& context, PageState& page, UINT message) {
    switch (page.id()) {
        case Dialog::KLX_IDD_DIALOG_USER_PQC:
            if (message == PageMessage::ChangeRejected) {
                FocusNameEdit(page, ColourControl::UserSetName);
                return 1;
            }
            if (message == WM_INITDIALOG)
                StartUserQualityDialog(context);
            return 0;
        case Dialog::KLX_IDD_DIALOG_SAVE_USER:
            if (message == PageMessage::ChangeRejected) {
                FocusNameEdit(page, ColourControl::SaveSetName);
                return 1;
            }
            return 0;
        default:
            if (IsProfileDialog(page.id()))
                ClearNewProfile(context);
            return 0;
    }
}

std::intptr_t ControlMessageOf(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                               WPARAM wParam, LPARAM lParam, UserQualityNames& names) {
    // The page offers a command to each control in turn: only its own control takes it.
    if (message == WM_COMMAND && LOWORD(wParam) != control.id())
        return 0;
    if (page.id() == Dialog::KLX_IDD_PRINTQUALITY)
        return HandleUserQualityMessage(context, page, control, message, wParam, lParam, names).value_or(0);
    if (page.id() == Dialog::KLX_IDD_DIALOG_USER_PQC && control.id() == ColourControl::QualityMode &&
        message == WM_INITDIALOG)
        return FillQualityModeCombo(context, page, control, names);
    if (page.id() == Dialog::KLX_IDD_DIALOG_USER_ICMMODE && control.id() == ColourControl::MatchingMode)
        return ProfileComboMessage(context, page, control, message, wParam, lParam);
    if (IsProfileDialog(page.id()) && control.id() == ColourControl::ProfileFileButton)
        return ChooseProfileFile(context, page, control, message, wParam, lParam);
    return 0;
}

}  // namespace

std::intptr_t ColorMatchingOnDialogMessage(PrinterContext& context, const PageRecord* page,
                                           const ControlRecord* control, std::uint32_t message,
                                           std::uintptr_t wParam, std::intptr_t lParam, void* privateData) {
    if (message == WM_MEASUREITEM && lParam != 0 && LOWORD(wParam) == ColourControl::UserSetList) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (measure->CtlID == ColourControl::UserSetList) {
            measure->itemHeight *= 2;
            return 1;
        }
    }
    PageState* pageState = PageStateOf(context, page);
    if (pageState == nullptr || privateData == nullptr)
        return 0;
    if (control == nullptr)
        return PageMessageOf(context, *pageState, message);
    ControlState* controlState = ControlStateOf(context, page, control);
    if (controlState == nullptr)
        return 0;
    auto& names = *static_cast<UserQualityNames*>(privateData);
    return ControlMessageOf(context, *pageState, *controlState, message, wParam, lParam, names);
}

}  // namespace kelm::ui
