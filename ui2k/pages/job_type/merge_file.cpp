#include "pages/job_type/merge_file.h"

#include "platform/ini.h"
#include "platform/system_paths.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"

namespace kelm::ui {
namespace {

constexpr wchar_t kMergeFolderKey[] = L"DrvDefJobMergePath";
constexpr wchar_t kMergeExtensionKey[] = L"DrvDefJobMergeFileExt";
constexpr wchar_t kDefaultMergeFolder[] = L"<OS>\\Temp\\Kmp";
constexpr wchar_t kDefaultMergeExtension[] = L"kmp";

constexpr std::wstring_view kWindowsFolderMark = L"<OS>";
constexpr std::wstring_view kWindowsDriveMark = L"<OSDRIVE>";
constexpr std::size_t kDriveChars = 2;  // "C:"

constexpr std::wstring_view kRefusedCharacters = L"\"\\/:;,*?<>|";

}  // namespace

std::wstring ResolveMergeFolder(std::wstring_view setting, std::wstring_view windowsFolder) {
    if (setting.starts_with(kWindowsDriveMark))
        return std::wstring(windowsFolder.substr(0, kDriveChars)) +
               std::wstring(setting.substr(kWindowsDriveMark.size()));
    if (setting.starts_with(kWindowsFolderMark))
        return std::wstring(windowsFolder) + std::wstring(setting.substr(kWindowsFolderMark.size()));
    return std::wstring(setting);
}

bool IsValidMergeFileName(std::wstring_view name) {
    return name.find_first_of(kRefusedCharacters) == std::wstring_view::npos;
}

std::wstring MergeFilePath(PrinterContext& context, std::wstring_view name) {
    const std::wstring& iniPath = GetSettingsIniPath(context);
    const std::wstring& section = GetPrinterName(context);
    // Set-up may leave a key without a value: that names no folder and no extension either.
    const auto setting = [&](const wchar_t* key, const wchar_t* fallback) {
        std::wstring value = ReadIniString(section, key, fallback, kPathChars, iniPath);
        return value.empty() ? std::wstring(fallback) : value;
    };
    const std::wstring folder = setting(kMergeFolderKey, kDefaultMergeFolder);
    const std::wstring extension = setting(kMergeExtensionKey, kDefaultMergeExtension);
    return ResolveMergeFolder(folder, GetWindowsFolder()) + L"\\" + std::wstring(name) + L"." + extension;
}

}  // namespace kelm::ui
