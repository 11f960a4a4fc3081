#include "settings/ui_services/preset_list.h"

#include <string>

#include "platform/ini.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/stored_lists/presets.h"

namespace kelm {
namespace {

constexpr const wchar_t* kCountKey = L"Count";

std::wstring PresetKey(int index, std::wstring_view suffix) {
    return L"PresetList" + std::to_wstring(index) + std::wstring(suffix);
}

}  // namespace

void AppendPresetEntry(PrinterContext& context, std::wstring_view path, std::wstring_view name,
                       std::wstring_view comment) {
    const std::wstring& section = GetPrinterName(context);
    const std::wstring iniPath = GetSettingsIniPath(context);
    // The file holds Count and the key numbers as signed decimals; the count wraps, not overflows.
    const unsigned count = ReadIniInt(section, kCountKey, 0, iniPath);
    const int index = static_cast<int>(count);
    WriteIniString(section, PresetKey(index, L"").c_str(), std::wstring(path).c_str(), iniPath);
    WriteIniString(section, PresetKey(index, L"Name").c_str(), std::wstring(name).c_str(), iniPath);
    WriteIniString(section, PresetKey(index, L"Comment").c_str(), std::wstring(comment).c_str(), iniPath);
    WriteIniString(section, kCountKey, std::to_wstring(static_cast<int>(count + 1)).c_str(), iniPath);
    FreePresetValueCache(context);
}

void ClearPresetList(PrinterContext& context) {
    WriteIniString(GetPrinterName(context), kCountKey, L"0", GetSettingsIniPath(context));
    FreePresetValueCache(context);
}

}  // namespace kelm
