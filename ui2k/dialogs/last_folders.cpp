// The folder each kind of file dialog opened last, kept in the printer's section of the settings
// ini.
#include "dialogs/file_dialogs.h"
#include "dialogs/file_kinds.h"
#include "dialogs/sub_dialogs.h"
#include "platform/ini.h"
#include "settings/environment/settings_paths.h"
#include "settings/stored_lists/presets.h"

namespace kelm::ui {

void RememberLastFolder(PrinterContext& context, const FileKindRow& kind, std::wstring_view file,
                        std::size_t nameOffset) {
    if (kind.lastFolderKey == nullptr)
        return;
    WriteIniString(GetPrinterSectionName(context), kind.lastFolderKey,
                   std::wstring(ChosenFolder(file, nameOffset)).c_str(), GetSettingsIniPath(context));
}

std::wstring ReadLastFolder(PrinterContext& context, const FileKindRow& kind) {
    if (kind.lastFolderKey == nullptr)
        return {};
    return ReadIniString(GetPrinterSectionName(context), kind.lastFolderKey, L"", kPathChars,
                         GetSettingsIniPath(context));
}

}  // namespace kelm::ui
