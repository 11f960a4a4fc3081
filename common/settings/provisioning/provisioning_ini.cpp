// KELM.ini and the tests of whether a provisioning section still holds work for the driver.
#include <cstring>
#include <string>
#include <string_view>

#include "kelm/model.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/system_paths.h"
#include "platform/text.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/provisioning/provisioning.h"
#include "settings/settings_files/settings_file_io.h"

namespace kelm {
namespace {

constexpr wchar_t kDrvInstSetKey[] = L"DrvInstSet";
// What IsDrvInstSet reads when the key is missing.
constexpr INT kDrvInstSetAbsent = 0x7FFF;
// The read default of the keys that count as soon as they are present, whatever their value.
constexpr wchar_t kAbsent[] = L"*";
constexpr std::string_view kUtf16Mark = "\xFF\xFE";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The keys of a section that leave work for the driver, in the order they are tested.
struct PendingKey {
    const wchar_t* name;
    const wchar_t* readDefault;  // kAbsent: pending when present; empty: pending when not empty
};

constexpr PendingKey kPendingKeys[] = {
    {L"DefaultKst", L""}, {L"SetUserCode", kAbsent},   {L"SetUserID", L""},
    {L"SetOwnerID", L""}, {L"KELMDirectory", kAbsent}, {L"KELMDirectoryClient", kAbsent},
};

// Whether nothing is pending, with each key read by `readKey` (PendingKey -> its value).
template <typename ReadKey>
bool HasNothingPending(ReadKey readKey) {
    for (const PendingKey& key : kPendingKeys) {
        if (readKey(key) != key.readDefault)
            return false;
    }
    return true;
}

bool ProvisioningFileExists(const std::wstring& ini) { return !ini.empty() && FileExists(ini.c_str()); }

// KELM.ini's bytes as 8-bit text: a file that an administrator saved with a byte-order mark
// (UTF-16 or UTF-8) is converted, as the system's profile reads convert it.
std::string ProvisioningText(const std::string& bytes) {
    if (bytes.starts_with(kUtf16Mark)) {
        std::wstring wide((bytes.size() - kUtf16Mark.size()) / sizeof(wchar_t), L'\0');
        std::memcpy(wide.data(), bytes.data() + kUtf16Mark.size(), wide.size() * sizeof(wchar_t));
        return WideToAnsi(wide);
    }
    if (bytes.starts_with(kUtf8Mark))
        return WideToAnsi(AnsiToWide(std::string_view(bytes).substr(kUtf8Mark.size()), CP_UTF8));
    return bytes;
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
    return HasNothingPending([&](const PendingKey& key) {
        return ReadIniString(section, key.name, key.readDefault, kPathChars, ini);
    });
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
    if (ini.empty())
        return false;
    // KELM.ini is read once and its keys are told from the text read: a file that is there but
    // cannot be read must not pass for one without the printer's section, for the printer would
    // then be set up without what it provisions.
    const FileImage file = ReadFileImage(ini);
    if (file.state == FileImage::State::Failed)
        return std::nullopt;
    if (file.state == FileImage::State::NotFound)
        return false;
    const std::wstring printerName = CopyPrinterName(printer);
    if (printerName.empty())
        return std::nullopt;
    // A missing or empty section reads as one with nothing pending.
    const std::string text = ProvisioningText(file.text);
    return !HasNothingPending([&](const PendingKey& key) {
        return ReadIniStringFromImage(text, printerName, key.name, key.readDefault, kPathChars);
    });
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
