#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kelm {

namespace {

// Longest encoding of one code point in any code page the driver meets.
constexpr int kMaxCharBytes = 8;

std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }
std::wstring_view UpToZero(std::wstring_view text) { return text.substr(0, text.find(L'\0')); }

UINT ResolveCodePage(UINT codePage) { return codePage == CP_ACP ? GetACP() : codePage; }

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xd800 && unit <= 0xdbff; }
bool IsLowSurrogate(wchar_t unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

// Bytes that the character starting at `text[0]` takes; 0 when it is cut off by the end.
std::size_t CharBytes(std::string_view text, UINT codePage) {
    auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 1;
    if (codePage == CP_UTF8) {
        if (lead >= 0xf0 && lead <= 0xf7)
            length = 4;
        else if (lead >= 0xe0)
            length = lead <= 0xef ? 3 : 1;
        else if (lead >= 0xc0)
            length = 2;
    } else if (IsDBCSLeadByteEx(codePage, lead)) {
        length = 2;
    }
    return length <= text.size() ? length : 0;
}

std::wstring Widen(std::string_view text, UINT codePage) {
    if (text.empty())
        return {};
    int count = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (count <= 0)
        return {};
    std::wstring result(static_cast<std::size_t>(count), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), result.data(), count);
    return result;
}

}  // namespace

std::size_t WholeCharacterBytes(std::string_view text, UINT codePage) {
    UINT actual = ResolveCodePage(codePage);
    std::size_t end = 0;
    while (end < text.size()) {
        std::size_t length = CharBytes(text.substr(end), actual);
        if (length == 0)
            break;
        end += length;
    }
    return end;
}

std::size_t WholeUnits(std::wstring_view text, std::size_t room) {
    std::size_t count = std::min(text.size(), room);
    if (count > 0 && count < text.size() && IsHighSurrogate(text[count - 1]) && IsLowSurrogate(text[count]))
        --count;
    return count;
}

std::size_t AnsiToWide(std::span<wchar_t> target, std::string_view source, UINT codePage) {
    if (target.empty())
        return 0;
    UINT actual = ResolveCodePage(codePage);
    std::string_view text = UpToZero(source);
    std::wstring wide = Widen(text.substr(0, WholeCharacterBytes(text, actual)), actual);
    std::size_t count = WholeUnits(wide, target.size() - 1);
    std::copy_n(wide.begin(), count, target.begin());
    std::fill(target.begin() + static_cast<std::ptrdiff_t>(count), target.end(), L'\0');
    return count;
}

std::size_t WideToAnsi(std::span<char> target, std::wstring_view source, UINT codePage) {
    std::fill(target.begin(), target.end(), '\0');
    if (target.empty())
        return 0;
    UINT actual = ResolveCodePage(codePage);
    std::wstring_view text = UpToZero(source);
    std::size_t written = 0;
    for (std::size_t at = 0; at < text.size();) {
        int units = IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]) ? 2 : 1;
        std::array<char, kMaxCharBytes> bytes{};
        int length = WideCharToMultiByte(actual, 0, text.data() + at, units, bytes.data(), kMaxCharBytes,
                                         nullptr, nullptr);
        if (length <= 0 || written + static_cast<std::size_t>(length) > target.size() - 1)
            break;
        std::copy_n(bytes.begin(), length, target.begin() + static_cast<std::ptrdiff_t>(written));
        written += static_cast<std::size_t>(length);
        at += static_cast<std::size_t>(units);
    }
    return written;
}

std::wstring CopyPackedWideText(std::span<const std::byte> block, const wchar_t* text) {
    std::wstring copy;
    const auto* at = reinterpret_cast<const std::byte*>(text);
    if (at < block.data() || at > block.data() + block.size())
        return copy;
    for (auto offset = static_cast<std::size_t>(at - block.data()); offset + sizeof(wchar_t) <= block.size();
         offset += sizeof(wchar_t)) {
        wchar_t unit = L'\0';
        std::memcpy(&unit, block.data() + offset, sizeof unit);
        if (unit == L'\0')
            break;
        copy.push_back(unit);
    }
    return copy;
}

std::wstring AnsiToWide(std::string_view source, UINT codePage) {
    return Widen(UpToZero(source), ResolveCodePage(codePage));
}

std::string WideToAnsi(std::wstring_view source, UINT codePage) {
    std::wstring_view text = UpToZero(source);
    if (text.empty())
        return {};
    UINT actual = ResolveCodePage(codePage);
    int count = WideCharToMultiByte(actual, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                    nullptr, nullptr);
    if (count <= 0)
        return {};
    std::string result(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(actual, 0, text.data(), static_cast<int>(text.size()), result.data(), count, nullptr,
                        nullptr);
    return result;
}

}  // namespace kelm
