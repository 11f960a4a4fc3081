// A terminal-server user's first copy of the printer's settings: the machine settings ini and
// every preset and quality file that its lists name, copied into the user's work folder, with the
// lists pointing at the copies.
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>
#include <string_view>

#include "kelm/model.h"
#include "platform/driver_mutex.h"
#include "platform/environment.h"
#include "platform/file_security.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/path_names.h"
#include "platform/system_paths.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/environment/work_folders.h"
#include "settings/setup/user_upgrade.h"
#include "settings/stored_lists/presets.h"
#include "settings/stored_lists/quality_sets.h"

namespace kelm {
namespace {

constexpr wchar_t kPresetCountKey[] = L"Count";
constexpr wchar_t kQualityCountKey[] = L"QualityCount";
// Every user can write the machine ini, so its counts are bounded: presets beyond the slots the
// presets page applies are never used, and the quality list's entry 128 holds the current
// settings, which no stored set reaches.
constexpr int kPresetCopyLimit = kPresetSlots;
constexpr int kQualityCopyLimit = 128;
constexpr const wchar_t* kSettingsFileExtensions[] = {L"kst", L"ksd", L"ksq"};

const ModelRecord& Model() { return *GetModelDescriptor().model; }

// A folder created when missing and given the work folders' owner and access list.
bool CreateSecuredFolder(const std::wstring& folder) {
    if (folder.empty() || !CreateFolder(folder.c_str()))
        return false;
    SetAdministratorsOwner(folder, SecurityScope::FilesInFolder);
    SetEveryoneFullAccess(folder, SecurityScope::FilesInFolder);
    return true;
}

// Before Windows 2000 the user folders lie below the system folder: tovek\_kelm\<profile name>.
std::wstring CreateSystemUserFolder() {
    const std::wstring vendor = JoinPath(GetSystemFolder(), kVendorFolderName);
    if (!CreateSecuredFolder(vendor))
        return {};
    const std::wstring work = JoinPath(vendor, kWorkFolderName);
    if (!CreateSecuredFolder(work))
        return {};
    const std::wstring user = JoinPath(work, GetFileNamePart(GetUserProfileFolder()));
    return CreateSecuredFolder(user) ? user : std::wstring{};
}

std::wstring CreateUserFolder(std::wstring_view userIni) {
    if (!IsWindows2000OrLater())
        return CreateSystemUserFolder();
    std::wstring folder(GetFolderPart(userIni));
    return !folder.empty() && CreateFolder(folder.c_str()) ? folder : std::wstring{};
}

// A name that stays in the folder it is joined to: no folder step, stream or device form.
bool IsPlainFileName(std::wstring_view name) {
    return !name.empty() && name != L"." && name != L".." &&
           name.find_first_of(L"/:") == std::wstring_view::npos;
}

// The copy may run in the spooler, and every user can write the machine ini: only a settings
// file (a user settings file, a preset copy or a quality set) is copied, so that no list entry
// can have the spooler copy another file to where the user can read it.
bool IsSettingsFileName(std::wstring_view name) {
    const std::wstring extension(GetFileExtension(name));
    return std::any_of(std::begin(kSettingsFileExtensions), std::end(kSettingsFileExtensions),
                       [&](const wchar_t* known) { return _wcsicmp(extension.c_str(), known) == 0; });
}

struct ListCopy {
    std::wstring_view section;
    std::wstring_view machineIni;
    std::wstring_view userIni;
    std::wstring_view userFolder;
};

// Each entry's file is copied into the user folder under its own name, and the user's list entry
// names the copy. An entry without a plain settings-file name is left as the machine's list has
// it.
void CopyListFiles(const ListCopy& copy, const wchar_t* countKey, int limit, std::wstring (*keyOf)(int)) {
    const int count =
        std::clamp(static_cast<int>(ReadIniInt(copy.section, countKey, 0, copy.machineIni)), 0, limit);
    for (int index = 0; index < count; ++index) {
        const std::wstring key = keyOf(index);
        const std::wstring source =
            ReadIniString(copy.section, key.c_str(), L"", kPathChars, copy.machineIni);
        const std::wstring_view name = GetFileNamePart(source);
        if (!IsPlainFileName(name) || !IsSettingsFileName(name))
            continue;
        const std::wstring target = JoinPath(copy.userFolder, name);
        if (target.empty())
            continue;
        WriteIniString(copy.section, key.c_str(), target.c_str(), copy.userIni);
        InstallFile(target, source, InstallMode::Refresh);
    }
}

std::wstring PresetKey(int index) { return FormatPresetKey(index); }

}  // namespace

bool CopyMachineListsToUser(PrinterHandle printer) {
    const std::wstring machineIni = CopySettingsIniPath(SettingsIniOwner::Machine, printer, Model());
    const std::wstring userFolder =
        CreateUserFolder(CopySettingsIniPath(SettingsIniOwner::CurrentUser, printer, Model()));
    if (machineIni.empty() || userFolder.empty())
        return false;
    const std::wstring userIni = JoinPath(userFolder, GetFileNamePart(machineIni));
    if (userIni.empty())
        return false;
    InstallFile(userIni, machineIni, InstallMode::Refresh);
    const std::wstring section = CopyPrinterName(printer);
    const ListCopy copy{
        .section = section, .machineIni = machineIni, .userIni = userIni, .userFolder = userFolder};
    const DriverMutexHold hold(nullptr);
    CopyListFiles(copy, kPresetCountKey, kPresetCopyLimit, PresetKey);
    CopyListFiles(copy, kQualityCountKey, kQualityCopyLimit, FormatQualitySetKey);
    return true;
}

}  // namespace kelm
