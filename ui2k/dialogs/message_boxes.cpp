#include "dialogs/message_boxes.h"

#include <array>

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "platform/environment.h"
#include "settings/environment/names.h"
#include "settings/resources/resource_libraries.h"

namespace kelm::ui {
namespace {

constexpr int kStatusMessageControl = 5005;
constexpr std::size_t kStatusTextChars = 1025;

}  // namespace

HWND ShowProgressDialog(PrinterContext& context, HWND /*parent*/, std::uint32_t textId) {
    HMODULE library = GetLanguageResourceLibrary(context);
    if (library == nullptr)
        return nullptr;
    HWND window = CreateDialogParamW(library, MAKEINTRESOURCEW(Dialog::KLX_IDD_DLG_STATUS), GetActiveWindow(),
                                     nullptr, 0);
    if (window == nullptr)
        return nullptr;
    std::array<wchar_t, kStatusTextChars> text{};
    LoadResourceString(context, textId, text, true);
    SetWindowTextW(window, GetPrinterName(context).c_str());
    SetDlgItemTextW(window, kStatusMessageControl, text.data());
    // The caller blocks while the window shows, so it is painted now.
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    return window;
}

BOOL CloseProgressDialog(HWND window) { return DestroyWindow(window); }

int ShowSystemErrorMessage(PrinterContext& context, DWORD error, HWND owner) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length != 0 && text != nullptr && GetLibraryTraits().showsMessages && !IsRunningAsSpooler())
        MessageBoxW(owner, text, GetPrinterName(context).c_str(), MB_ICONWARNING);
    if (text != nullptr)
        LocalFree(text);
    return 1;
}

}  // namespace kelm::ui
