/*
 * Builds the text and caption of a message box from resource strings and shows it where messages
 * are allowed. The warning helpers fill a MessageSpec and end in ShowMessageBox, which loads the
 * strings, lets FormatMessageText put in the insert and adds the prefix and suffix. The format is
 * walked by hand, never handed whole to a printf function, so a conversion that does not match the
 * insert cannot read a missing argument.
 */
#include "settings/resources/messages.h"

#include <array>
#include <cwchar>
#include <string>

#include "kelm/library_traits.h"
#include "platform/environment.h"
#include "settings/environment/names.h"
#include "settings/resources/resource_libraries.h"

namespace kelm {
namespace {

constexpr std::size_t kCaptionChars = 262;  // 261 characters and the terminator
constexpr std::size_t kMessageChars = 1025;
constexpr std::size_t kNumberChars = 64;
constexpr std::wstring_view kBlankLine = L"\r\n\r\n";

// Inside the spooler no user sees a message box, and a modal one would stop the spooler's thread.
bool MayShowMessages() { return GetLibraryTraits().showsMessages && !IsRunningAsSpooler(); }

struct Conversion {
    std::wstring_view spec;  // from the '%' through the conversion character, length modifiers left out
    std::wstring_view flagsAndWidth;
    wchar_t kind = 0;
    std::size_t length = 0;  // characters of the format it covers
};

// The conversion at format[0] == '%'; kind 0 when the text ends inside it.
Conversion ParseConversion(std::wstring_view format) {
    // For "%04lX" this gives flagsAndWidth "04", kind 'X' and length 5. A '*' is not among the
    // accepted characters, so it becomes the kind itself and no width is ever taken from an
    // argument.
    Conversion conversion;
    std::size_t at = 1;
    while (at < format.size() &&
           std::wstring_view(L"-+ #0123456789.").find(format[at]) != std::wstring_view::npos)
        ++at;
    conversion.flagsAndWidth = format.substr(1, at - 1);
    while (at < format.size() && std::wstring_view(L"hlLqjztwI").find(format[at]) != std::wstring_view::npos)
        ++at;
    if (at < format.size()) {
        conversion.kind = format[at];
        conversion.length = at + 1;
    } else {
        // Covering the whole rest makes the caller's loop end here; an unfinished conversion is
        // dropped from the text.
        conversion.length = format.size();
    }
    return conversion;
}

bool IsNumberConversion(wchar_t kind) {
    return std::wstring_view(L"diuxXoc").find(kind) != std::wstring_view::npos;
}

// One number as its conversion asks, unsigned; only this one argument ever meets the format.
std::wstring FormatNumber(const Conversion& conversion, std::uint16_t value) {
    std::wstring spec = L"%";
    // 'c' is printed as a decimal number, not as a character. With the length modifier gone, the
    // conversion matches the unsigned argument: "%04lX" and 255 give "00FF".
    spec.append(conversion.flagsAndWidth).push_back(conversion.kind == L'c' ? L'u' : conversion.kind);
    std::array<wchar_t, kNumberChars> text{};
    const int written = std::swprintf(text.data(), text.size(), spec.c_str(), static_cast<unsigned>(value));
    // swprintf answers a negative count when the result does not fit the array, for instance with
    // a width of 100; the number is then left out.
    return written > 0 ? std::wstring(text.data(), static_cast<std::size_t>(written)) : std::wstring();
}

}  // namespace

std::wstring FormatMessageText(std::wstring_view format, const MessageSpec& spec) {
    const auto* text = std::get_if<std::wstring_view>(&spec.insert);
    std::span<const std::uint16_t> numbers;
    if (const auto* list = std::get_if<std::span<const std::uint16_t>>(&spec.insert))
        numbers = list->size() > kMaxMessageNumbers ? list->first(1) : *list;
    // Without an insert the format is returned untouched, so a "%%" in it stays doubled.
    if (text == nullptr && numbers.empty())
        return std::wstring(format);

    std::wstring result;
    bool textPlaced = false;
    std::size_t nextNumber = 0;
    for (std::size_t at = 0; at < format.size();) {
        if (format[at] != L'%') {
            result.push_back(format[at++]);
            continue;
        }
        if (at + 1 < format.size() && format[at + 1] == L'%') {
            result.push_back(L'%');
            at += 2;
            continue;
        }
        const Conversion conversion = ParseConversion(format.substr(at));
        if (conversion.kind == L's' || conversion.kind == L'S') {
            if (text != nullptr && !textPlaced)
                result.append(*text);
            // Set even when the insert holds numbers and the "%s" just disappears. A second "%s"
            // also yields nothing, as the text is placed once.
            textPlaced = true;
        } else if (IsNumberConversion(conversion.kind)) {
            // Conversions beyond the list print 0: "%d/%d" with the single number 3 gives "3/0".
            result.append(FormatNumber(conversion, nextNumber < numbers.size() ? numbers[nextNumber] : 0));
            ++nextNumber;
        }
        // Conversions of other kinds are skipped without output. The length is at least 1, so the
        // loop always advances.
        at += conversion.length;
    }
    // The strings serve callers without an insert too.
    if (text != nullptr && !textPlaced && !text->empty())
        result.append(L"\n\n").append(*text);
    return result;
}

int ShowMessageBox(PrinterContext& context, const MessageSpec& spec, HWND owner) {
    if (!MayShowMessages())
        return 0;
    const auto* numbers = std::get_if<std::span<const std::uint16_t>>(&spec.insert);
    if (numbers != nullptr && numbers->empty())
        return 0;

    std::array<wchar_t, kCaptionChars> caption{};
    if (spec.captionId != 0)
        LoadResourceString(context, spec.captionId, caption, true);
    else
        GetPrinterName(context).copy(caption.data(), caption.size() - 1);
    std::array<wchar_t, kMessageChars> format{};
    LoadResourceString(context, spec.textId, format, true);

    std::wstring text;
    if (!spec.prefix.empty())
        text.append(spec.prefix).append(kBlankLine);
    // The format ends at its first zero. If the string could not be loaded it is empty, and the
    // box still appears with whatever the insert, prefix and suffix give.
    text.append(FormatMessageText(format.data(), spec));
    if (!spec.suffix.empty())
        text.append(kBlankLine).append(spec.suffix).append(kBlankLine);
    return MessageBoxW(owner, text.c_str(), caption.data(), static_cast<UINT>(spec.icon) | spec.buttons);
}

int ShowWarning(PrinterContext& context, HWND owner, std::uint32_t textId) {
    return ShowStyledMessage(context, owner, textId, MB_ICONEXCLAMATION, MB_OK);
}

int AskWarningOkCancel(PrinterContext& context, HWND owner, std::uint32_t textId) {
    return ShowStyledMessage(context, owner, textId, MB_ICONEXCLAMATION, MB_OKCANCEL);
}

int ShowStyledMessage(PrinterContext& context, HWND owner, std::uint32_t textId, UINT iconStyle,
                      UINT buttons) {
    // The fields are 16 bits wide, so style flags from 0x10000 upwards do not reach the box.
    const MessageSpec spec{.textId = static_cast<std::uint16_t>(textId),
                           .icon = static_cast<std::uint16_t>(iconStyle),
                           .buttons = static_cast<std::uint16_t>(buttons)};
    // GetActiveWindow sees only the calling thread's windows and may itself give null; the box
    // then has no owner.
    return ShowMessageBox(context, spec, owner != nullptr ? owner : GetActiveWindow());
}

int ShowWarningWithText(PrinterContext& context, HWND owner, std::uint32_t textId, std::wstring_view insert) {
    // Icon and button stay at the MessageSpec defaults. The insert is only viewed, so its
    // characters must live until the box is closed.
    const MessageSpec spec{.textId = static_cast<std::uint16_t>(textId), .insert = insert};
    return ShowMessageBox(context, spec, owner != nullptr ? owner : GetActiveWindow());
}

}  // namespace kelm
