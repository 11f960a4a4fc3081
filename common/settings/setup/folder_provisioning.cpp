// The spool and work folders that an administrator provisions in a printer's section of KELM.ini
// or of the install list. Each key is consumed once handled, whatever its value: a wrong value is
// applied at most once. The deletes keep the file's last-write time, which the install import
// compares.
#include <windows.h>

#include <winspool.h>

#include <cwchar>
#include <span>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/ini.h"
#include "platform/spooler.h"
#include "platform/system_paths.h"
#include "settings/environment/registry_settings.h"
#include "settings/environment/work_folders.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/persistence/printer_data_values.h"
#include "settings/setup/printer_setup.h"

namespace kelm {
namespace {

constexpr wchar_t kSpoolFolderKey[] = L"SpoolDirectory";
constexpr wchar_t kSpoolForAllKey[] = L"SpoolDirectoryAll";
constexpr wchar_t kWorkFolderKey[] = L"KELMDirectory";
constexpr wchar_t kClientWorkFolderKey[] = L"KELMDirectoryClient";
constexpr wchar_t kNotGiven[] = L"*";  // the read default: the key is absent
constexpr wchar_t kSpoolForAllDefault[] = L"OFF";
constexpr wchar_t kSpoolForAllOn[] = L"ON";
constexpr std::size_t kSpoolForAllChars = 33;
constexpr std::size_t kFolderValueChars = kPathChars + 1;  // 260 characters and the terminator

constexpr std::wstring_view kSystemDriveMark = L"%SYSTEMDRIVE%";
constexpr std::wstring_view kSystemRootMark = L"%SYSTEMROOT%";
constexpr std::size_t kDriveChars = 2;  // "C:"
// Room that the users of a provisioned folder need behind it for their own names.
constexpr std::size_t kSpoolFolderReserve = 21;
constexpr std::size_t kWorkFolderReserve = 46;

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && _wcsnicmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// A leading mark replaced by `replacement`; the text as it was without the mark.
std::wstring ReplaceLeadingMark(std::wstring text, std::wstring_view mark, std::wstring_view replacement) {
    if (StartsWithNoCase(text, mark))
        text.replace(0, mark.size(), replacement);
    return text;
}

std::wstring ExpandSystemDrive(std::wstring text) {
    const std::wstring windows = GetWindowsFolder();
    if (windows.size() < kDriveChars)
        return text;
    return ReplaceLeadingMark(std::move(text), kSystemDriveMark,
                              std::wstring_view(windows).substr(0, kDriveChars));
}

// Whether a folder of that name exists. A drive's root ("C:\" or "C:") and a folder written with
// a trailing backslash count as well: the test asks for the folder's attributes, which a search
// for the name as written would not find.
bool ProvisionedFolderExists(std::wstring_view folder) {
    std::wstring path(folder);
    while (path.size() > kDriveChars + 1 && path.back() == L'\\')
        path.pop_back();
    if (path.size() == kDriveChars && path[1] == L':')
        path += L'\\';
    if (path.empty())
        return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A key that is absent is not written: the file, which other processes read and write too, is
// touched only to consume what it holds.
void DeleteProvisioningKey(std::wstring_view ini, std::wstring_view section, const wchar_t* key) {
    constexpr std::size_t kPresenceChars = 2;
    if (ReadIniString(section, key, kNotGiven, kPresenceChars, ini) != kNotGiven ||
        !ReadIniString(section, key, L"", kPresenceChars, ini).empty())
        WriteIniKeepingFileTime(section, key, nullptr, ini);
}

// Printer data text of exactly the value's characters; an empty value is stored empty.
void WriteClientFolderValue(PrinterHandle printer, std::wstring_view value) {
    ForgetSpoolerReads();
    SetPrinterDataW(printer, const_cast<LPWSTR>(PrinterDataName::kClientWorkFolder), REG_SZ,
                    reinterpret_cast<LPBYTE>(const_cast<wchar_t*>(value.data())),
                    static_cast<DWORD>(value.size() * sizeof(wchar_t)));
}

void ApplySpoolFolder(std::wstring folder, bool forAll, PrinterContext& context) {
    folder = ExpandSystemDrive(std::move(folder));
    if (!ProvisionedFolderExists(folder) || !FitsPath(folder.size() + kSpoolFolderReserve))
        return;
    if (forAll) {
        WriteDriverRegistryValue(kSpoolFolderValue, folder);
        return;
    }
    SetPrinterDataText(context.printer, std::span<const wchar_t>(folder.c_str(), folder.size() + 1),
                       PrinterDataName::kSpoolDirectory);
}

// The machine work folder: the provisioned folder with "\_kelm" added.
void ApplyWorkFolder(std::wstring folder) {
    if (folder.empty()) {
        WriteDriverRegistryValue(kMachineWorkFolderValue, L"");
        return;
    }
    folder = ReplaceLeadingMark(ExpandSystemDrive(std::move(folder)), kSystemRootMark, GetWindowsFolder());
    if (!ProvisionedFolderExists(folder))
        return;
    if (folder.back() != L'\\' && FitsPath(folder.size() + 1))
        folder += L'\\';
    if (!FitsPath(folder.size() + kWorkFolderReserve))
        return;
    folder += kWorkFolderName;
    WriteDriverRegistryValue(kMachineWorkFolderValue, folder);
}

}  // namespace

void ProvisionSpoolFolder(std::wstring_view ini, std::wstring_view section, PrinterContext& context) {
    if (ini.empty() || section.empty() || !FileExists(std::wstring(ini).c_str()))
        return;
    const std::wstring folder = ReadIniString(section, kSpoolFolderKey, kNotGiven, kFolderValueChars, ini);
    const std::wstring forAllText =
        ReadIniString(section, kSpoolForAllKey, kSpoolForAllDefault, kSpoolForAllChars, ini);
    const bool forAll = lstrcmpiW(forAllText.c_str(), kSpoolForAllOn) == 0;
    if (folder.empty()) {
        if (forAll)
            WriteDriverRegistryValue(kSpoolFolderValue, L"");
    } else if (folder != kNotGiven) {
        ApplySpoolFolder(folder, forAll, context);
    }
    DeleteProvisioningKey(ini, section, kSpoolFolderKey);
    DeleteProvisioningKey(ini, section, kSpoolForAllKey);
}

void ProvisionWorkFolder(PrinterHandle printer, std::wstring_view section, std::wstring_view ini) {
    if (ini.empty() || section.empty() || !FileExists(std::wstring(ini).c_str()))
        return;
    const std::wstring folder = ReadIniString(section, kWorkFolderKey, kNotGiven, kFolderValueChars, ini);
    if (folder != kNotGiven)
        ApplyWorkFolder(folder);
    DeleteProvisioningKey(ini, section, kWorkFolderKey);

    // A client expands "%SYSTEMROOT%" and "%USERPROFILE%" of the value itself.
    if (IsClientPrinterHandle(printer))
        return;
    const std::wstring client =
        ReadIniString(section, kClientWorkFolderKey, kNotGiven, kFolderValueChars, ini);
    if (client != kNotGiven)
        WriteClientFolderValue(printer, client);
    DeleteProvisioningKey(ini, section, kClientWorkFolderKey);
}

}  // namespace kelm
