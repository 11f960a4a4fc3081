/*
 * Finds the folders in which the driver keeps its working files, one for the machine and one per
 * user. The machine's folder comes from the printer's data on a client connection, then from the
 * registry, then from the system drive. The user's comes from the stored settings ini path or from
 * the profile of the calling thread's user. Nothing here creates a folder, and a result may name
 * one that does not exist yet.
 */
#include "settings/environment/work_folders.h"

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <array>
#include <cwchar>

#include "platform/environment.h"
#include "platform/handles.h"
#include "platform/path_names.h"
#include "platform/registry.h"
#include "platform/spooler.h"
#include "platform/system_paths.h"
#include "settings/environment/registry_settings.h"
#include "settings/persistence/printer_data_values.h"

namespace kelm {

namespace {

constexpr std::wstring_view kSystemRootMark = L"%SYSTEMROOT%";
constexpr std::wstring_view kUserProfileMark = L"%USERPROFILE%";
constexpr std::size_t kDriveRootChars = 3;  // such as C:\  .
// Room that the callers need behind a client work folder for their file names.
constexpr std::size_t kClientFolderReserve = 47;
constexpr std::size_t kClientUserFolderReserve = 41;
constexpr std::size_t kPrinterDataTextBytes = 520;
constexpr wchar_t kUserEnvLibrary[] = L"UserEnv.dll";
constexpr char kProfileFolderEntry[] = "GetUserProfileDirectoryW";

// The size test comes first, so the comparison cannot read past the end of a view that has no
// terminator.
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && _wcsnicmp(text.data(), prefix.data(), prefix.size()) == 0;
}

bool FolderExists(const std::wstring& folder) {
    DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A thread that impersonates a client has its own token, and that one names the user wanted here.
// The process token is used only when the thread has none; after another error the handle stays
// empty, so that the process's user is not mistaken for the client.
UniqueKernelHandle OpenCallerToken() {
    UniqueKernelHandle token;
    if (OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, FALSE, token.put()))
        return token;
    if (GetLastError() == ERROR_NO_TOKEN)
        OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put());
    return token;
}

// The base must already exist, but the work folder below it is not checked. "C:\Data" and
// "C:\Data\" both lead to "C:\Data\" plus the work folder name.
ClientWorkFolder WorkFolderIn(std::wstring base) {
    if (base.empty() || !FitsPath(base.size() + kClientFolderReserve) || !FolderExists(base))
        return {};
    if (base.back() != L'\\')
        base += L'\\';
    base += kWorkFolderName;
    return {FolderLookup::Found, std::move(base)};
}

}  // namespace

std::wstring GetMachineWorkFolder(const PrinterContext& context) {
    return IsWindows2000OrLater() ? FindMachineWorkFolder(context) : GetSystemFolder();
}

std::wstring GetMachineWorkFolderOfPrinter(PrinterHandle printer) {
    return IsWindows2000OrLater() ? FindMachineWorkFolderOfPrinter(printer) : GetSystemFolder();
}

std::wstring FindMachineWorkFolder(const PrinterContext& context) {
    return FindMachineWorkFolderOfPrinter(context.printer);
}

std::wstring FindMachineWorkFolderOfPrinter(PrinterHandle printer) {
    if (IsClientPrinterHandle(printer)) {
        ClientWorkFolder client = ReadWorkFolderFromPrinterData(printer, PrinterDataName::kClientWorkFolder);
        // Any other result, Unavailable included, falls through to the registry value and then to
        // the default.
        if (client.result == FolderLookup::Found)
            return client.folder;
    }
    std::wstring configured = ReadDriverRegistryText(kMachineWorkFolderValue);
    if (!configured.empty() && FitsPath(configured.size()))
        return configured;
    return GetDefaultMachineWorkFolder();
}

std::wstring GetDefaultMachineWorkFolder() {
    std::wstring system = GetSystemFolder();
    // Guards the cut below: resize would pad a shorter text with null characters instead of
    // failing.
    if (system.size() < kDriveRootChars)
        return {};
    // Keeps the drive root: "C:\Windows\system32" becomes "C:\", to which the folder name is
    // added.
    system.resize(kDriveRootChars);
    return system += kWorkFolderName;
}

