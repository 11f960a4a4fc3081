// What the file dialogs ask of a chosen file before they take it.
#include <cstddef>
#include <string>
#include <vector>

#include "dialogs/sub_dialogs.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "settings/environment/settings_paths.h"
#include "settings/stored_lists/presets.h"
#include "settings/stored_lists/quality_sets.h"

namespace kelm::ui {
namespace {

constexpr wchar_t kMarkSection[] = L"KELM";
constexpr wchar_t kUsedKey[] = L"USED";

// The files of every preset and quality set that exist.
std::vector<std::wstring> ListedSettingsFiles(PrinterContext& context) {
    std::vector<std::wstring> keys;
    keys.reserve(static_cast<std::size_t>(GetPresetCount(context)) +
                 static_cast<std::size_t>(GetQualitySetCount(context)));
    for (int index = 0; index < GetPresetCount(context); ++index)
        keys.push_back(FormatPresetKey(index));
    for (int index = 0; index < GetQualitySetCount(context); ++index)
        keys.push_back(FormatQualitySetKey(index));
    std::vector<std::wstring> files;
    for (const std::wstring& key : keys) {
        std::wstring file = ReadIniString(GetPrinterSectionName(context), key.c_str(), L"", kPathChars,
                                          GetSettingsIniPath(context));
        // A mark written to a missing file would create it.
        if (!file.empty() && FileExists(file.c_str()))
            files.push_back(std::move(file));
    }
    return files;
}

}  // namespace

bool FileOpenable(std::wstring_view path) {
    // The settings-file engine opens files by their ANSI name.
    const std::string name = WideToAnsi(path);
    if (name.empty() || name.size() >= kPathChars)
        return false;
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

// The listed files are marked and the mark looked for in `file`, so that any spelling of a
// listed file's path is found; the marks are taken back afterwards.
bool IsPresetFileInUse(PrinterContext& context, std::wstring_view file) {
    const std::vector<std::wstring> listed = ListedSettingsFiles(context);
    for (const std::wstring& path : listed)
        WriteIniString(kMarkSection, kUsedKey, L"1", path);
    const bool used = ReadIniInt(kMarkSection, kUsedKey, 0, file) == 1;
    for (const std::wstring& path : listed)
        WriteIniString(kMarkSection, kUsedKey, L"0", path);
    return used;
}

}  // namespace kelm::ui
