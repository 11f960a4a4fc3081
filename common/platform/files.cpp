#include "platform/files.h"

#include <array>
#include <cwchar>

#include "platform/driver_mutex.h"
#include "platform/path_names.h"
#include "platform/system_paths.h"

namespace kelm {

namespace {

constexpr wchar_t kTemporaryPrefix[] = L"kel";

bool IsDotEntry(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

UniqueFileHandle OpenForTime(const wchar_t* path) {
    return UniqueFileHandle(CreateFileW(path, 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
}

std::wstring TemporaryNameBeside(std::wstring_view target) {
    std::wstring folder(GetFolderPart(target));
    if (folder.empty())
        return {};
    return CreateTemporaryFile(folder, kTemporaryPrefix);
}

// The folder itself, held open while its entries are deleted: without delete sharing it can be
// neither renamed nor removed, and so not be replaced by a junction meanwhile. Empty when it is
// missing, not a folder, or a link or junction itself.
UniqueFileHandle HoldFolder(const std::wstring& folder) {
    UniqueFileHandle held(CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    constexpr DWORD kKind = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if (held && (!GetFileInformationByHandle(held.get(), &info) ||
                 (info.dwFileAttributes & kKind) != FILE_ATTRIBUTE_DIRECTORY))
        held.reset();
    return held;
}

// Copies to a temporary file beside the target, then puts it in the target's place.
bool CopyIntoPlace(const std::wstring& target, const std::wstring& source) {
    std::wstring temporary = TemporaryNameBeside(target);
    if (temporary.empty())
        return false;
    ScopeExit removeTemporary([&] { DeleteFileW(temporary.c_str()); });
    if (!CopyFileNormal(source.c_str(), temporary.c_str(), false))
        return false;
    DWORD oldAttributes = GetFileAttributesW(target.c_str());
    if (oldAttributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        if (oldAttributes != INVALID_FILE_ATTRIBUTES)
            SetFileAttributesW(target.c_str(), oldAttributes);
        return false;
    }
    removeTemporary.Dismiss();
    return true;
}

}  // namespace

FolderListing::FolderListing(std::wstring_view pattern) : folder_(GetFolderPart(pattern)) {
    std::wstring text(pattern);
    find_.reset(FindFirstFileW(text.c_str(), &data_));
    pending_ = static_cast<bool>(find_);
}

bool FolderListing::Next() {
    if (!find_)
        return false;
    for (;;) {
        if (!pending_ && !FindNextFileW(find_.get(), &data_))
            return false;
        pending_ = false;
        if (!IsDotEntry(data_.cFileName))
            return true;
    }
}

std::wstring FolderListing::EntryPath() const { return JoinPath(folder_, data_.cFileName); }

std::wstring CreateTemporaryFile(const std::wstring& folder, const wchar_t* prefix) {
    std::wstring name(MAX_PATH, L'\0');
    if (GetTempFileNameW(folder.c_str(), prefix, 0, name.data()) == 0)
        return {};
    name.resize(std::wcslen(name.c_str()));
    return name;
}

bool FileExists(const wchar_t* path) {
    if (path == nullptr)
        return false;
    UniqueFileHandle file(
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    return static_cast<bool>(file);
}

bool DeleteFileForce(const wchar_t* path) {
    if (path == nullptr || !SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL))
        return false;
    return DeleteFileW(path) != FALSE;
}

bool DeleteMatchingFiles(const wchar_t* pattern) {
    if (pattern == nullptr)
        return false;
    bool deleted = false;
    FolderListing listing(pattern);
    while (listing.Next()) {
        if (listing.IsFolder())
            continue;  // no delete would take it; its attributes stay as they are
        std::wstring path = listing.EntryPath();
        if (!path.empty() && DeleteFileForce(path.c_str()))
            deleted = true;
    }
    return deleted;
}

bool CopyFileNormal(const wchar_t* source, const wchar_t* target, bool failIfExists) {
    return CopyFileW(source, target, failIfExists) && SetFileAttributesW(target, FILE_ATTRIBUTE_NORMAL) &&
           SetFileAttributesW(target, FILE_ATTRIBUTE_ARCHIVE);
}

bool ClearReadOnly(const wchar_t* path) {
    DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        SetFileAttributesW(path, attributes & ~FILE_ATTRIBUTE_READONLY);
    return true;
}

bool HaveSameWriteTime(const wchar_t* first, const wchar_t* second) {
    UniqueFileHandle one = OpenForTime(first);
    UniqueFileHandle two = OpenForTime(second);
    FILETIME firstTime{};
    FILETIME secondTime{};
    return one && two && GetFileTime(one.get(), nullptr, nullptr, &firstTime) &&
           GetFileTime(two.get(), nullptr, nullptr, &secondTime) &&
           CompareFileTime(&firstTime, &secondTime) == 0;
}

bool CreateFolder(const wchar_t* path) {
    return CreateDirectoryW(path, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool InstallFile(std::wstring_view target, std::wstring_view source, InstallMode mode) {
    if (!IsAbsolutePath(target) || !IsAbsolutePath(source) || !FitsPath(target.size()) ||
        !FitsPath(source.size()))
        return false;
    std::wstring targetPath(target);
    std::wstring sourcePath(source);
    if (lstrcmpiW(targetPath.c_str(), sourcePath.c_str()) == 0)
        return true;
    if (!FileExists(sourcePath.c_str()))
        return false;
    // An installed ini (the model's shared settings ini among them) is written by other programs
    // meanwhile; a copy put in its place must not take back their keys, nor copy a source that
    // another program is rewriting.
    const IniAccessHold targetHold(targetPath);
    const IniAccessHold sourceHold(sourcePath);
    if (mode == InstallMode::CopyWhenMissing) {
        if (FileExists(targetPath.c_str()))
            return true;
    } else if (HaveSameWriteTime(sourcePath.c_str(), targetPath.c_str())) {
        return false;
    }
    return CopyIntoPlace(targetPath, sourcePath);
}

bool DeleteFolderTree(std::wstring_view folder) {
    UniqueFileHandle held = HoldFolder(std::wstring(folder));
    if (!held)
        return false;
    FolderListing listing(JoinPath(folder, L"*.*"));
    if (!listing.Listed())
        return false;
    while (listing.Next()) {
        std::wstring path = listing.EntryPath();
        if (path.empty())
            continue;
        if (!listing.IsFolder()) {
            DeleteFileW(path.c_str());
        } else {
            if (!listing.IsLink())
                DeleteFolderTree(path);
            RemoveDirectoryW(path.c_str());
        }
    }
    return true;
}

}  // namespace kelm
