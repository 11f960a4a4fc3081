// The colour-profile file dialog: the system's old-style open dialog on the file-reference
// template, which takes only files that carry a printer profile of this driver.
#include <windows.h>

#include <commdlg.h>

#include <array>
#include <string>

#include "dialogs/file_dialogs.h"
#include "engine/control_lookup.h"
#include "pages/colour/colour_matching.h"
#include "settings/colour_profiles/colour_profiles.h"
#include "settings/resources/messages.h"

namespace kelm::ui {
namespace {

// Controls of the file-dialog template.
constexpr int kFileNameEdit = 1152;
constexpr int kFileTypeList = 1136;

constexpr std::uint32_t kNotAProfile = 10077;
constexpr const wchar_t* kProfilePattern = L"*.kcm";
constexpr const wchar_t* kAllFilesPattern = L"*.*";

// Null until WM_INITDIALOG has stored the context, so messages that arrive earlier find none.
PrinterContext* ContextOf(HWND window) {
    return reinterpret_cast<PrinterContext*>(GetWindowLongPtrW(window, DWLP_USER));
}

// A name longer than the buffer is cut to kFileDialogChars - 1 characters; an empty edit gives an
// empty string.
std::wstring FileName(HWND window) {
    std::array<wchar_t, kFileDialogChars> text{};
    GetDlgItemTextW(window, kFileNameEdit, text.data(), static_cast<int>(text.size()));
    return text.data();
}

// Posted, not sent, so the press is handled only after the current hook call has returned.
void PressOk(HWND window) {
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, IDOK)));
}

// A pattern is left to the dialog, which lists what it matches; a file must be a profile.
UINT_PTR CheckChosenProfile(PrinterContext& context, HWND window) {
    const std::wstring name = FileName(window);
    if (HasWildcard(name))
        return FALSE;
    if (!CheckColorProfileHeader(context, MakeAbsoluteName(name))) {
        ShowWarning(context, window, kNotAProfile);
        Sheet(context).engine.accepted = false;
        // A nonzero answer keeps the dialog from processing OK itself, so it stays open for
        // another choice.
        return TRUE;
    }
    Sheet(context).engine.accepted = true;
    return FALSE;
}

UINT_PTR OnCommand(PrinterContext& context, HWND window, WPARAM wParam) {
    switch (LOWORD(wParam)) {
        case IDOK:
            return CheckChosenProfile(context, window);
        case IDCANCEL:
            Sheet(context).engine.accepted = false;
            return FALSE;
        case kFileTypeList: {
            // Other notifications of the list, such as its opening, go on to the dialog.
            if (HIWORD(wParam) != CBN_SELCHANGE)
                return FALSE;
            // Only an index above 0 means all files; the first entry and CB_ERR (-1) both give the
            // profile pattern.
            const bool allFiles = SendDlgItemMessageW(window, kFileTypeList, CB_GETCURSEL, 0, 0) > 0;
            SetDlgItemTextW(window, kFileNameEdit, allFiles ? kAllFilesPattern : kProfilePattern);
            // The posted OK returns to CheckChosenProfile, which sees the wildcard and lets the
            // dialog list the matching files.
            PressOk(window);
            return TRUE;
        }
        default:
            return FALSE;
    }
}

}  // namespace

UINT_PTR CALLBACK ColorProfileFileDialogHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // For an old-style dialog hook, lParam of WM_INITDIALOG is the OPENFILENAMEW of the call,
        // and lCustData carries the caller's context.
        const auto* dialog = reinterpret_cast<const OPENFILENAMEW*>(lParam);
        auto* context = reinterpret_cast<PrinterContext*>(dialog->lCustData);
        SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(context));
        if (context != nullptr)
            RestoreAppWindowProcs(*context, window);
        return TRUE;
    }
    // Answered before the context is looked up, so the dialog's own help handling is suppressed
    // even without one.
    if (message == WM_HELP || message == WM_CONTEXTMENU)
        return TRUE;
    PrinterContext* context = ContextOf(window);
    if (context == nullptr || message != WM_COMMAND)
        return FALSE;
    return OnCommand(*context, window, wParam);
}

}  // namespace kelm::ui
