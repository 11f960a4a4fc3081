#include "settings/environment/work_folder_setup.h"

#include <windows.h>

#include <array>
#include <cwchar>
#include <optional>
#include <string>

#include "platform/environment.h"
#include "platform/file_security.h"
#include "platform/files.h"
#include "platform/handles.h"
#include "platform/path_names.h"
#include "platform/system_paths.h"
#include "settings/bidi/bidi_state.h"
#include "settings/environment/work_folders.h"

namespace kelm {
namespace {

// Without trailing backslashes, so that a folder compares equal however it was written.
std::wstring FullFolderPath(const std::wstring& path) {
    std::wstring text = GetFullPath(path);
    while (text.size() > 1 && text.back() == L'\\')
        text.pop_back();
    return text;
}

struct FileIdentity {
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const std::wstring& path) {
    UniqueFileHandle entry(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!entry || !GetFileInformationByHandle(entry.get(), &info))
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// Whether `path` is `folder` or lies inside it: by name, without regard to case, and by the
// identity of the folders on its way up, so that another spelling of the same folder (a short
// name, a link to it) counts too.
bool IsFolderOrInside(const std::wstring& path, const std::wstring& folder) {
    const std::wstring fullPath = FullFolderPath(path);
    const std::wstring fullFolder = FullFolderPath(folder);
    if (fullPath.empty() || fullFolder.empty())
        return true;  // what cannot be told apart is taken as in use
    if (fullPath.size() >= fullFolder.size() &&
        _wcsnicmp(fullPath.c_str(), fullFolder.c_str(), fullFolder.size()) == 0 &&
        (fullPath.size() == fullFolder.size() || fullPath[fullFolder.size()] == L'\\'))
        return true;
    const std::optional<FileIdentity> target = IdentityOf(fullFolder);
    if (!target)
        return false;
    constexpr std::size_t kDriveChars = 2;  // "C:", where a path's folders end
    for (std::wstring step = fullPath; step.size() > kDriveChars; step = std::wstring(GetFolderPart(step))) {
        if (IdentityOf(step) == target)
            return true;
    }
    return false;
}

}  // namespace

bool CreateMachineWorkFolder(PrinterHandle printer) {
    std::wstring folder = FindMachineWorkFolderOfPrinter(printer);
    if (folder.empty() || !CreateFolder(folder.c_str()))
        return false;
    SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetAdministratorsOwner(folder, SecurityScope::FolderOnly);
    SetEveryoneFullAccess(folder, SecurityScope::FolderOnly);
    return true;
}

bool CreateMachineWorkFolderOfContext(const PrinterContext& context) {
    return CreateMachineWorkFolder(context.printer);
}

bool ApplyWorkFolderSecurity(const PrinterContext& context) {
    if (!IsWindows2000OrLater()) {
        SecureBidiStateIni(context);
        return false;
    }
    std::wstring folder = GetMachineWorkFolder(context);
    SetAdministratorsOwner(folder, SecurityScope::FilesInFolder);
    return SetEveryoneFullAccess(folder, SecurityScope::FilesInFolder);
}

bool DeleteDefaultMachineWorkFolder(const PrinterContext& context) {
    std::wstring folder = GetDefaultMachineWorkFolder();
    const std::wstring inUse = GetMachineWorkFolder(context);
    if (folder.empty() || inUse.empty() || IsFolderOrInside(inUse, folder))
        return false;
    DeleteFolderTree(folder);
    return RemoveDirectoryW(folder.c_str()) != FALSE;
}

}  // namespace kelm
