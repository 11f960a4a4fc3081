// The procedure of the property-sheet pages: on a page's first message it prepares the sheet's
// frame (the preset buttons that replace OK), then every message goes on to PageDialogProc.
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <array>

#include "engine/control_lookup.h"
#include "engine/page_procedures.h"
#include "model/items/context_words.h"
#include "settings/resources/resource_libraries.h"

namespace kelm::ui {
namespace {

constexpr std::uint32_t kSaveAsNewText = 372;
constexpr std::uint32_t kOverwriteText = 373;
constexpr std::size_t kButtonTextChars = 128;

std::wstring ButtonText(PrinterContext& context, std::uint32_t id) {
    std::array<wchar_t, kButtonTextChars> text{};
    LoadResourceString(context, id, text, true);
    return text.data();
}

RECT ClientRectOf(HWND frame, HWND child) {
    RECT box;
    GetWindowRect(child, &box);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&box), 2);
    return box;
}

// A second button left of OK that saves the settings as a new preset, made like OK.
void AddSaveAsNewButton(PrinterContext& context, HWND frame, HWND ok, const RECT& okBox, int x, int y) {
    const auto style =
        static_cast<DWORD>(GetWindowLongPtrW(ok, GWL_STYLE)) & ~static_cast<DWORD>(BS_DEFPUSHBUTTON);
    const auto extendedStyle = static_cast<DWORD>(GetWindowLongPtrW(ok, GWL_EXSTYLE));
    const HWND button =
        CreateWindowExW(extendedStyle, L"BUTTON", ButtonText(context, kSaveAsNewText).c_str(), style, x, y,
                        okBox.right - okBox.left, okBox.bottom - okBox.top, frame,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(PageCommand::SaveAsNewPreset)),
                        GetLanguageResourceLibrary(context), nullptr);
    if (button == nullptr)
        return;
    SetWindowLongPtrW(button, GWLP_WNDPROC, GetWindowLongPtrW(ok, GWLP_WNDPROC));
    SetWindowLongPtrW(button, GWLP_USERDATA, GetWindowLongPtrW(ok, GWLP_USERDATA));
    SendMessageW(button, WM_SETFONT, SendMessageW(ok, WM_GETFONT, 0, 0), TRUE);
}

void RenameOk(PrinterContext& context, HWND ok, std::uint32_t textId, WORD id) {
    SetWindowTextW(ok, ButtonText(context, textId).c_str());
    SetWindowLongPtrW(ok, GWLP_ID, id);
}

// The presets page asks for OK to save as a new preset (0x80000000), to overwrite the named preset
// (0x40000000), or for both: a save-as-new button left of an OK that overwrites.
void ReplaceFrameButtons(PrinterContext& context, HWND frame) {
    const std::uint32_t requests = GetPageRequests(context);
    if ((requests & (PageRequest::SaveAsNewButton | PageRequest::OverwriteButton)) == 0)
        return;
    const HWND ok = GetDlgItem(frame, IDOK);
    const HWND cancel = GetDlgItem(frame, IDCANCEL);
    if (ok == nullptr || cancel == nullptr)
        return;
    RECT okBox = ClientRectOf(frame, ok);
    const int width = (okBox.right - okBox.left) * 4 / 3;
    okBox.left = okBox.right - width;
    MoveWindow(ok, okBox.left, okBox.top, width, okBox.bottom - okBox.top, TRUE);
    const RECT cancelBox = ClientRectOf(frame, cancel);
    const int x = 2 * okBox.left - cancelBox.left;
    const int y = cancelBox.top;
    std::uint32_t pending = requests & (PageRequest::SaveAsNewButton | PageRequest::OverwriteButton);
    if (pending == (PageRequest::SaveAsNewButton | PageRequest::OverwriteButton)) {
        AddSaveAsNewButton(context, frame, ok, okBox, x, y);
        ClearPageRequests(context, PageRequest::SaveAsNewButton);
        pending &= ~PageRequest::SaveAsNewButton;
    }
    if ((pending & PageRequest::SaveAsNewButton) != 0) {
        RenameOk(context, ok, kSaveAsNewText, PageCommand::SaveAsNewPreset);
        ClearPageRequests(context, PageRequest::SaveAsNewButton);
    } else if ((pending & PageRequest::OverwriteButton) != 0) {
        RenameOk(context, ok, kOverwriteText, PageCommand::OverwritePreset);
        ClearPageRequests(context, PageRequest::OverwriteButton);
    }
    PostPageRequest(context, PageRequest::FrameButtonsReplaced);
}

}  // namespace

INT_PTR CALLBACK SheetPageDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG)
        return PageDialogProc(window, message, wParam, lParam);
    const auto* sheetPage = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
    auto* context = sheetPage != nullptr ? reinterpret_cast<PrinterContext*>(sheetPage->lParam) : nullptr;
    if (context == nullptr)
        return PageDialogProc(window, message, wParam, 0);
    // A page made from a template in memory has no id to read: its creator set the current page.
    if ((sheetPage->dwFlags & PSP_DLGINDIRECT) == 0 && IS_INTRESOURCE(sheetPage->pszTemplate))
        context->currentPage =
            static_cast<std::uint16_t>(reinterpret_cast<ULONG_PTR>(sheetPage->pszTemplate));
    ReplaceFrameButtons(*context, GetParent(window));
    RestoreAppWindowProcs(*context, GetParent(window));
    // On a tab the sheet's own buttons stand for the page's OK and Cancel, which never show. The
    // other children stay as the template made them: the page's opening hides the controls that
    // its rules or its tabs hide before the page is on screen, and the fit shows the rest.
    for (HWND child = GetTopWindow(window); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsDialogEndButton(child))
            ShowWindow(child, SW_HIDE);
    }
    const INT_PTR answer = PageDialogProc(window, message, wParam, reinterpret_cast<LPARAM>(context));
    if (PageState* page = FindPageByWindow(*context, window))
        page->sheetTab = true;
    return answer;
}

}  // namespace kelm::ui
