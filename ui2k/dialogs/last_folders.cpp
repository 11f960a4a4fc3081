// The folder each file dialog opened last, kept in the printer's section of the settings ini.
#include "dialogs/file_dialogs.h"
#include "dialogs/sub_dialogs.h"
#include "platform/ini.h"
#include "settings/environment/settings_paths.h"
#include "settings/stored_lists/presets.h"

namespace kelm::ui {

void WriteFolderUnderKey(PrinterContext& context, const wchar_t* key, std::wstring_view folder) {
    if (key == nullptr)
        return;
    WriteIniString(GetPrinterSectionName(context), key, std::wstring(folder).c_str(),
                   GetSettingsIniPath(context));
}

std::wstring ReadFolderUnderKey(PrinterContext& context, const wchar_t* key) {
    if (key == nullptr)
        return {};
    return ReadIniString(GetPrinterSectionName(context), key, L"", kPathChars, GetSettingsIniPath(context));
}

const wchar_t* LastFolderKey(const PageRecord& page) { return FindFileKind(page.kind).lastFolderKey; }

void RememberLastFolder(PrinterContext& context, const PageRecord& page, std::wstring_view path) {
    WriteFolderUnderKey(context, LastFolderKey(page), FolderOfPath(path));
}

std::wstring ReadLastFolder(PrinterContext& context, const PageRecord& page) {
    return ReadFolderUnderKey(context, LastFolderKey(page));
}

}  // namespace kelm::ui
