// Whether an ini file is there to be read.
//
// The system finds a missing file only by searching its whole folder, which for the system folder
// costs more than the read of a file that is there. A file made in a folder writes the folder, so
// a file found missing stays missing while its folder keeps the write time it had then; that
// answer is kept, and the next question costs a look at the folder alone. A folder written in the
// last seconds may be written again within the same tick of its clock: its time is trusted only
// once it has settled.
#include <windows.h>

#include <algorithm>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/ini.h"
#include "platform/path_names.h"
#include "platform/process_lock.h"
#include "platform/system_paths.h"

namespace kelm {
namespace {

constexpr ULONGLONG kFileTimeTicksPerSecond = 10'000'000;  // FILETIME counts 100 ns
constexpr ULONGLONG kSettledFolderSeconds = 10;
// The files that the driver asks after are few; past this many, the oldest answer is dropped.
constexpr std::size_t kKeptMissingFiles = 4;

struct MissingFile {
    std::wstring path;
    ULONGLONG folderWritten;
};

Guarded<std::vector<MissingFile>>& MissingFiles() {
    static Guarded<std::vector<MissingFile>> files;
    return files;
}

ULONGLONG Ticks(const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

std::optional<ULONGLONG> FolderWriteTime(const std::wstring& path) {
    const std::wstring folder(GetFolderPart(path));
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (folder.empty() || !GetFileAttributesExW(folder.c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    return Ticks(data.ftLastWriteTime);
}

bool IsSettled(ULONGLONG folderWritten) {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const ULONGLONG settledAge = kSettledFolderSeconds * kFileTimeTicksPerSecond;
    return Ticks(now) > folderWritten && Ticks(now) - folderWritten > settledAge;
}

bool IsKeptMissing(const std::wstring& path, ULONGLONG folderWritten) {
    auto files = MissingFiles().Lock();
    return std::ranges::any_of(*files, [&](const MissingFile& file) {
        return file.folderWritten == folderWritten && file.path == path;
    });
}

void KeepMissing(const std::wstring& path, ULONGLONG folderWritten) {
    try {
        MissingFile file{path, folderWritten};
        auto files = MissingFiles().Lock();
        std::erase_if(*files, [&](const MissingFile& kept) { return kept.path == path; });
        if (files->size() >= kKeptMissingFiles)
            files->erase(files->begin());
        files->push_back(std::move(file));
    } catch (const std::bad_alloc&) {
        // Unkept, the answer is asked for again next time.
    }
}

}  // namespace

void ForgetMissingIniFiles() {
    std::vector<MissingFile> released;
    MissingFiles().Lock()->swap(released);
}

bool IsIniFileMissing(std::wstring_view iniPath) {
    if (iniPath.empty())
        return true;
    const std::wstring path = iniPath.find_first_of(L"\\/") == std::wstring_view::npos
                                  ? MakeWindowsFilePath(iniPath)
                                  : std::wstring(iniPath);
    if (path.empty())
        return false;
    // The folder's time is taken first: a file made after it writes the folder again.
    const std::optional<ULONGLONG> folderWritten = FolderWriteTime(path);
    if (folderWritten && IsKeptMissing(path, *folderWritten))
        return true;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
        return false;
    if (folderWritten && IsSettled(*folderWritten))
        KeepMissing(path, *folderWritten);
    return true;
}

}  // namespace kelm
