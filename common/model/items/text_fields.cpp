#include "model/items/text_fields.h"

#include <algorithm>
#include <array>

#include "platform/text.h"

namespace kelm {
namespace {

constexpr std::size_t kWideUnit = sizeof(wchar_t);

wchar_t LoadUnit(std::span<const std::uint8_t> field, std::size_t index) {
    return static_cast<wchar_t>(field[index * kWideUnit] | field[index * kWideUnit + 1] << 8);
}

void StoreUnit(std::span<std::uint8_t> field, std::size_t index, wchar_t unit) {
    field[index * kWideUnit] = static_cast<std::uint8_t>(unit);
    field[index * kWideUnit + 1] = static_cast<std::uint8_t>(unit >> 8);
}

std::string_view AsChars(std::span<const std::uint8_t> field) {
    return {reinterpret_cast<const char*>(field.data()), field.size()};
}

}  // namespace

std::size_t ReadAnsiField(std::span<wchar_t> target, std::span<const std::uint8_t> field, UINT codePage) {
    return AnsiToWide(target, AsChars(field), codePage);
}

// The target holds one unit more than the text it keeps, enough to see whether the last kept unit
// opens a surrogate pair that the cut would part.
std::size_t ReadWideField(std::span<wchar_t> target, std::span<const std::uint8_t> field) {
    if (target.empty())
        return 0;
    std::size_t units = std::min(field.size() / kWideUnit, target.size());
    std::size_t loaded = 0;
    for (; loaded < units; ++loaded) {
        target[loaded] = LoadUnit(field, loaded);
        if (target[loaded] == L'\0')
            break;
    }
    std::size_t count = WholeUnits(std::wstring_view(target.data(), loaded), target.size() - 1);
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
    std::size_t end = WholeCharacterBytes(AsChars(field.first(field.size() - 1)), codePage);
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
    // The last unit gives way to the terminator, and with it a high surrogate it would part.
    std::size_t keep = units - 1;
    if (units >= 2) {
        const std::array<wchar_t, 2> lastTwo = {LoadUnit(field, units - 2), LoadUnit(field, units - 1)};
        keep = units - 2 + WholeUnits(std::wstring_view(lastTwo.data(), lastTwo.size()), 1);
    }
    for (std::size_t i = keep; i < units; ++i)
        StoreUnit(field, i, L'\0');
}

}  // namespace kelm
