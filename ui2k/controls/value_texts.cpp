// The static kinds show a value inside a sentence; the value icon shows the icon of a value.
#include "controls/value_texts.h"

#include <algorithm>
#include <optional>

#include "controls/button_controls.h"
#include "controls/control_values.h"
#include "controls/text_controls.h"
#include "preview/pictures.h"

namespace kelm::ui {
namespace {

constexpr unsigned kDecimal = 10;
constexpr unsigned kOctal = 8;
constexpr unsigned kHexadecimal = 16;
constexpr int kByteBits = 8;
constexpr int kShortBits = 16;
constexpr int kNumberBits = 32;

// The parts of one conversion of a format.
struct Conversion {
    bool leftAlign = false;
    bool plusSign = false;
    bool blankSign = false;
    bool alternate = false;
    bool zeroPad = false;
    std::size_t width = 0;
    std::optional<std::size_t> precision;
    int lengthBits = kNumberBits;  // 8 for "hh", 16 for "h"; longer lengths take the 32-bit number as it is
    wchar_t kind = 0;
    std::size_t end = 0;  // index past the conversion letter
};

bool IsIntegerKind(wchar_t kind) {
    return std::wstring_view(L"diuxXo").find(kind) != std::wstring_view::npos;
}

std::size_t ReadCount(std::wstring_view text, std::size_t& at) {
    std::size_t count = 0;
    while (at < text.size() && text[at] >= L'0' && text[at] <= L'9') {
        // A count past the text block cannot show anyway.
        count = std::min<std::size_t>(count * kDecimal + static_cast<std::size_t>(text[at] - L'0'),
                                      kControlTextChars);
        ++at;
    }
    return count;
}

// The conversion that starts at the '%' at `start`; kind 0 when the text ends inside it.
Conversion ParseConversion(std::wstring_view text, std::size_t start) {
    Conversion conversion;
    std::size_t at = start + 1;
    for (; at < text.size(); ++at) {
        const wchar_t flag = text[at];
        if (flag == L'-')
            conversion.leftAlign = true;
        else if (flag == L'+')
            conversion.plusSign = true;
        else if (flag == L' ')
            conversion.blankSign = true;
        else if (flag == L'#')
            conversion.alternate = true;
        else if (flag == L'0')
            conversion.zeroPad = true;
        else
            break;
    }
    conversion.width = ReadCount(text, at);
    if (at < text.size() && text[at] == L'.') {
        ++at;
        conversion.precision = ReadCount(text, at);
    }
    for (std::wstring_view length : {L"I64", L"I32", L"hh", L"h", L"ll", L"l", L"L", L"w"}) {
        if (text.substr(at).starts_with(length)) {
            conversion.lengthBits = length == L"hh" ? kByteBits : length == L"h" ? kShortBits : kNumberBits;
            at += length.size();
            break;
        }
    }
    if (at < text.size()) {
        conversion.kind = text[at];
        conversion.end = at + 1;
    } else {
        conversion.end = text.size();
    }
    return conversion;
}

std::wstring Digits(std::uint32_t magnitude, unsigned base, bool upper) {
    const wchar_t* digits = upper ? L"0123456789ABCDEF" : L"0123456789abcdef";
    std::wstring text;
    do {
        text.insert(text.begin(), digits[magnitude % base]);
        magnitude /= base;
    } while (magnitude != 0);
    return text;
}

std::wstring FormatInteger(const Conversion& conversion, std::int32_t number) {
    const bool isSigned = conversion.kind == L'd' || conversion.kind == L'i';
    std::uint32_t bits = static_cast<std::uint32_t>(number);
    std::int64_t value = isSigned ? std::int64_t{number} : std::int64_t{bits};
    if (conversion.lengthBits < kNumberBits) {
        bits &= (1u << conversion.lengthBits) - 1;
        value = bits;
        if (isSigned && (bits & (1u << (conversion.lengthBits - 1))) != 0)
            value -= std::int64_t{1} << conversion.lengthBits;
    }
    const bool negative = value < 0;
    const auto magnitude = static_cast<std::uint32_t>(negative ? -value : value);
    const bool hexadecimal = conversion.kind == L'x' || conversion.kind == L'X';
    const unsigned base = conversion.kind == L'o' ? kOctal : hexadecimal ? kHexadecimal : kDecimal;
    std::wstring digits = conversion.precision == 0 && magnitude == 0
                              ? std::wstring()
                              : Digits(magnitude, base, conversion.kind == L'X');
    if (conversion.precision && digits.size() < *conversion.precision)
        digits.insert(0, *conversion.precision - digits.size(), L'0');
    std::wstring prefix;
    if (negative)
        prefix = L"-";
    else if (isSigned && conversion.plusSign)
        prefix = L"+";
    else if (isSigned && conversion.blankSign)
        prefix = L" ";
    if (conversion.alternate && magnitude != 0 && hexadecimal)
        prefix += conversion.kind == L'X' ? L"0X" : L"0x";
    if (conversion.alternate && base == kOctal && !digits.starts_with(L'0'))
        digits.insert(0, 1, L'0');
    const std::size_t used = prefix.size() + digits.size();
    const std::size_t padding = conversion.width > used ? conversion.width - used : 0;
    if (conversion.leftAlign)
        return prefix + digits + std::wstring(padding, L' ');
    if (conversion.zeroPad && !conversion.precision)
        return prefix + std::wstring(padding, L'0') + digits;
    return std::wstring(padding, L' ') + prefix + digits;
}

}  // namespace

std::wstring FormatOneNumber(std::wstring_view format, std::int32_t number) {
    std::wstring text;
    bool numberUsed = false;
    std::size_t at = 0;
    while (at < format.size() && text.size() < kControlTextChars) {
        const std::size_t percent = format.find(L'%', at);
        text.append(
            format.substr(at, percent == std::wstring_view::npos ? std::wstring_view::npos : percent - at));
        if (percent == std::wstring_view::npos)
            break;
        if (percent + 1 < format.size() && format[percent + 1] == L'%') {
            text.push_back(L'%');
            at = percent + 2;
            continue;
        }
        const Conversion conversion = ParseConversion(format, percent);
        if (!numberUsed && IsIntegerKind(conversion.kind)) {
            text += FormatInteger(conversion, number);
            numberUsed = true;
        } else {
            text.append(format.substr(percent, conversion.end - percent));
        }
        at = conversion.end;
    }
    if (text.size() > kControlTextChars)
        text.resize(kControlTextChars);
    return text;
}

void RefreshValueText(PrinterContext& context, PageState& page, ControlState& control) {
    if (control.option == nullptr)
        return;
    const auto valueId = static_cast<std::int32_t>(ShownValueId(context, control));
    // The last shown value with a string decides, so the walk starts there.
    std::optional<std::wstring> caption;
    ForEachShownValueFromLast(context, control.option, [&](std::uint32_t value) {
        std::wstring format = LoadControlString(context, value);
        if (!format.empty())
            caption = FormatOneNumber(format, valueId);
        return !caption.has_value();
    });
    HWND window = ControlWindow(page, control);
    if (caption && window != nullptr)
        SetWindowTextIfChanged(window, *caption);
}

void RefreshValueIcon(PrinterContext& context, PageState& page, ControlState& control) {
    if (control.option == nullptr)
        return;
    // Without its window the icon would land on the screen's DC.
    HWND window = ControlWindow(page, control);
    if (window == nullptr)
        return;
    const bool singleChoice =
        BaseType(control.option->type) == UiType::PickOne && control.record->linkedControl == 0;
    const std::uint32_t current = ShownValueId(context, control);
    ForEachShownValue(context, control.option, [&](std::uint32_t value) {
        if (singleChoice && value != current)
            return true;
        DrawResourceIcon(context, window, static_cast<std::uint16_t>(value));
        return !singleChoice;
    });
}

}  // namespace kelm::ui
