#include "pages/job_type/print_type_dialog.h"

#include <array>
#include <string>
#include <string_view>

#include "dialogs/sub_dialogs.h"
#include "engine/control_types.h"
#include "engine/item_marks.h"
#include "engine/rule_interaction.h"
#include "kelm/model_ids.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "pages/job_type/merge_file.h"
#include "settings/resources/messages.h"

namespace kelm::ui {
namespace {

// Controls of the job-type dialog.
constexpr std::uint16_t kUserIdEdit = 2241;          // KLX_IDC_PRINTTYPE_EDIT_USERID2
constexpr std::uint16_t kMergeNameEdit = 2243;       // KLX_IDC_PRINTTYPE_EDIT_NAME
constexpr std::uint16_t kLockedPasswordEdit = 2245;  // KLX_IDC_PRINTTYPE_EDIT_PASSWORD
constexpr std::uint16_t kOwnerEdit = 2423;           // KLX_IDC_PRINTTYPE_EDIT_OWNER
constexpr std::uint16_t kDocumentEdit = 2532;        // KLX_IDC_PRINTTYPE_EDIT_DOCUMENT
constexpr std::uint16_t kStoredPasswordEdit = 2533;  // KLX_IDC_PRINTTYPE_EDIT_PASSWORD_STORED

// Stored values of kdmPrnMethod.
constexpr std::uint32_t kNormalPrint = 0;
constexpr std::uint32_t kLockedPrint = 1;
constexpr std::uint32_t kMergeToFile = 5;

// Posted while a changed password waits for its confirmation.
constexpr std::uint32_t kPasswordToConfirm = 0x8000000;

constexpr std::uint32_t kSubDialogMode = 4;

// Warnings.
constexpr std::uint16_t kPasswordsDiffer = 10034;
constexpr std::uint16_t kMergeFileExists = 10050;
constexpr std::uint16_t kMergeNameRefused = 10051;
// Refusals about the user id of proof and locked jobs.
constexpr std::uint16_t kProofUserIdMissing = 10003;
constexpr std::uint16_t kLockedUserIdMissing = 10004;

constexpr std::size_t kTextChars = 80;

std::uint16_t PasswordEdit(const PrinterContext& context) {
    return GetItemValue(context, Item::kdmPrnMethod) == kLockedPrint ? kLockedPasswordEdit
                                                                     : kStoredPasswordEdit;
}

void FocusControl(const PageState& page, std::uint16_t controlId) {
    if (page.window != nullptr)
        SetFocus(GetDlgItem(page.window, controlId));
}

void ClearAndFocus(const PageState& page, std::uint16_t controlId) {
    if (page.window == nullptr)
        return;
    SetDlgItemTextW(page.window, controlId, L"");
    FocusControl(page, controlId);
}

void Warn(PrinterContext& context, const PageState& page, std::uint16_t textId) {
    ShowStyledMessage(context, page.window, textId, MB_ICONWARNING, MB_OK);
}

// The 8-bit text of an item, up to its terminator.
std::string RowBytes(const PrinterContext& context, const ItemRow* row) {
    const std::span<const std::uint8_t> bytes = GetRowValueAddress(context, row);
    std::string text;
    for (const std::uint8_t byte : bytes) {
        if (byte == 0)
            break;
        text.push_back(static_cast<char>(byte));
    }
    return text;
}

std::string ItemBytes(const PrinterContext& context, ItemId item) {
    return RowBytes(context, FindItemRow(context, item));
}

// A changed password is typed again in the password dialog; false keeps the job-type dialog open.
bool ConfirmChangedPassword(PrinterContext& context, PageState& page) {
    const std::uint16_t editId = PasswordEdit(context);
    ControlState* edit = FindControlState(page, editId);
    if (edit != nullptr && ApplyControlValue(context, &page, *edit, 0, false))
        return false;
    SetRowString(context, FindItemRow(context, Item::KLX_IDC_PASSWORD_INPUT_EDIT_PASSWORD), L"");
    if (OpenSubDialog(context, kSubDialogMode, Dialog::KLX_IDD_DIALOG_PASSWORD_INPUT, page.window) != IDOK) {
        ClearAndFocus(page, editId);
        return false;
    }
    const ItemId password = editId == kLockedPasswordEdit ? Item::kdmJOBPassword : Item::kdmStoredPassword;
    if (ItemBytes(context, Item::KLX_IDC_PASSWORD_INPUT_EDIT_PASSWORD) != ItemBytes(context, password)) {
        Warn(context, page, kPasswordsDiffer);
        ClearAndFocus(page, editId);
        return false;
    }
    ClearPageRequests(context, kPasswordToConfirm);
    return true;
}

// A merge job may not take the name of a file already in the merge folder; an empty name is the
// rules' to refuse.
bool CheckMergeFileName(PrinterContext& context, PageState& page) {
    std::array<wchar_t, kTextChars> text{};
    if (page.window != nullptr)
        GetDlgItemTextW(page.window, kMergeNameEdit, text.data(), static_cast<int>(text.size()));
    const std::wstring_view name(text.data());
    if (name.empty())
        return true;
    std::uint16_t warning = 0;
    if (!IsValidMergeFileName(name))
        warning = kMergeNameRefused;
    else if (FileOpenable(MergeFilePath(context, name)))
        warning = kMergeFileExists;
    if (warning == 0)
        return true;
    Warn(context, page, warning);
    FocusControl(page, kMergeNameEdit);
    return false;
}

INT_PTR OnOk(PrinterContext& context, PageState& page) {
    if ((GetPageRequests(context) & kPasswordToConfirm) != 0 && !ConfirmChangedPassword(context, page))
        return 1;
    if (GetItemValue(context, Item::kdmPrnMethod) == kMergeToFile && !CheckMergeFileName(context, page))
        return 1;
    return 0;
}

INT_PTR OnPageCommand(PrinterContext& context, PageState& page, WPARAM wParam) {
    switch (LOWORD(wParam)) {
        case IDOK:
            return OnOk(context, page);
        case IDCANCEL:
            ClearPageRequests(context, kPasswordToConfirm);
            return 0;
    }
    return 0;
}

INT_PTR OnPasswordCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                          LPARAM lParam) {
    const WORD notification = HIWORD(wParam);
    if (notification != EN_CHANGE && notification != EN_UPDATE)
        return 0;
    // Only a password that this edit changed waits for its confirmation: the text it shows as the
    // dialog opens, or shows again, is no change of the user's.
    const std::string before = RowBytes(context, control.itemRow);
    DispatchControlCommand(context, page, control, wParam, lParam);
    if (RowBytes(context, control.itemRow) != before && IsRowChanged(context, control.itemRow) &&
        control.window != nullptr && IsWindowEnabled(control.window))
        PostPageRequest(context, kPasswordToConfirm);
    return 1;
}

}  // namespace

