// The names of a package's files and folder, the folder's creation and the removal of a package.
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/ini.h"
#include "platform/path_names.h"
#include "platform/system_paths.h"
#include "settings/environment/work_folder_setup.h"
#include "settings/environment/work_folders.h"
#include "settings/packages/package_layout.h"
#include "settings/packages/settings_packages.h"
#include "settings/settings_files/settings_files.h"

namespace kelm {
namespace {

constexpr std::uint32_t kRadix = 36;
constexpr std::uint32_t kYearBase = 1970;
constexpr std::uint32_t kMonthsPerYear = 12;
constexpr std::uint32_t kDaysPerMonth = 31;  // the code's calendar, not the real one
constexpr std::uint32_t kHoursPerDay = 24;
constexpr std::uint32_t kMinutesPerHour = 60;
constexpr std::uint32_t kSecondsPerMinute = 60;
constexpr std::size_t kYearDigits = 4;
constexpr std::size_t kFieldDigits = 2;  // month, day, hour, minute and second
constexpr wchar_t kAllFiles[] = L"\\*.*";
constexpr std::wstring_view kFilePrefix = L"K";
constexpr wchar_t kPackageDigit = L'1';
constexpr std::wstring_view kPackageExtension = L"ksb";
constexpr std::size_t kPackageFileNameChars = 12;  // "K", six digits, "1", ".ksb"

// The characters that the package path needs besides the machine work folder and the base
// name: "\kelm\", the 14 time digits, "\", "K<code>1.ksb" and the terminator.
constexpr std::size_t kPackagePathOverhead = 34;

// Digits of a number, with leading zeros to `width`.
std::wstring PaddedNumber(unsigned value, std::size_t width) {
    std::wstring text = std::to_wstring(value);
    if (text.size() < width)
        text.insert(0, width - text.size(), L'0');
    return text;
}

// "%04d%02d%02d%02d%02d%02d" of the time.
std::wstring TimeDigits(const SYSTEMTIME& time) {
    return PaddedNumber(time.wYear, kYearDigits) + PaddedNumber(time.wMonth, kFieldDigits) +
           PaddedNumber(time.wDay, kFieldDigits) + PaddedNumber(time.wHour, kFieldDigits) +
           PaddedNumber(time.wMinute, kFieldDigits) + PaddedNumber(time.wSecond, kFieldDigits);
}

// The file name without its extension (the text after the last dot).
std::wstring_view BaseName(std::wstring_view path) {
    const std::wstring_view fileName = GetFileNamePart(path);
    const std::size_t dot = fileName.rfind(L'.');
    return dot == std::wstring_view::npos ? fileName : fileName.substr(0, dot);
}

// A folder that is no link to another place.
bool IsPlainFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

bool SamePath(std::wstring_view first, std::wstring_view second) {
    return first.size() == second.size() && _wcsnicmp(first.data(), second.data(), first.size()) == 0;
}

// A list file names its package, and every user can write it: only a folder of its own directly
// in the packages' folder, and no link, may be emptied and removed. The folder's full path, by
// which it is then removed, so that the folder checked is the folder emptied.
std::optional<std::wstring> PackageFolderOf(std::wstring_view packagePath, const PrinterContext& context) {
    const std::wstring machineFolder = GetMachineWorkFolder(context);
    if (machineFolder.empty())
        return std::nullopt;
    const std::wstring packagesFolder =
        GetFullPath(machineFolder + L"\\" + std::wstring(kPackagesFolderName));
    std::wstring folder = GetFullPath(GetFolderPart(packagePath));
    if (packagesFolder.empty() || folder.empty())
        return std::nullopt;
    const std::wstring_view name = GetFileNamePart(folder);
    const std::wstring_view parent = GetFolderPart(folder);
    if (name.empty() || !SamePath(parent, packagesFolder) || !IsPlainFolder(packagesFolder) ||
        !IsPlainFolder(folder))
        return std::nullopt;
    return folder;
}

}  // namespace

std::uint32_t PackageTimeCode(const SYSTEMTIME& time) {
    // Unsigned 32-bit arithmetic wraps as the signed one would.
    std::uint32_t value = static_cast<std::uint32_t>(time.wYear) - kYearBase;
    value = value * kMonthsPerYear + time.wMonth - 1;
    value = value * kDaysPerMonth + time.wDay - 1;
    value = value * kHoursPerDay + time.wHour;
    value = value * kMinutesPerHour + time.wMinute;
    return value * kSecondsPerMinute + time.wSecond;
}

Base36Code EncodeBase36Code(std::uint32_t value) {
    Base36Code code{};
    for (std::size_t position = kBase36CodeDigits; position-- > 0;) {
        code[position] = Base36Digit(value % kRadix);
        value /= kRadix;
    }
    code[kBase36CodeDigits] = L'\0';
    return code;
}

void IncrementBase36Code(Base36Code& code) {
    for (std::size_t position = kBase36CodeDigits; position-- > 0;) {
        wchar_t& digit = code[position];
        if (digit == L'9') {
            digit = L'A';
            return;
        }
        if (digit != L'Z') {
            ++digit;
            return;
        }
        digit = L'0';
    }
}

bool CreatePackageFolder(std::wstring_view settingsFile, std::wstring& packagePath, PrinterContext& context) {
    std::wstring_view baseName = BaseName(settingsFile);
    const std::wstring machineFolder = GetMachineWorkFolder(context);
    if (machineFolder.empty())
        return false;
    const std::size_t used = machineFolder.size() + kPackagePathOverhead;
    const std::size_t room = used < kPathChars ? kPathChars - used : 0;
    baseName = baseName.substr(0, std::min(baseName.size(), room));

    bool created = CreateMachineWorkFolderOfContext(context);
    const std::wstring packagesFolder = machineFolder + L"\\" + std::wstring(kPackagesFolderName);
    created = CreateFolder(packagesFolder.c_str()) && created;

    SYSTEMTIME now{};
    GetLocalTime(&now);
    const Base36Code code = EncodeBase36Code(PackageTimeCode(now));
    const std::wstring folder = packagesFolder + L"\\" + TimeDigits(now) + std::wstring(baseName);
    created = CreateFolder(folder.c_str()) && created;
    packagePath = folder + L"\\" + PackageFileName(code);
    return created;
}

bool DeletePackageFolder(std::wstring_view fileInFolder) {
    const std::wstring folder(GetFolderPart(fileInFolder));
    if (folder.empty())
        return false;
    const bool deleted = DeleteMatchingFiles((folder + kAllFiles).c_str());
    return deleted && RemoveDirectoryW(folder.c_str()) != FALSE;
}

bool DeleteSettingsPackage(std::wstring_view settingsFile, PrinterContext& context) {
    const std::wstring list = ReplaceFileExtension(settingsFile, kListExtension);
    if (list.empty() || !FileExists(list.c_str()))
        return true;
    const std::wstring package =
        ReadIniString(kScenarioSectionName, kSettingsPackageKey, L"", kPathChars, list);
    if (const std::optional<std::wstring> folder = PackageFolderOf(package, context))
        DeletePackageFolder(*folder + L"\\");
    DeleteFileForce(list.c_str());
    return true;
}

std::wstring PackageFileName(const Base36Code& code) {
    return std::wstring(kFilePrefix) + code.data() + kPackageDigit + L"." + std::wstring(kPackageExtension);
}

std::wstring PresetFileName(const Base36Code& code, std::size_t index) {
    return std::wstring(kFilePrefix) + code.data() + Base36Digit(static_cast<std::uint32_t>(index)) + L"." +
           std::wstring(kPresetExtension);
}

std::wstring QualityFileName(const Base36Code& qualityCode, std::size_t index) {
    return std::wstring(kFilePrefix) + qualityCode.data() + Base36Digit(static_cast<std::uint32_t>(index)) +
           L"." + std::wstring(kQualityExtension);
}

std::optional<Base36Code> PackageCodeOf(std::wstring_view packagePath) {
    const std::wstring_view fileName = GetFileNamePart(packagePath);
    if (fileName.size() != kPackageFileNameChars)
        return std::nullopt;
    Base36Code code{};
    std::copy_n(fileName.begin() + kFilePrefix.size(), kBase36CodeDigits, code.begin());
    code[kBase36CodeDigits] = L'\0';
    const bool digits = std::all_of(code.begin(), code.begin() + kBase36CodeDigits, [](wchar_t digit) {
        return (digit >= L'0' && digit <= L'9') || (digit >= L'A' && digit <= L'Z');
    });
    if (!digits || !SamePath(fileName, PackageFileName(code)))
        return std::nullopt;
    return code;
}

}  // namespace kelm
