#include "settings/environment/driver_files.h"

#include <string>

#include "platform/path_names.h"
#include "platform/system_paths.h"
#include "settings/environment/settings_paths.h"

namespace kelm {

bool InstallDriverFileToSystem(std::wstring_view name, std::wstring_view sourceName, InstallMode mode,
                               PrinterContext& context) {
    std::wstring source = AppendToFolder(GetDriverDirectory(context), sourceName.empty() ? name : sourceName);
    std::wstring target = MakeSystemFilePath(name);
    return InstallFile(target, source, mode);
}

bool InstallDriverFile(std::wstring_view target, std::wstring_view sourceName, InstallMode mode,
                       PrinterContext& context) {
    if (!IsAbsolutePath(target))
        return InstallDriverFileToSystem(target, sourceName, mode, context);
    std::wstring source = AppendToFolder(GetDriverDirectory(context),
                                         sourceName.empty() ? GetFileNamePart(target) : sourceName);
    return InstallFile(target, source, mode);
}

}  // namespace kelm
