// What numeric and text edits let in, typed or pasted, and the Up and Down keys of a numeric edit.
#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

#include "controls/control_window.h"
#include "controls/control_window_parts.h"
#include "controls/text_controls.h"
#include "engine/control_types.h"
#include "model/items/display_units.h"
#include "model/items/item_access.h"
#include "model/options/option_access.h"

namespace kelm::ui {
namespace {

// Bit of a String option's character classes: letters and digits of ASCII only.
constexpr std::uint16_t kAsciiCharacters = 0x2;

// Null covers three cases alike: no option, an option without values, and values of another kind
// than a string.
const StringValue* GetStringValue(const PrinterContext& context, const ControlState& control) {
    if (control.option == nullptr)
        return nullptr;
    const ValueData* data = GetOptionValues(context, control.option->item);
    return data != nullptr ? std::get_if<StringValue>(data) : nullptr;
}

bool IsAsciiLetterOrDigit(wchar_t character) {
    return (character >= L'0' && character <= L'9') || (character >= L'A' && character <= L'Z') ||
           (character >= L'a' && character <= L'z');
}

// The number of bytes the text takes in the ANSI code page.
std::size_t AnsiLength(std::wstring_view text) {
    // WideCharToMultiByte fails on a length of 0, so an empty text is answered here.
    if (text.empty())
        return 0;
    // Without an output buffer the call only reports the size needed, which exceeds the character
    // count where the code page uses two bytes for a character.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                          nullptr, nullptr);
    return bytes > 0 ? static_cast<std::size_t>(bytes) : text.size();
}

// The edit's text with its selection taken out.
std::wstring TextAroundSelection(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    DWORD start = 0;
    DWORD end = 0;
    // The positions are taken through the pointers because the message's return value holds only
    // 16 bits for each.
    SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (start > end)
        std::swap(start, end);
    // What is inserted replaces the selection, so the selected characters must not count against
    // the room.
    if (end <= text.size())
        text.erase(start, end - start);
    return text;
}

bool FitsTextItem(const ControlState& control, HWND window, std::wstring_view inserted) {
    // One byte of the item is kept for the terminating null. With a size of 8 there is room for 7
    // bytes: if 4 remain around the selection, 3 more fit. The caller has already made sure that
    // itemRow is not null.
    const std::size_t room = control.itemRow->size > 0 ? control.itemRow->size - 1u : 0u;
    return AnsiLength(TextAroundSelection(window)) + AnsiLength(inserted) <= room;
}

}  // namespace

// VK_BACK has the same value as the character that WM_CHAR brings for the Backspace key. A minus
// sign is not let in.
bool IsNumericEditCharacter(wchar_t character) {
    return (character >= L'0' && character <= L'9') || character == L'.' || character == VK_BACK;
}

// The inserted text is taken or refused as a whole, so one bad character turns down an entire
// paste. Controls that are neither numeric nor text edits accept everything, as does a text edit
// without an item row or string record.
bool AcceptsEditText(PrinterContext& context, ControlState& control, HWND window,
                     std::wstring_view inserted) {
    if (control.type() == ControlType::NumericEdit) {
        for (wchar_t character : inserted) {
            if (!IsNumericEditCharacter(character))
                return false;
        }
        return true;
    }
    if (control.type() != ControlType::TextEdit || control.itemRow == nullptr)
        return true;
    const StringValue* value = GetStringValue(context, control);
    if (value == nullptr)
        return true;
    if ((value->characterClasses & kAsciiCharacters) != 0) {
        for (wchar_t character : inserted) {
            if (!IsAsciiLetterOrDigit(character) && character != VK_BACK)
                return false;
        }
    }
    return FitsTextItem(control, window, inserted);
}

void StepNumericEdit(PrinterContext& context, PageState& page, ControlState& control, bool up) {
    if (control.option == nullptr || control.itemRow == nullptr)
        return;
    const ValueData* data = GetOptionValues(context, control.option->item);
    const auto* numeric = data != nullptr ? std::get_if<NumericValue>(data) : nullptr;
    if (numeric == nullptr)
        return;
    // A length moves by one display unit converted to item units, and by at least 1, so that a
    // conversion to 0 cannot leave the value stuck.
    const std::int64_t step = (control.flags & ControlFlag::DisplayUnits) != 0
                                  ? std::max<std::int64_t>(DisplayUnitsToItem(context, 0, 1), 1)
                                  : 1;
    // The row stores an unsigned id; reading it as signed lets negative numbers compare correctly
    // with the limits.
    const auto value = static_cast<std::int32_t>(GetRowValueId(context, control.itemRow));
    // The sum is made in 64 bits and cannot wrap. From 98 with a step of 5 and a maximum of 100,
    // Up gives 100.
    const std::int64_t next = up ? std::min<std::int64_t>(value + step, numeric->maximum)
                                 : std::max<std::int64_t>(value - step, numeric->minimum);
    // A value already past the limit stays put: at 120 with a maximum of 100, Up would otherwise
    // lower it to 100.
    if ((up && value >= numeric->maximum) || (!up && value <= numeric->minimum) || next == value)
        return;
    SetRowValueId(context, control.itemRow, static_cast<std::uint32_t>(next));
    RefreshControl(context, page, control);
    PostMessageW(page.window, WM_PAINT, 0, 0);
}

}  // namespace kelm::ui
