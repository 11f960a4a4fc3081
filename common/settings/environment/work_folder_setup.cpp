#include "settings/environment/work_folder_setup.h"

#include <windows.h>

#include <string>

#include "platform/environment.h"
#include "platform/file_security.h"
#include "platform/files.h"
#include "settings/environment/work_folders.h"

namespace kelm {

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
    if (!IsWindows2000OrLater())
        return false;
    std::wstring folder = GetMachineWorkFolder(context);
    SetAdministratorsOwner(folder, SecurityScope::FilesInFolder);
    return SetEveryoneFullAccess(folder, SecurityScope::FilesInFolder);
}

bool DeleteDefaultMachineWorkFolder() {
    std::wstring folder = GetDefaultMachineWorkFolder();
    if (folder.empty())
        return false;
    DeleteFolderTree(folder);
    return RemoveDirectoryW(folder.c_str()) != FALSE;
}

}  // namespace kelm
