// The names and folders the file dialogs work with.
#include <array>

#include "dialogs/file_dialogs.h"
#include "platform/path_names.h"
#include "platform/system_paths.h"

namespace kelm::ui {

// A path without a backslash comes back whole, not as an empty folder.
std::wstring_view FolderOfPath(std::wstring_view path) {
    const std::size_t slash = path.rfind(L'\\');
    if (slash == std::wstring_view::npos)
        return path;
    // A drive root keeps its backslash: "C:\a.txt" gives "C:\", since "C:" alone would mean the
    // current folder of that drive.
    if (slash == 2 && path[1] == L':')
        return path.substr(0, 3);
    return path.substr(0, slash);
}

std::wstring_view ChosenFolder(std::wstring_view file, std::size_t nameOffset) {
    // Past the end by one: the names follow the folder's NUL.
    if (file.empty() || nameOffset == 0 || nameOffset > file.size() + 1)
        return FolderOfPath(file);
    // With offset 7, "C:\dir\a.txt" gives "C:\dir\" and a list of several names gives "C:\dir"
    // plus its separator; both end as "C:\dir". An offset one past the end is cut to the whole
    // text.
    std::wstring_view folder = file.substr(0, nameOffset);
    if (folder.back() == L' ' || folder.back() == L'\0')
        folder.remove_suffix(1);
    const bool driveRoot = folder.size() == 3 && folder[1] == L':';
    if (!folder.empty() && folder.back() == L'\\' && !driveRoot)
        folder.remove_suffix(1);
    return folder;
}

std::wstring MakeAbsoluteName(std::wstring_view name) {
    std::array<wchar_t, kFileDialogChars> folder{};
    GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
    std::wstring current(folder.data());
    if (current.empty())
        current = L"\\";
    if (name.size() >= 2 && name[1] == L':')
        return std::wstring(name);
    // With "D:\work" current, "\a" takes the drive and becomes "D:\a", while a "\\server" name
    // stays as it is.
    if (!name.empty() && name[0] == L'\\')
        return name.size() >= 2 && name[1] == L'\\' ? std::wstring(name)
                                                    : current.substr(0, 2) + std::wstring(name);
    if (name.empty())
        return current;
    // A current folder that is a drive root already ends in a backslash, which must not be
    // doubled.
    return current.back() == L'\\' ? current + std::wstring(name) : current + L'\\' + std::wstring(name);
}

bool IsFolder(std::wstring_view name) {
    if (name.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(MakeAbsoluteName(name).c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so the directory bit alone would also accept a
    // missing name.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool HasWildcard(std::wstring_view name) { return name.find_first_of(L"*?") != std::wstring_view::npos; }

bool HasExtension(std::wstring_view name) {
    return GetFileNamePart(name).find(L'.') != std::wstring_view::npos;
}

std::wstring DefaultSpoolFolder() {
    std::wstring windows = GetSystemWindowsFolder();
    std::wstring temp = windows + L"\\temp";
    const DWORD attributes = GetFileAttributesW(temp.c_str());
    // A plain file named temp is refused like a missing one, and the Windows folder serves
    // instead.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return windows;
    return temp;
}

}  // namespace kelm::ui
