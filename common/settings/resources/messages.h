// Message boxes of the driver: a resource string of the language library, optionally formatted
// with inserts and framed by a leading and a trailing text, and a resource string or the printer's
// name as caption. Only a library that talks to the user shows them (LibraryTraits::showsMessages);
// elsewhere, and inside the spooler, they show nothing and answer 0.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "kelm/printer_context.h"

namespace kelm {

// What a message box shows. The text string is also the format of the inserts: a text insert
// stands for its "%s", numbers for the numeric conversions in turn (at most 8; a longer list
// passes its first number only). A format without "%s" shows a text insert on a line of its own
// below the message.
struct MessageSpec {
    std::uint16_t textId = 0;
    std::uint16_t captionId = 0;  // 0: the printer's name
    std::uint16_t icon = MB_ICONEXCLAMATION;
    std::uint16_t buttons = MB_OK;
    std::wstring_view prefix = {};  // shown before the message, with a blank line between
    std::variant<std::monostate, std::wstring_view, std::span<const std::uint16_t>> insert = {};
    std::wstring_view suffix = {};  // shown after the message, framed by blank lines
};

inline constexpr std::size_t kMaxMessageNumbers = 8;

// The MessageBoxW answer; 0 when nothing was shown (no messages in this library, an empty list of
// numbers). A null owner stays null.
int ShowMessageBox(PrinterContext& context, const MessageSpec& spec, HWND owner);
// The text that ShowMessageBox shows for `format`, without the prefix and the suffix.
std::wstring FormatMessageText(std::wstring_view format, const MessageSpec& spec);

// A warning with an OK button; a null owner means the active window. Gives the button pressed.
int ShowWarning(PrinterContext& context, HWND owner, std::uint32_t textId);
// The same with OK and Cancel: IDOK or IDCANCEL, 0 when nothing was shown.
int AskWarningOkCancel(PrinterContext& context, HWND owner, std::uint32_t textId);
// The resource string (suffix rules applied) used as a format with `insert` as its one argument.
int ShowWarningWithText(PrinterContext& context, HWND owner, std::uint32_t textId, std::wstring_view insert);
// Any icon and buttons.
int ShowStyledMessage(PrinterContext& context, HWND owner, std::uint32_t textId, UINT iconStyle,
                      UINT buttons);

}  // namespace kelm
