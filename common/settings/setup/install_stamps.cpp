// The install stamps and the state of a terminal-server user's copy of the settings that they
// give.
#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <string_view>

#include "kelm/model.h"
#include "platform/driver_mutex.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/spooler.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/setup/install_stamp_keys.h"
#include "settings/setup/user_upgrade.h"

namespace kelm {
namespace {

using namespace stamp_keys;

const ModelRecord& Model() { return *GetModelDescriptor().model; }

std::wstring FormatLocalTime() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    wchar_t text[kStampTextChars] = {};
    std::swprintf(text, kStampTextChars, L"%04d%02d%02d%02d%02d%02d", now.wYear, now.wMonth, now.wDay,
                  now.wHour, now.wMinute, now.wSecond);
    return text;
}

SettingsIniOwner OwnerOf(StampFolder folder) {
    return folder == StampFolder::User ? SettingsIniOwner::CurrentUser : SettingsIniOwner::Machine;
}

std::wstring ReadStampText(std::wstring_view section, const wchar_t* key, std::wstring_view ini) {
    return ReadIniString(section, key, L"", kStampTextChars, ini);
}

// Stamp times compare as their digits do; an empty time is the earliest.
int CompareStampTimes(std::wstring_view first, std::wstring_view second) {
    return first.substr(0, kTimeDigits).compare(second.substr(0, kTimeDigits));
}

// The leading decimal digits of a text; a value too large for 32 bits stays at the largest.
std::uint32_t LeadingDecimal(std::wstring_view text) {
    constexpr std::uint32_t kLargest = 0xFFFFFFFFu;
    constexpr std::uint32_t kBase = 10;
    std::uint32_t value = 0;
    for (wchar_t digit : text) {
        if (digit < L'0' || digit > L'9')
            break;
        const std::uint32_t next = static_cast<std::uint32_t>(digit - L'0');
        value = value > (kLargest - next) / kBase ? kLargest : value * kBase + next;
    }
    return value;
}

struct DriverVersion {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
};

// A version text split at its last '.': the major number before it, the minor number after it.
// A text without a dot is all major number.
DriverVersion SplitDriverVersion(std::wstring_view text) {
    const std::size_t dot = text.rfind(L'.');
    if (dot == std::wstring_view::npos)
        return {LeadingDecimal(text), 0};
    return {LeadingDecimal(text.substr(0, dot)), LeadingDecimal(text.substr(dot + 1))};
}

// The major number decides first, then the minor.
bool IsOlderDriverVersion(std::wstring_view version, std::wstring_view current) {
    const DriverVersion stored = SplitDriverVersion(version);
    const DriverVersion driver = SplitDriverVersion(current);
    if (stored.major != driver.major)
        return stored.major < driver.major;
    return stored.minor < driver.minor;
}

struct StampFiles {
    std::wstring_view section;
    std::wstring_view userIni;
    std::wstring_view machineIni;
};

// Both copies stamped, the user's first: a later first installation of the machine means that
// it was installed afresh since the user's copy was taken.
UserInstallState StateWhenMachineNotLater(const StampFiles& files) {
    const std::wstring userFirst = ReadStampText(files.section, kFirstInstallTime, files.userIni);
    const std::wstring machineFirst = ReadStampText(files.section, kFirstInstallTime, files.machineIni);
    return CompareStampTimes(userFirst, machineFirst) < 0 ? UserInstallState::CopyFromMachine
                                                          : UserInstallState::UpToDate;
}

UserInstallState StateWhenMachineLater(PrinterHandle printer, const StampFiles& files,
                                       std::wstring_view userTime) {
    if (ReadAdminChange(printer))
        return UserInstallState::SetUpAgain;
    const std::wstring machineFirst = ReadStampText(files.section, kFirstInstallTime, files.machineIni);
    if (CompareStampTimes(machineFirst, userTime) > 0)
        return UserInstallState::SetUpAgain;
    if (ReadIniInt(files.section, kInstallType, 0, files.machineIni) !=
        static_cast<UINT>(InstallType::Converted))
        return UserInstallState::SetUpAgain;
    const std::wstring userVersion = ReadStampText(files.section, kInstallVersion, files.userIni);
    return IsOlderDriverVersion(userVersion, Model().descriptionVersion) ? UserInstallState::CompareVersions
                                                                         : UserInstallState::UpToDate;
}

UserInstallState CompareStamps(PrinterHandle printer, std::wstring_view userIni) {
    const DriverMutexHold hold(nullptr);
    const std::wstring section = CopyPrinterName(printer);
    const std::wstring userTime = ReadStampText(section, kInstallTime, userIni);
    const std::wstring machineIni = CopySettingsIniPath(SettingsIniOwner::Machine, printer, Model());
    if (machineIni.empty())
        return UserInstallState::UpToDate;
    const std::wstring machineTime = ReadStampText(section, kInstallTime, machineIni);
    if (userTime.empty())
        return machineTime.empty() ? UserInstallState::CompareVersions : UserInstallState::UserUnstamped;
    const StampFiles files{.section = section, .userIni = userIni, .machineIni = machineIni};
    if (CompareStampTimes(machineTime, userTime) <= 0)
        return StateWhenMachineNotLater(files);
    return StateWhenMachineLater(printer, files, userTime);
}

}  // namespace

bool GetUserInstallState(PrinterHandle printer, UserInstallState& state) {
    const std::wstring userIni = CopySettingsIniPath(SettingsIniOwner::CurrentUser, printer, Model());
    if (userIni.empty())
        state = UserInstallState::UpToDate;
    else if (!FileExists(userIni.c_str()))
        state = UserInstallState::CopyFromMachine;
    else
        state = CompareStamps(printer, userIni);
    return true;
}

bool WriteInstallStamp(PrinterHandle printer, InstallType type, StampFolder folder) {
    if (!IsTerminalServerCached(printer))
        return true;
    const std::wstring time = FormatLocalTime();
    const DriverMutexHold hold(nullptr);
    const std::wstring ini = CopySettingsIniPath(OwnerOf(folder), printer, Model());
    if (ini.empty())
        return false;
    const std::wstring section = CopyPrinterName(printer);
    // The times go last: a stamp cut short keeps the times of the last whole one, by which the
    // state check still finds it behind.
    const std::wstring typeText = std::to_wstring(static_cast<std::uint16_t>(type));
    const bool typed = WriteIniString(section, kInstallType, typeText.c_str(), ini);
    const bool versioned = typed && WriteIniString(section, kInstallVersion, Model().descriptionVersion, ini);
    const bool first = versioned && (folder != StampFolder::FirstInstall ||
                                     WriteIniString(section, kFirstInstallTime, time.c_str(), ini));
    return first && WriteIniString(section, kInstallTime, time.c_str(), ini);
}

}  // namespace kelm