std::wstring GetUserWorkFolder(const PrinterContext& context) {
    // Keeps the user's files beside the settings ini once its path is known, without asking for
    // the profile again.
    const std::wstring& settingsIni = context.work.settingsIniPath;
    if (!settingsIni.empty() && IsAbsolutePath(settingsIni))
        return std::wstring(GetFolderPart(settingsIni));
    return GetCurrentUserWorkFolder();
}

std::wstring GetCurrentUserWorkFolder() {
    std::wstring profile = GetUserProfileFolder();
    if (IsWindows2000OrLater())
        return JoinPath(profile, kWorkFolderName);
    std::wstring vendor = JoinPath(GetSystemFolder(), kVendorFolderName);
    return JoinPath(JoinPath(vendor, kWorkFolderName), GetFileNamePart(profile));
}

std::wstring GetUserProfileFolder() {
    // The full path makes the loader take the library from the system folder and not search for
    // it.
    std::wstring libraryPath = JoinPath(GetSystemFolder(), kUserEnvLibrary);
    if (libraryPath.empty())
        return {};
    // The library must stay loaded until the entry point has been called; the handle object keeps
    // it until the function returns.
    UniqueLibrary userEnv(LoadLibraryW(libraryPath.c_str()));
    if (!userEnv)
        return {};
    UniqueKernelHandle token = OpenCallerToken();
    if (!token)
        return {};
    using ProfileFolderEntry = BOOL(WINAPI*)(HANDLE, LPWSTR, LPDWORD);
    auto entry = reinterpret_cast<ProfileFolderEntry>(
        reinterpret_cast<void*>(GetProcAddress(userEnv.get(), kProfileFolderEntry)));
    if (entry == nullptr)
        return {};
    std::array<wchar_t, kPathChars> folder{};
    // Counted in characters, as the entry point expects, not in bytes.
    DWORD size = static_cast<DWORD>(folder.size());
    if (!entry(token.get(), folder.data(), &size))
        return {};
    return std::wstring(folder.data(), wcsnlen(folder.data(), folder.size()));
}

ClientWorkFolder ResolveClientWorkFolder(std::wstring_view value) {
    if (value.empty())
        return {};
    if (StartsWithNoCase(value, kSystemRootMark)) {
        std::wstring windows = GetWindowsFolder();
        if (windows.empty())
            return {};
        // Text after the mark is kept: "%SYSTEMROOT%\spool" with "C:\Windows" gives the base
        // "C:\Windows\spool".
        return WorkFolderIn(windows += value.substr(kSystemRootMark.size()));
    }
    if (StartsWithNoCase(value, kUserProfileMark)) {
        std::wstring user = GetCurrentUserWorkFolder();
        // Reported apart from the other failures: the value was understood, but the user's folder
        // could not be found.
        if (user.empty())
            return {FolderLookup::Unavailable, {}};
        if (!FitsPath(user.size() + kClientUserFolderReserve))
            return {};
        // Text after this mark plays no part, and the folder is not tested for existence.
        return {FolderLookup::Found, std::move(user)};
    }
    return WorkFolderIn(std::wstring(value));
}

ClientWorkFolder ReadWorkFolderFromPrinterData(PrinterHandle printer, const wchar_t* valueName) {
    std::array<std::byte, kPrinterDataTextBytes> data{};
    DWORD type = 0;
    DWORD needed = 0;
    if (GetPrinterDataW(printer, const_cast<LPWSTR>(valueName), &type, reinterpret_cast<LPBYTE>(data.data()),
                        static_cast<DWORD>(data.size()), &needed) != ERROR_SUCCESS)
        return {};
    // Limits the view to the bytes the spooler reported, and never beyond the buffer.
    return ResolveClientWorkFolder(
        TextFromBytes(std::span<const std::byte>(data).first(std::min<std::size_t>(needed, data.size()))));
}

}  // namespace kelm
