// Test folders and unique names.
#include "test_folder.h"

#include <windows.h>

#include <array>

#include "last_error.h"

namespace kelm::test {
namespace {

constexpr std::size_t kMaxHintChars = 48;

std::wstring ProgramBaseName() {
    std::array<wchar_t, MAX_PATH> path{};
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    std::wstring_view name(path.data(), length);
    if (const std::size_t slash = name.find_last_of(L"\\/"); slash != std::wstring_view::npos) {
        name.remove_prefix(slash + 1);
    }
    if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring_view::npos) {
        name = name.substr(0, dot);
    }
    return std::wstring(name);
}

bool IsNameChar(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' ||
           c == L'_';
}

}  // namespace

std::wstring UniqueTestName(std::wstring_view hint) {
    static unsigned counter = 0;
    const std::wstring source = hint.empty() ? ProgramBaseName() : std::wstring(hint);
    std::wstring name;
    for (wchar_t c : source) {
        if (IsNameChar(c) && name.size() < kMaxHintChars) {
            name.push_back(c);
        }
    }
    name += L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
    return name;
}

bool RemoveTree(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return DeleteFileW(path.c_str()) != FALSE;
    }
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring_view entry = found.cFileName;
            if (entry != L"." && entry != L"..") {
                RemoveTree(path + L"\\" + found.cFileName);
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return RemoveDirectoryW(path.c_str()) != FALSE;
}

TestFolder::TestFolder(std::wstring_view hint)
    : path_(std::wstring(kTestFolderRoot) + L"\\" + UniqueTestName(hint)) {
    CreateDirectoryW(kTestFolderRoot, nullptr);
    RemoveTree(path_);
    created_ = CreateDirectoryW(path_.c_str(), nullptr) != FALSE;
}

TestFolder::~TestFolder() {
    const LastErrorKeeper keeper;
    RemoveTree(path_);
}

std::wstring TestFolder::File(std::wstring_view name) const { return path_ + L"\\" + std::wstring(name); }

}  // namespace kelm::test
