// The file entries of settings packages and install lists: a path with a drive stands as it is;
// any other is expanded by its beginning (case-insensitive):
//
//   beginning      install-file mode, or before Windows 2000    settings-file mode from Windows 2000
//   %windir%       Windows folder \ rest                        driver folder + rest
//   %sysdir%       system folder \ rest                         machine work folder \ rest
//   ..\ (1 or more) the system folder less one element for each "..\", \ rest (both modes)
//   .\             system folder \ rest                         driver folder + rest
//   anything else  system folder \ path                         driver folder + path
//
// A backslash right after "%windir%" or "%sysdir%" belongs to the beginning, so that no
// separator is doubled. The driver folder carries its final backslash.
#include <cwchar>
#include <string>
#include <string_view>

#include "platform/environment.h"
#include "platform/path_names.h"
#include "platform/system_paths.h"
#include "settings/environment/settings_paths.h"
#include "settings/environment/work_folders.h"
#include "settings/provisioning/default_imports.h"

namespace kelm {
namespace {

constexpr std::wstring_view kWindowsFolderMark = L"%windir%";
constexpr std::wstring_view kSystemFolderMark = L"%sysdir%";
constexpr std::wstring_view kParentFolder = L"..\\";
constexpr std::wstring_view kCurrentFolder = L".\\";

// Removes `prefix` (any case) from the front of `text`; false when it does not start with it.
bool ConsumePrefix(std::wstring_view& text, std::wstring_view prefix) {
    if (text.size() < prefix.size() || _wcsnicmp(text.data(), prefix.data(), prefix.size()) != 0)
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// The rest of a path behind a folder mark.
std::wstring_view RestAfterMark(std::wstring_view rest) {
    if (!rest.empty() && rest.front() == L'\\')
        rest.remove_prefix(1);
    return rest;
}

std::wstring ExpandWithMode(std::wstring_view path, bool settingsFolders, PrinterContext& context) {
    std::wstring_view rest = path;
    if (ConsumePrefix(rest, kWindowsFolderMark)) {
        rest = RestAfterMark(rest);
        return settingsFolders ? AppendToFolder(GetDriverDirectory(context), rest)
                               : JoinPath(GetWindowsFolder(), rest);
    }
    if (ConsumePrefix(rest, kSystemFolderMark)) {
        rest = RestAfterMark(rest);
        return settingsFolders ? JoinPath(GetMachineWorkFolder(context), rest)
                               : JoinPath(GetSystemFolder(), rest);
    }
    if (ConsumePrefix(rest, kParentFolder))
        return ResolveSystemRelativePath(path);
    if (ConsumePrefix(rest, kCurrentFolder)) {
        return settingsFolders ? AppendToFolder(GetDriverDirectory(context), rest)
                               : JoinPath(GetSystemFolder(), rest);
    }
    return settingsFolders ? AppendToFolder(GetDriverDirectory(context), path)
                           : JoinPath(GetSystemFolder(), path);
}

}  // namespace

std::optional<std::wstring> ExpandInstallPath(std::wstring_view path, ExpandMode mode,
                                              PrinterContext& context) {
    if (IsAbsolutePath(path))
        return std::wstring(path);
    if (!FitsPath(path.size()))
        return std::nullopt;
    const bool settingsFolders = mode == ExpandMode::SettingsFile && IsWindows2000OrLater();
    std::wstring expanded = ExpandWithMode(path, settingsFolders, context);
    if (expanded.empty())
        return std::nullopt;
    return expanded;
}

std::optional<std::wstring> ExpandSettingsFilePath(std::wstring_view path, PrinterContext& context) {
    if (!HasShortExtension(path))
        return std::nullopt;
    return ExpandInstallPath(path, ExpandMode::SettingsFile, context);
}

std::optional<std::wstring> ExpandInstallFilePath(std::wstring_view path, PrinterContext& context) {
    return ExpandInstallPath(path, ExpandMode::InstallFile, context);
}

std::wstring MakeDriverFolderPath(std::wstring_view path, PrinterContext& context) {
    if (IsAbsolutePath(path))
        return std::wstring(path);
    std::wstring inDriverFolder = AppendToFolder(GetDriverDirectory(context), path);
    return inDriverFolder.empty() ? std::wstring(path) : inDriverFolder;
}

}  // namespace kelm
