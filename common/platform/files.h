// Small file utilities and the copying of one file into place.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/handles.h"

namespace kelm {

// True when the file can be opened for reading (shared for reading).
bool FileExists(const wchar_t* path);

// Clears the file's attributes and deletes it; false when either step fails.
bool DeleteFileForce(const wchar_t* path);

// Deletes the files that match a pattern (folder + wildcard name), read-only ones too; matching
// folders are left as they are. True when at least one file was deleted.
bool DeleteMatchingFiles(const wchar_t* pattern);

// CopyFileW, then the copy's attributes become FILE_ATTRIBUTE_NORMAL and then
// FILE_ATTRIBUTE_ARCHIVE (a copy from read-only media must not stay read-only).
bool CopyFileNormal(const wchar_t* source, const wchar_t* target, bool failIfExists);

// Removes FILE_ATTRIBUTE_READONLY when the file has it; always true.
bool ClearReadOnly(const wchar_t* path);

// True when both files open and have the same last-write time.
bool HaveSameWriteTime(const wchar_t* first, const wchar_t* second);

// Makes an empty file of a unique name "<prefix><hex>.tmp" in `folder` (GetTempFileNameW) and
// answers its path; empty when it cannot be made. The path's room is taken before the file is
// made, so that running out of memory leaves no file behind.
std::wstring CreateTemporaryFile(const std::wstring& folder, const wchar_t* prefix);

// True when the folder was created or already exists.
bool CreateFolder(const wchar_t* path);

// How InstallFile treats a target that exists.
enum class InstallMode : int {
    CopyWhenMissing = 1,  // an existing target is kept
    Refresh = 2,          // any other mode value: replaced unless it has the source's write time
};

// Copies `source` to `target`, both absolute paths. True when the target is in place: a copy
// was made, the target is the source, or (CopyWhenMissing) it existed. False for a missing
// source, a failed copy, and for Refresh when source and target have the same write time
// (nothing to do). The copy is made under a temporary name in the target's folder and replaces
// the target only once it is whole, so a failed copy leaves the old target.
bool InstallFile(std::wstring_view target, std::wstring_view source, InstallMode mode);

// The entries of a folder listing, "." and ".." left out.
class FolderListing {
public:
    // `pattern` is a folder, a backslash and a wildcard name.
    explicit FolderListing(std::wstring_view pattern);

    bool Listed() const { return static_cast<bool>(find_); }  // the folder could be listed
    bool Next();                                              // moves to the next entry; false at the end
    const WIN32_FIND_DATAW& Entry() const { return data_; }
    bool IsFolder() const { return (data_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    bool IsLink() const { return (data_.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
    std::wstring EntryPath() const;  // folder + "\" + name; empty when it would not fit a path

private:
    UniqueFindHandle find_;
    WIN32_FIND_DATAW data_{};
    std::wstring folder_;
    bool pending_ = false;  // data_ holds an entry that Next has not given yet
};

// Deletes every file and, depth first, every subfolder of `folder` (the folder itself stays);
// read-only files stay. Links and junctions are removed themselves, never followed. True when
// the folder could be listed.
bool DeleteFolderTree(std::wstring_view folder);

}  // namespace kelm
