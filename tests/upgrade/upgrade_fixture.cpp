#include "upgrade_fixture.h"

#include <cstring>

#include "import_patch.h"
#include "platform/environment.h"
#include "platform/ini.h"
#include "settings/environment/registry_settings.h"

namespace kelm::test {
namespace {

constexpr char kProfileFolderEntry[] = "GetUserProfileDirectoryW";
constexpr wchar_t kMarkerLibrary[] = L"TK00C150.dll";
constexpr std::size_t kReadChars = 300;
// A system later than Windows XP, the only kind on which the driver asks the marker library.
constexpr DWORD kLaterThanXpMajor = 6;
constexpr DWORD kLaterThanXpMinor = 1;

std::wstring standInProfile;
decltype(&GetProcAddress) realGetProcAddress = nullptr;

BOOL WINAPI ReportProfileFolder(HANDLE, LPWSTR folder, LPDWORD size) {
    const DWORD needed = static_cast<DWORD>(standInProfile.size() + 1);
    if (folder == nullptr || *size < needed) {
        *size = needed;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(folder, standInProfile.c_str(), needed * sizeof(wchar_t));
    *size = needed;
    return TRUE;
}

// Names given as ordinals are numbers below 0x10000, not texts.
bool IsProfileEntry(LPCSTR name) {
    return reinterpret_cast<ULONG_PTR>(name) > 0xFFFF && std::strcmp(name, kProfileFolderEntry) == 0;
}

FARPROC WINAPI FindEntry(HMODULE module, LPCSTR name) {
    if (IsProfileEntry(name))
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&ReportProfileFolder));
    return realGetProcAddress(module, name);
}

}  // namespace

UserProfileStandIn::UserProfileStandIn(std::wstring profile) {
    standInProfile = std::move(profile);
    patch_ = std::make_unique<ImportPatch>(GetModuleHandleW(nullptr), "kernel32.dll", "GetProcAddress",
                                           &FindEntry);
    realGetProcAddress = patch_->original<std::remove_pointer_t<decltype(&GetProcAddress)>>();
}

UserProfileStandIn::~UserProfileStandIn() = default;

bool MakeProcessTerminalServer(HANDLE printer) {
    TestFolder drivers(L"terminal-drivers");
    if (!CopyFileW(HostPathForWine(KELM_TERMINAL_MARKER).c_str(), drivers.File(kMarkerLibrary).c_str(),
                   FALSE))
        return false;
    const DriverInfoStandIn driverFolder(drivers.path() + L"\\");
    // Whatever version Wine reports, the question sees one later than Windows XP.
    const ImportPatch laterThanXp(GetModuleHandleW(nullptr), "kernel32.dll", "GetVersionExW",
                                  &ReportWindowsNt<kLaterThanXpMajor, kLaterThanXpMinor>);
    return laterThanXp.active() && IsTerminalServerCached(printer);
}

UpgradePrinter::UpgradePrinter() {
    registry.SetText(kDriverKey, kMachineWorkFolderValue, machineFolder);
    CreateDirectoryW(root.File(L"machine").c_str(), nullptr);
    CreateDirectoryW(machineFolder.c_str(), nullptr);
    CreateDirectoryW(profileFolder.c_str(), nullptr);
}

std::wstring UpgradePrinter::Read(const std::wstring& ini, const wchar_t* key,
                                  std::wstring_view inSection) const {
    return ReadIniString(inSection.empty() ? section() : inSection, key, kAbsent, kReadChars, ini);
}

void UpgradePrinter::Write(const std::wstring& ini, const wchar_t* key, const wchar_t* value,
                           std::wstring_view inSection) const {
    WriteIniString(inSection.empty() ? section() : inSection, key, value, ini);
}

}  // namespace kelm::test
