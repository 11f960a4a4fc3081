#include "model/items/text_fields.h"

#include <algorithm>

#include "platform/text.h"

namespace kelm {
namespace {

constexpr std::size_t kWideUnit = sizeof(wchar_t);

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xd800 && unit <= 0xdbff; }

wchar_t LoadUnit(std::span<const std::uint8_t> field, std::size_t index) {
    return static_cast<wchar_t>(field[index * kWideUnit] | field[index * kWideUnit + 1] << 8);
}

void StoreUnit(std::span<std::uint8_t> field, std::size_t index, wchar_t unit) {
    field[index * kWideUnit] = static_cast<std::uint8_t>(unit);
    field[index * kWideUnit + 1] = static_cast<std::uint8_t>(unit >> 8);
}

// Units of `text` that fit in `room` units without splitting a surrogate pair.
std::size_t WholeUnits(std::wstring_view text, std::size_t room) {
    std::size_t count = std::min(text.size(), room);
    if (count > 0 && count < text.size() && IsHighSurrogate(text[count - 1]))
        --count;
    return count;
}

}  // namespace

std::size_t ReadAnsiField(std::span<wchar_t> target, std::span<const std::uint8_t> field, UINT codePage) {
    std::string_view text(reinterpret_cast<const char*>(field.data()), field.size());
    return AnsiToWide(target, text, codePage);
}

std::size_t ReadWideField(std::span<wchar_t> target, std::span<const std::uint8_t> field) {
    if (target.empty())
        return 0;
    std::size_t units = field.size() / kWideUnit;
    std::size_t room = target.size() - 1;
    std::size_t count = 0;
    for (; count < units && count < room; ++count) {
        wchar_t unit = LoadUnit(field, count);
        if (unit == L'\0')
            break;
        target[count] = unit;
    }
    bool cut = count == room && count < units && LoadUnit(field, count) != L'\0';
    if (cut && count > 0 && IsHighSurrogate(target[count - 1]))
        --count;
    std::fill(target.begin() + static_cast<std::ptrdiff_t>(count), target.end(), L'\0');
    return count;
}

void WriteAnsiField(std::span<std::uint8_t> field, std::wstring_view text, UINT codePage) {
    WideToAnsi(std::span(reinterpret_cast<char*>(field.data()), field.size()), text, codePage);
}

void WriteWideField(std::span<std::uint8_t> field, std::wstring_view text) {
    std::ranges::fill(field, 0);
    std::size_t units = field.size() / kWideUnit;
    if (units == 0)
        return;
    text = text.substr(0, text.find(L'\0'));
    std::size_t count = WholeUnits(text, units - 1);
    for (std::size_t i = 0; i < count; ++i)
        StoreUnit(field, i, text[i]);
}

void TerminateAnsiField(std::span<std::uint8_t> field, UINT codePage) {
    if (field.empty() || std::ranges::find(field, 0) != field.end())
        return;
    UINT actual = codePage == CP_ACP ? GetACP() : codePage;
    std::size_t end = 0;
    while (end < field.size() - 1) {
        std::size_t length = IsDBCSLeadByteEx(actual, field[end]) ? 2 : 1;
        if (end + length > field.size() - 1)
            break;
        end += length;
    }
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(end), field.end(), 0);
}

void TerminateWideField(std::span<std::uint8_t> field) {
    std::size_t units = field.size() / kWideUnit;
    if (units == 0)
        return;
    for (std::size_t i = 0; i < units; ++i) {
        if (LoadUnit(field, i) == L'\0')
            return;
    }
    StoreUnit(field, units - 1, L'\0');
    if (units >= 2 && IsHighSurrogate(LoadUnit(field, units - 2)))
        StoreUnit(field, units - 2, L'\0');
}

}  // namespace kelm
