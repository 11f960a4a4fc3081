// KELM.ini and the tests of whether a provisioning section still holds work for the driver.
#include <string>

#include "kelm/model.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/system_paths.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/provisioning/provisioning.h"

namespace kelm {
namespace {

constexpr wchar_t kDrvInstSetKey[] = L"DrvInstSet";
// What IsDrvInstSet reads when the key is missing.
constexpr INT kDrvInstSetAbsent = 0x7FFF;
// The read default of the keys that count as soon as they are present, whatever their value.
constexpr wchar_t kAbsent[] = L"*";

// The keys of a section that leave work for the driver, in the order they are tested.
struct PendingKey {
    const wchar_t* name;
    const wchar_t* readDefault;  // kAbsent: pending when present; empty: pending when not empty
};

constexpr PendingKey kPendingKeys[] = {
    {L"DefaultKst", L""}, {L"SetUserCode", kAbsent},   {L"SetUserID", L""},
    {L"SetOwnerID", L""}, {L"KELMDirectory", kAbsent}, {L"KELMDirectoryClient", kAbsent},
};

bool IsPending(std::wstring_view ini, std::wstring_view section, const PendingKey& key) {
    const std::wstring value = ReadIniString(section, key.name, key.readDefault, kPathChars, ini);
    return value != key.readDefault;
}

bool ProvisioningFileExists(const std::wstring& ini) { return !ini.empty() && FileExists(ini.c_str()); }

// A key list cut short still gives the characters copied, which a room of two would make 0.
bool HasKeys(std::wstring_view ini, std::wstring_view section) {
    constexpr std::size_t kListRoom = 64;
    wchar_t keys[kListRoom] = {};
    return ReadIniString(section, nullptr, L"", keys, ini) != 0;
}

bool WriteNumber(std::wstring_view ini, std::wstring_view section, const wchar_t* key, std::uint32_t value) {
    const std::wstring path(ini);
    ClearReadOnly(path.c_str());
    return WriteIniString(section, key, std::to_wstring(value).c_str(), ini);
}

}  // namespace

std::wstring MakeProvisioningIniPath() { return MakeSystemFilePath(kProvisioningIniName); }

bool IsProvisioningSectionDone(std::wstring_view ini, std::wstring_view section) {
    if (section.empty())
        return false;
    for (const PendingKey& key : kPendingKeys) {
        if (IsPending(ini, section, key))
            return false;
    }
    return true;
}

bool HasPendingProvisioning(std::wstring_view printerName) {
    const std::wstring ini = MakeProvisioningIniPath();
    return ProvisioningFileExists(ini) && !IsProvisioningSectionDone(ini, printerName);
}

bool HasPendingInstallListProvisioning(std::wstring_view printerName, PrinterHandle printer) {
    const std::wstring installList = CopyInstallListPath(printer, *GetModelDescriptor().model);
    return ProvisioningFileExists(installList) && !IsProvisioningSectionDone(installList, printerName);
}

std::optional<bool> HasPendingProvisioningForPrinter(PrinterHandle printer) {
    const std::wstring ini = MakeProvisioningIniPath();
    if (!ProvisioningFileExists(ini))
        return false;
    const std::wstring printerName = CopyPrinterName(printer);
    if (printerName.empty())
        return std::nullopt;
    return HasKeys(ini, printerName) && !IsProvisioningSectionDone(ini, printerName);
}

bool IsProvisioningPending(PrinterContext& context) {
    return HasPendingProvisioning(GetPrinterName(context));
}

bool WriteBatchInstallDoneKey(std::wstring_view ini, std::wstring_view section, std::uint32_t value) {
    const std::wstring key(GetBatchInstallDoneKey());
    return WriteNumber(ini, section, key.c_str(), value);
}

bool WriteDrvInstSet(std::wstring_view ini, std::wstring_view section, std::uint32_t value) {
    return WriteNumber(ini, section, kDrvInstSetKey, value);
}

bool IsDrvInstSet(std::wstring_view ini, std::wstring_view section) {
    // Every full context asks, and most machines have no KELM.ini: the system's search for a
    // missing file behind the profile call costs more than the open's other reads of files.
    if (IsIniFileMissing(ini))
        return false;
    const UINT value = ReadIniInt(section, kDrvInstSetKey, kDrvInstSetAbsent, ini);
    return value != static_cast<UINT>(kDrvInstSetAbsent) && value != 0;
}

}  // namespace kelm
