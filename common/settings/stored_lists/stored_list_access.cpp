// What the stored lists share: the section of their keys, and what they take from the settings
// ini while running as the spooler. Any user can write that ini, and the spooler writes with the
// rights of the system: a list file is written there only inside a work folder, and counts are
// bounded.
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "platform/environment.h"
#include "platform/handles.h"
#include "platform/ini.h"
#include "platform/system_paths.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/environment/work_folders.h"
#include "settings/stored_lists/presets.h"

namespace kelm {
namespace {

// The absolute form of a path with "." and ".." resolved; empty when it cannot be formed or is
// not a plain drive path (device and long-path forms, alternate data streams).
std::wstring CanonicalPath(std::wstring_view path) {
    std::wstring full = GetFullPath(path);
    const bool drivePath = full.size() >= 3 && full[1] == L':' && full[2] == L'\\';
    if (!drivePath || full.find(L':', 2) != std::wstring::npos)
        return {};
    return full;
}

// The length of the folder's canonical form when the path lies below it, else 0.
std::size_t FolderPrefixLength(std::wstring_view path, std::wstring_view folder) {
    std::wstring base = CanonicalPath(folder);
    if (base.empty())
        return 0;
    if (base.back() == L'\\')
        base.pop_back();
    const bool below = path.size() > base.size() + 1 && path[base.size()] == L'\\' &&
                       _wcsnicmp(path.data(), base.c_str(), base.size()) == 0;
    return below ? base.size() : 0;
}

bool IsLink(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool HasOtherNames(const std::wstring& path) {
    UniqueFileHandle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    return file && GetFileInformationByHandle(file.get(), &information) && information.nNumberOfLinks > 1;
}

// A folder link from the work folder down, or a file that has a second name elsewhere, would
// carry a write out of the work folder.
bool StaysInFolder(const std::wstring& path, std::size_t folderLength) {
    for (std::size_t end = folderLength; end != std::wstring::npos; end = path.find(L'\\', end + 1)) {
        if (IsLink(path.substr(0, end)))
            return false;
    }
    return !IsLink(path) && !HasOtherNames(path);
}

}  // namespace

const std::wstring& GetPrinterSectionName(PrinterContext& context) { return GetPrinterName(context); }

bool WriteStoredListKey(PrinterContext& context, std::wstring_view key, std::wstring_view value) {
    const std::wstring keyText(key);
    const std::wstring text(value);
    return WriteIniString(GetPrinterSectionName(context), keyText.c_str(), text.c_str(),
                          GetSettingsIniPath(context));
}

bool MayWriteStoredListFile(PrinterContext& context, std::wstring_view path) {
    if (!IsRunningAsSpooler())
        return true;
    const std::wstring canonical = CanonicalPath(path);
    if (canonical.empty())
        return false;
    for (const std::wstring& folder : {GetMachineWorkFolder(context), GetUserWorkFolder(context)}) {
        if (const std::size_t length = FolderPrefixLength(canonical, folder))
            return StaysInFolder(canonical, length);
    }
    return false;
}

int BoundStoredListCount(int count, int limit) {
    if (count < 0)
        return 0;
    return IsRunningAsSpooler() ? std::min(count, limit) : count;
}

}  // namespace kelm
