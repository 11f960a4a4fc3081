// Files that tests write, read back and date. A file that a test means to write must open, or the
// test stops there.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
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

// The whole file; nothing when it does not open.
inline std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::wstring& path) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(GetFileSize(file, nullptr));
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

// The whole file; empty when it does not open.
inline std::vector<std::uint8_t> ReadBytes(const std::wstring& path) {
    return ReadFileBytes(path).value_or(std::vector<std::uint8_t>{});
}

// The whole file as text; "<missing>" when it does not open, so that a failed comparison says so.
inline std::string ReadText(const std::wstring& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}

inline bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The last write time of the file, as FILETIME ticks.
inline ULONGLONG WriteTimeOf(const std::wstring& path) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(file != INVALID_HANDLE_VALUE);
    FILETIME time{};
    CHECK(GetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

inline void SetWriteTime(const std::wstring& path, ULONGLONG ticks) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(file != INVALID_HANDLE_VALUE);
    const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    CHECK(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
}

}  // namespace kelm::test
