#include "settings/ui_services/preset_list.h"

#include <algorithm>
#include <string>

#include "platform/ini.h"
#include "settings/environment/settings_paths.h"
#include "settings/stored_lists/presets.h"

namespace kelm {
namespace {

constexpr const wchar_t* kCountKey = L"Count";

}  // namespace

void AppendPresetEntry(PrinterContext& context, std::wstring_view path, std::wstring_view name,
                       std::wstring_view comment) {
    const std::wstring& section = GetPrinterSectionName(context);
    const std::wstring iniPath = GetSettingsIniPath(context);
    // A damaged negative count stands for an empty list, as for every reader of the list; a count
    // at the top of the range wraps rather than overflows.
    const auto count = static_cast<int>(ReadIniInt(section, kCountKey, 0, iniPath));
    const int index = std::max(count, 0);
    WriteStoredListKey(context, FormatPresetKey(index, PresetKeyPart::Path), path);
    WriteStoredListKey(context, FormatPresetKey(index, PresetKeyPart::Name), name);
    WriteStoredListKey(context, FormatPresetKey(index, PresetKeyPart::Comment), comment);
    const auto next = static_cast<int>(static_cast<unsigned>(index) + 1);
    WriteIniString(section, kCountKey, std::to_wstring(next).c_str(), iniPath);
    FreePresetValueCache(context);
}

void ClearPresetList(PrinterContext& context) {
    WriteIniString(GetPrinterSectionName(context), kCountKey, L"0", GetSettingsIniPath(context));
    FreePresetValueCache(context);
}

}  // namespace kelm
