#include "platform/ini.h"

#include <algorithm>
#include <array>
#include <optional>

#include "kelm/printer_context.h"
#include "platform/handles.h"

namespace kelm {

namespace {

constexpr wchar_t kSectionReplacement = L',';

using SectionName = std::array<wchar_t, kSectionChars>;
using PathText = std::array<wchar_t, kPathChars>;

std::optional<SectionName> SanitizeSection(std::wstring_view section) {
    if (section.size() >= kSectionChars)
        return std::nullopt;
    SectionName name{};
    std::replace_copy_if(
        section.begin(), section.end(), name.begin(), [](wchar_t c) { return c == L'[' || c == L']'; },
        kSectionReplacement);
    return name;
}

std::optional<PathText> TerminatedPath(std::wstring_view path) {
    if (path.empty() || path.size() >= kPathChars)
        return std::nullopt;
    PathText text{};
    std::copy(path.begin(), path.end(), text.begin());
    return text;
}

std::size_t CopyDefault(const wchar_t* defaultValue, std::span<wchar_t> buffer) {
    std::fill(buffer.begin(), buffer.end(), L'\0');
    if (buffer.empty() || defaultValue == nullptr)
        return 0;
    std::wstring_view text = defaultValue;
    std::size_t count = std::min(text.size(), buffer.size() - 1);
    std::copy_n(text.begin(), count, buffer.begin());
    return count;
}

UniqueFileHandle OpenExclusive(const wchar_t* path) {
    return UniqueFileHandle(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
}

}  // namespace

UINT ReadIniInt(std::wstring_view section, const wchar_t* key, INT defaultValue, std::wstring_view iniPath) {
    auto name = SanitizeSection(section);
    auto path = TerminatedPath(iniPath);
    if (!name || !path)
        return static_cast<UINT>(defaultValue);
    return GetPrivateProfileIntW(name->data(), key, defaultValue, path->data());
}

std::size_t ReadIniString(std::wstring_view section, const wchar_t* key, const wchar_t* defaultValue,
                          std::span<wchar_t> buffer, std::wstring_view iniPath) {
    auto name = SanitizeSection(section);
    auto path = TerminatedPath(iniPath);
    if (!name || !path)
        return CopyDefault(defaultValue, buffer);
    if (buffer.empty())
        return 0;
    return GetPrivateProfileStringW(name->data(), key, defaultValue != nullptr ? defaultValue : L"",
                                    buffer.data(), static_cast<DWORD>(buffer.size()), path->data());
}

std::wstring ReadIniString(std::wstring_view section, const wchar_t* key, const wchar_t* defaultValue,
                           std::size_t capacity, std::wstring_view iniPath) {
    std::wstring text(capacity, L'\0');
    text.resize(ReadIniString(section, key, defaultValue, std::span<wchar_t>(text), iniPath));
    return text;
}

bool WriteIniString(std::wstring_view section, const wchar_t* key, const wchar_t* value,
                    std::wstring_view iniPath) {
    auto name = SanitizeSection(section);
    auto path = TerminatedPath(iniPath);
    if (!name || !path)
        return false;
    // The system writes a value as it stands: a line break in it would start a key line or a
    // section of its own. A reader ends the value there anyway.
    std::wstring firstLine;
    if (value != nullptr) {
        const std::wstring_view text(value);
        if (const std::size_t end = text.find_first_of(L"\r\n"); end != std::wstring_view::npos) {
            firstLine = text.substr(0, end);
            value = firstLine.c_str();
        }
    }
    bool written = WritePrivateProfileStringW(name->data(), key, value, path->data()) != FALSE;
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, path->data());
    return written;
}

bool WriteIniKeepingFileTime(std::wstring_view section, const wchar_t* key, const wchar_t* value,
                             std::wstring_view iniPath) {
    auto path = TerminatedPath(iniPath);
    if (!path)
        return false;
    std::optional<FILETIME> writeTime;
    if (UniqueFileHandle file = OpenExclusive(path->data())) {
        FILETIME time{};
        if (GetFileTime(file.get(), nullptr, nullptr, &time))
            writeTime = time;
    }
    bool written = WriteIniString(section, key, value, iniPath);
    if (writeTime) {
        if (UniqueFileHandle file = OpenExclusive(path->data()))
            SetFileTime(file.get(), nullptr, nullptr, &*writeTime);
    }
    return written;
}

}  // namespace kelm