INT_PTR HandlePrintTypeMessage(PrinterContext& context, PageState& page, ControlState* control, UINT message,
                               WPARAM wParam, LPARAM lParam) {
    if (control == nullptr)
        return message == WM_COMMAND ? OnPageCommand(context, page, wParam) : 0;
    switch (control->id()) {
        case kOwnerEdit:
        case kDocumentEdit:
            // A double quote would end the name early in the job's header.
            return message == WM_CHAR && wParam == L'"' ? 1 : 0;
        case kLockedPasswordEdit:
        case kStoredPasswordEdit:
            return message == WM_COMMAND ? OnPasswordCommand(context, page, *control, wParam, lParam) : 0;
    }
    return 0;
}

void FocusAfterRefusal(PrinterContext& context, PageState& page, SymbolId messageSymbol) {
    const MessageRow* row = FindMessage(&context, messageSymbol);
    if (row == nullptr)
        return;
    if (row->stringId == kProofUserIdMissing || row->stringId == kLockedUserIdMissing)
        FocusControl(page, kUserIdEdit);
    else
        ClearAndFocus(page, PasswordEdit(context));
}

bool AnswerPrintTypeControlState(PrinterContext& context, ControlStateQuery& query) {
    if (query.page == nullptr || query.page->dialogId != Dialog::KLX_IDD_DIALOG_PRINTTYPE ||
        query.control->controlId != kUserIdEdit)
        return false;
    ControlState* control = ControlStateOf(context, query.page, query.control);
    if (control != nullptr && GetItemValue(context, Item::kdmPrnMethod) == kNormalPrint) {
        control->state = static_cast<std::uint16_t>((control->state & ~ControlStateBit::DisableMask) |
                                                    ControlStateBit::Disabled);
        query.claimed = 1;
    }
    return true;
}

}  // namespace kelm::ui
