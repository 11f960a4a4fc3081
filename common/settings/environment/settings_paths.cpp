/*
 * Joins file names from the model record with a driver or work folder found elsewhere. The context
 * forms store the result in the work area and return a reference to it, so a later call of the
 * same function changes the text behind an earlier reference. The stored settings ini path also
 * feeds back into the choice of the user's work folder.
 */
#include "settings/environment/settings_paths.h"

#include "platform/environment.h"
#include "platform/path_names.h"
#include "platform/spooler.h"
#include "platform/system_paths.h"
#include "settings/environment/work_folders.h"

namespace kelm {

namespace {

constexpr std::wstring_view kStoredSettingsExtension = L"ksr";

// A null pointer must not reach a string view, whose constructor would read through it.
std::wstring_view NameOrEmpty(const wchar_t* name) { return name != nullptr ? name : L""; }

bool UsesUserWorkFolder(const PrinterContext& context) {
    return IsTerminalServerCached(context.printer) && (context.work.mode & OpenMode::ConversionOrEvent) == 0;
}

// A name that is too long becomes empty, since a cut path could point to a different file.
std::wstring AbsoluteName(std::wstring_view name) {
    return FitsPath(name.size()) ? std::wstring(name) : std::wstring();
}

}  // namespace

const std::wstring& GetSettingsIniPath(PrinterContext& context) {
    std::wstring_view name = NameOrEmpty(context.model.settingsIniName);
    std::wstring path;
    if (IsAbsolutePath(name)) {
        path = AbsoluteName(name);
    } else {
        std::wstring folder;
        // GetUserWorkFolder first looks at the settings ini path stored by an earlier call. The
        // new path is therefore built in a local variable and stored at the end. Once stored with
        // a drive, its folder is what later calls on the user branch get back, even if it was the
        // machine's folder.
        if (UsesUserWorkFolder(context))
            folder = GetUserWorkFolder(context);
        if (folder.empty())
            folder = GetMachineWorkFolder(context);
        path = JoinPath(folder, name);
    }
    context.work.settingsIniPath = std::move(path);
    return context.work.settingsIniPath;
}

std::wstring CopySettingsIniPath(SettingsIniOwner owner, PrinterHandle printer, const ModelRecord& model) {
    std::wstring folder = owner == SettingsIniOwner::CurrentUser ? GetCurrentUserWorkFolder()
                                                                 : GetMachineWorkFolderOfPrinter(printer);
    return JoinPath(folder, NameOrEmpty(model.settingsIniName));
}

const std::wstring& GetInstallListPath(PrinterContext& context) {
    std::wstring_view name = NameOrEmpty(context.model.installListName);
    // The call to GetDriverDirectory also refreshes the driver folder kept in the context.
    context.work.installListPath =
        IsAbsolutePath(name) ? AbsoluteName(name) : AppendToFolder(GetDriverDirectory(context), name);
    return context.work.installListPath;
}

std::wstring CopyInstallListPath(PrinterHandle printer, const ModelRecord& model) {
    std::wstring_view name = NameOrEmpty(model.installListName);
    return IsAbsolutePath(name) ? AbsoluteName(name)
                                : AppendToFolder(GetDriverDirectoryOrSpool(printer), name);
}

const std::wstring& GetInstallerIniPath(PrinterContext& context) {
    context.work.installerIniPath =
        AppendToFolder(GetDriverDirectory(context), NameOrEmpty(context.model.installerIniName));
    return context.work.installerIniPath;
}

const std::wstring& GetDriverDirectory(PrinterContext& context) {
    context.work.driverDirectory = GetDriverDirectoryOrSpool(context.printer);
    return context.work.driverDirectory;
}

std::wstring MakeStoredSettingsFilePath(std::wstring_view name, PrinterContext& context) {
    std::wstring folder =
        UsesUserWorkFolder(context) ? GetUserWorkFolder(context) : GetMachineWorkFolder(context);
    // Folder and old extension of the name are dropped: "D:\sets\draft.dat" becomes "draft.ksr" in
    // the work folder.
    std::wstring fileName = ReplaceFileExtension(GetFileNamePart(name), kStoredSettingsExtension);
    return JoinPath(folder, fileName);
}

std::wstring MakeDriverQualityFilePath(std::wstring_view path, PrinterContext& context) {
    std::wstring fileName = MakeQualityFileName(GetFileNamePart(path));
    // Stops here because joining an empty name would return the bare driver folder as if it were a
    // file.
    if (fileName.empty())
        return {};
    return AppendToFolder(GetDriverDirectory(context), fileName);
}

std::wstring MakeMachineWorkFilePath(std::wstring_view name, const PrinterContext& context) {
    return JoinPath(GetMachineWorkFolder(context), name);
}

}  // namespace kelm
