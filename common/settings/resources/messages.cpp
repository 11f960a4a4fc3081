#include "settings/resources/messages.h"

#include <array>
#include <string>

#include "kelm/library_traits.h"
#include "platform/environment.h"
#include "settings/environment/names.h"
#include "settings/resources/resource_libraries.h"

namespace kelm {
namespace {

constexpr std::size_t kMessageChars = 1025;

// Inside the spooler no user sees a message box, and a modal one would stop the spooler's thread.
bool MayShowMessages() { return GetLibraryTraits().showsMessages && !IsRunningAsSpooler(); }

int ShowText(PrinterContext& context, HWND owner, const wchar_t* text, UINT style) {
    if (owner == nullptr)
        owner = GetActiveWindow();
    return MessageBoxW(owner, text, GetPrinterName(context).c_str(), style);
}

int ShowResourceString(PrinterContext& context, HWND owner, std::uint32_t textId, UINT style) {
    if (!MayShowMessages())
        return 0;
    std::array<wchar_t, kMessageChars> text{};
    LoadResourceString(context, textId, text, true);
    return ShowText(context, owner, text.data(), style);
}

}  // namespace

int ShowWarning(PrinterContext& context, HWND owner, std::uint32_t textId) {
    return ShowResourceString(context, owner, textId, MB_ICONEXCLAMATION | MB_OK);
}

int AskWarningOkCancel(PrinterContext& context, HWND owner, std::uint32_t textId) {
    return ShowResourceString(context, owner, textId, MB_ICONEXCLAMATION | MB_OKCANCEL);
}

int ShowStyledMessage(PrinterContext& context, HWND owner, std::uint32_t textId, UINT iconStyle,
                      UINT buttons) {
    return ShowResourceString(context, owner, textId, iconStyle | buttons);
}

int ShowWarningWithText(PrinterContext& context, HWND owner, std::uint32_t textId, std::wstring_view insert) {
    if (!MayShowMessages())
        return 0;
    std::array<wchar_t, kMessageChars> format{};
    LoadResourceString(context, textId, format, true);
    // The insert stands where the string says "%s", or on a line of its own below a string
    // without one (the strings serve callers without an insert too).
    std::wstring text(format.data());
    if (const std::size_t at = text.find(L"%s"); at != std::wstring::npos)
        text.replace(at, 2, insert);
    else if (!insert.empty())
        text.append(L"\n\n").append(insert);
    return ShowText(context, owner, text.c_str(), MB_ICONEXCLAMATION | MB_OK);
}

}  // namespace kelm
