// Files of the cache tests: descriptions and caches written, read and dated in a test folder.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <doctest/doctest.h>

namespace kelm::test {

// Write times far enough apart that no file system rounds them together.
inline constexpr ULONGLONG kOldTime = 130000000000000000ULL;  // 2012
inline constexpr ULONGLONG kNewTime = 131000000000000000ULL;  // 2016

inline void WriteBytes(const std::wstring& path, std::span<const std::uint8_t> bytes) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    REQUIRE(file != INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    REQUIRE(written == bytes.size());
}

inline void WriteText(const std::wstring& path, std::string_view text) {
    WriteBytes(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// The whole file; empty when it does not open.
inline std::vector<std::uint8_t> ReadBytes(const std::wstring& path) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::vector<std::uint8_t> bytes(GetFileSize(file, nullptr));
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

inline bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline void SetWriteTime(const std::wstring& path, ULONGLONG ticks) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(file != INVALID_HANDLE_VALUE);
    const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    CHECK(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
}

// A description with one option for each of the item names given, declaring `version`.
inline std::string DescriptionWith(std::string_view version,
                                   std::initializer_list<std::string_view> symbols) {
    std::string text = "*FileVersion: " + std::string(version) + "\n";
    for (std::string_view symbol : symbols) {
        text += "*OpenUI *" + std::string(symbol) + ": Numeric\n*NumericValue: \"3 1 1 9\"\n*CloseUI\n";
    }
    return text;
}

}  // namespace kelm::test
