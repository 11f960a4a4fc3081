#include "folder_state.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "test_files.h"
#include "test_folder.h"

namespace kelm::test {
namespace {

constexpr wchar_t kIniExtension[] = L".ini";
// The settings files are written under a temporary name of this form in the target's folder and
// then moved over the target: a cut between the two leaves the temporary file, never a half target.
constexpr wchar_t kTemporaryPrefix[] = L"kst";
constexpr wchar_t kTemporaryExtension[] = L".tmp";

void ReadTree(const std::wstring& folder, const std::wstring& relative, FolderState& state) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        std::transform(name.begin(), name.end(), name.begin(), [](wchar_t c) { return std::towlower(c); });
        const std::wstring path = folder + L"\\" + found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            ReadTree(path, relative + name + L"\\", state);
        } else {
            state[relative + name] = ReadFileBytes(path).value_or(std::vector<std::uint8_t>{});
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// An ini text as the profile functions write it: not empty, ended by a line break, and every line
// blank, a comment, a section name or a key with its value. A text cut off between two writes of
// one file breaks one of these.
bool IsWholeIni(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty() || bytes.back() != '\n')
        return false;
    std::string line;
    for (std::uint8_t byte : bytes) {
        if (byte != '\n') {
            line += static_cast<char>(byte);
            continue;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const bool whole = line.empty() || line.front() == ';' ||
                           (line.front() == '[' && line.back() == ']') || line.find('=') != std::string::npos;
        if (!whole)
            return false;
        line.clear();
    }
    return true;
}

bool EndsWith(const std::wstring& text, std::wstring_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

FolderState ReadFolderState(const std::wstring& folder) {
    FolderState state;
    ReadTree(folder, L"", state);
    return state;
}

bool RestoreFolderState(const std::wstring& folder, const FolderState& state) {
    if (!RemoveTree(folder) || !CreateDirectoryW(folder.c_str(), nullptr))
        return false;
    for (const auto& [name, bytes] : state) {
        for (std::size_t slash = name.find(L'\\'); slash != std::wstring::npos;
             slash = name.find(L'\\', slash + 1))
            CreateDirectoryW((folder + L"\\" + name.substr(0, slash)).c_str(), nullptr);
        HANDLE file = CreateFileW((folder + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        DWORD written = 0;
        const BOOL wrote = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        if (!wrote || written != bytes.size())
            return false;
    }
    return true;
}

std::wstring CutFileFault(const std::wstring& name, const std::vector<std::uint8_t>* after,
                          const std::vector<std::uint8_t>* before, const std::vector<std::uint8_t>* whole) {
    auto same = [](const std::vector<std::uint8_t>* a, const std::vector<std::uint8_t>* b) {
        return (a == nullptr && b == nullptr) || (a != nullptr && b != nullptr && *a == *b);
    };
    if (same(after, before) || same(after, whole))
        return {};
    if (after == nullptr)
        return name + L" is missing";
    if (before == nullptr && whole == nullptr) {
        if (name.starts_with(kTemporaryPrefix) && EndsWith(name, kTemporaryExtension) &&
            name.find(L'\\') == std::wstring::npos)
            return {};
        return name + L" is left behind";
    }
    if (EndsWith(name, kIniExtension) && IsWholeIni(*after))
        return {};
    return name + L" is neither as before nor whole";
}

}  // namespace kelm::test
