/*
 * Wraps the registry helpers so that callers need not name the root key, and builds the paths of
 * the spooler's driver keys. The two spooler readers share one lookup that tries the build's
 * environment first and the environment reported for the printer second. They differ in the value
 * asked for and in whether the older driver version is tried as well.
 */
#include "settings/environment/registry_settings.h"

#include <array>
#include <cstring>

#include "platform/environment.h"
#include "platform/registry.h"
#include "platform/spooler.h"
#include "platform/system_paths.h"

namespace kelm {

namespace {

constexpr std::wstring_view kLogFolderName = L"temp\\PrintLog";
constexpr std::uint16_t kSwitchedOn = 1;
constexpr wchar_t kEnvironmentsKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\";
constexpr wchar_t kVersion3Drivers[] = L"\\Drivers\\Version-3\\";
constexpr wchar_t kVersion2Drivers[] = L"\\Drivers\\Version-2\\";
constexpr wchar_t kSpoolerDriverValue[] = L"Driver";
constexpr wchar_t kSpoolerHelpFileValue[] = L"Help File";

// The constants bring the separators, so environment and driver come without backslashes. For
// environment "Windows x64", Version-3 and driver "D" the key ends in "Environments\Windows
// x64\Drivers\Version-3\D".
std::wstring SpoolerDriverKey(std::wstring_view environment, const wchar_t* versionKey,
                              std::wstring_view driver) {
    std::wstring key = kEnvironmentsKey;
    key += environment;
    key += versionKey;
    key += driver;
    return key;
}

// The value from the build's environment, then from the environment the printer's driver
// information names.
std::wstring ReadSpoolerValue(std::wstring_view driverName, const wchar_t* versionKey, const wchar_t* value,
                              const PrinterContext& context) {
    // Without a driver name the key would end in a backslash and not name a driver.
    if (driverName.empty())
        return {};
    auto text = ReadRegistryText(HKEY_LOCAL_MACHINE,
                                 SpoolerDriverKey(kBuildEnvironment, versionKey, driverName).c_str(), value,
                                 kRegistryTextBytes);
    // Tests whether the value was read, not whether it has text: a stored empty value ends the
    // search here too.
    if (text)
        return *text;
    auto info = GetPrinterDriverInfo<DRIVER_INFO_2W>(context.printer);
    // When the printer reports the build's own environment, a second read would repeat the key
    // that has just failed, so the search stops.
    if (!info || info->pEnvironment == nullptr || std::wstring_view(info->pEnvironment) == kBuildEnvironment)
        return {};
    text = ReadRegistryText(HKEY_LOCAL_MACHINE,
                            SpoolerDriverKey(info->pEnvironment, versionKey, driverName).c_str(), value,
                            kRegistryTextBytes);
    return text.value_or(std::wstring());
}

// Hands out one of the two arrays themselves; ReadSpoolerHelpFile relies on that when it compares
// addresses.
const wchar_t* CurrentDriversKey() { return IsWindows2000OrLater() ? kVersion3Drivers : kVersion2Drivers; }

}  // namespace

bool ReadDriverRegistryValue(const wchar_t* name, std::span<std::byte> data) {
    return ReadMachineRegistryValue(kDriverKey, name, data);
}

std::wstring ReadDriverRegistryText(const wchar_t* name) {
    return ReadRegistryText(HKEY_LOCAL_MACHINE, kDriverKey, name, kRegistryTextBytes)
        .value_or(std::wstring());
}

bool WriteDriverRegistryValue(const wchar_t* name, std::wstring_view text) {
    return WriteRegistryText(HKEY_LOCAL_MACHINE, kDriverKey, name, text);
}

bool ReadMachineRegistryValue(const wchar_t* subkey, const wchar_t* name, std::span<std::byte> data) {
    return ReadRegistryValue(HKEY_LOCAL_MACHINE, subkey, name, data).has_value();
}

bool WriteMachineRegistryValue(const wchar_t* subkey, const wchar_t* name, std::span<const std::byte> data,
                               DWORD type) {
    return WriteRegistryValue(HKEY_LOCAL_MACHINE, subkey, name, type, data);
}

bool EnsurePrintLogSettings() {
    auto folder = ReadRegistryText(HKEY_LOCAL_MACHINE, kPrintLogKey, kLogFolderValue, kRegistryTextBytes);
    // A missing and an empty folder are treated alike, while any other stored text is kept.
    if (!folder || folder->empty())
        WriteRegistryText(HKEY_LOCAL_MACHINE, kPrintLogKey, kLogFolderValue,
                          JoinPath(GetWindowsFolder(), kLogFolderName));
    DWORD size = 0;
    // The read serves as a test for existence: the number itself is not looked at, so a stored 0
    // is kept and not replaced by 64.
    if (!ReadMachineRegistryValue(kPrintLogKey, kMaxLogSizeValue,
                                  std::as_writable_bytes(std::span(&size, 1)))) {
        DWORD defaultSize = kDefaultMaxLogFileSize;
        WriteMachineRegistryValue(kPrintLogKey, kMaxLogSizeValue, std::as_bytes(std::span(&defaultSize, 1)),
                                  REG_DWORD);
    }
    return true;
}

bool IsSaveDeviceSetupOn() {
    // Zeroed beforehand, so a value of a single byte 01 still gives 1 when two bytes are taken
    // from it below.
    std::array<std::byte, kRegistryTextBytes> data{};
    if (!ReadMachineRegistryValue(kCustomSetupKey, kSaveDeviceSetupValue, data))
        return false;
    std::uint16_t first = 0;
    // Copies the low 16 bits in the machine's byte order. REG_DWORD 1 starts with 01 00 and gives
    // 1; the text "1" starts with 31 00 and gives 49, which is off.
    std::memcpy(&first, data.data(), sizeof first);
    return first == kSwitchedOn;
}

bool IsCompanionAppInstalled(int kind) {
    if (kind != static_cast<int>(CompanionApp::JobBinding))
        return false;
    std::uint32_t count = 0;
    return ReadMachineRegistryValue(kJobBindingKey, kInstallCountValue,
                                    std::as_writable_bytes(std::span(&count, 1))) &&
           count != 0;
}

std::wstring ReadSpoolerDriverValue(std::wstring_view driverName, const PrinterContext& context) {
    return ReadSpoolerValue(driverName, CurrentDriversKey(), kSpoolerDriverValue, context);
}

std::wstring ReadSpoolerHelpFile(std::wstring_view driverName, const PrinterContext& context) {
    const wchar_t* versionKey = CurrentDriversKey();
    std::wstring help = ReadSpoolerValue(driverName, versionKey, kSpoolerHelpFileValue, context);
    // Comparing pointers is enough because both come from the same constants. Before Windows 2000
    // the first lookup already used Version-2, so it is not repeated.
    if (help.empty() && versionKey != kVersion2Drivers)
        help = ReadSpoolerValue(driverName, kVersion2Drivers, kSpoolerHelpFileValue, context);
    return help;
}

}  // namespace kelm
