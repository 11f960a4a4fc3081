// The repair of stored custom sizes and stamps that lack a value, from the install list's own.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "platform/text.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/first_run/first_run_defaults.h"
#include "settings/resources/display_language.h"
#include "settings/settings_files/settings_file_io.h"
#include "settings/settings_files/settings_file_text.h"
#include "settings/settings_files/settings_files.h"
#include "settings/stored_lists/custom_sizes.h"
#include "settings/stored_lists/list_snapshot.h"
#include "settings/stored_lists/stamps.h"

namespace kelm {
namespace {

// A stored custom size needs these; its name may be empty.
constexpr ItemId kRequiredFreeSizeItems[] = {Item::wdmFreeSizeWidth, Item::wdmFreeSizeLength,
                                             Item::wdmFreeSizeTray, Item::wdmFreeSizeOrient};

std::string Narrow(std::wstring_view text) { return WideToAnsi(text); }

std::string KeyOf(const PrinterContext& context, ItemId id) {
    const wchar_t* key = GetItemKeyName(context, id);
    return key == nullptr ? std::string() : Narrow(key);
}

bool IsEmptyValue(SectionImage& section, std::string_view key) {
    std::optional<std::string_view> value = section.ReadString(key);
    return !value || value->empty();
}

bool IsFreeSizeComplete(PrinterContext& context, std::string_view image, int index) {
    SectionImage section(image, Narrow(FormatFreeSizeSection(context, index)));
    for (ItemId id : kRequiredFreeSizeItems) {
        if (IsEmptyValue(section, KeyOf(context, id)))
            return false;
    }
    return true;
}

// Only the incomplete sizes are loaded again: a complete one keeps what the user made of it.
void RepairFreeSizes(PrinterContext& context, std::string_view image) {
    std::vector<int> incomplete;
    for (int index = 0; index < kStoredFreeSizes; ++index) {
        if (!IsFreeSizeComplete(context, image, index))
            incomplete.push_back(index);
    }
    if (incomplete.empty())
        return;
    const int installed = GetInstallFreeSizeCount(context);
    ListSnapshot scope(context);
    SetFreeSizeCount(context, installed);
    for (int index : incomplete) {
        if (index >= installed)
            continue;
        LoadInstallFreeSize(context, index);
        SaveFreeSize(context, index);
    }
}

// Each stamp starts from the install list's (its first stamp past their count) on cleared items,
// so that no text of the stamp repaired before carries over, and takes what the stored one
// holds, so that what is missing is filled and nothing stored is lost.
void RepairStamps(PrinterContext& context, std::wstring_view settingsIni, std::string_view image) {
    int count = GetStampCount(context);
    const int installed = GetInstallStampCount(context);
    bool complete = count >= 1;
    for (int index = 0; complete && index < count; ++index)
        complete = IsStampSectionComplete(context, image, FormatStampSection(context, index));
    if (complete)
        return;
    ListSnapshot scope(context);
    if (count < installed) {
        SetStampCount(context, installed);
        count = installed;
    }
    for (int index = 0; index < count; ++index) {
        ClearStampItems(context);
        LoadInstallStamp(context, index < installed ? index : 0);
        LoadSettingsFile(
            context, settingsIni,
            {.flags = SettingsFileFlag::StampClass, .section = FormatStampSection(context, index)});
        SaveStamp(context, index);
    }
}

}  // namespace

bool RepairStoredLists(PrinterContext& context) {
    const std::wstring installList = GetInstallListPath(context);
    const std::wstring settingsIni = GetSettingsIniPath(context);
    if (installList.empty() || settingsIni.empty() || GetPrinterName(context).empty() ||
        GetLanguageSectionName(context).empty())
        return false;
    FileImage image = ReadFileImage(settingsIni);
    if (image.state == FileImage::State::Failed)
        return false;
    RepairFreeSizes(context, image.text);
    RepairStamps(context, settingsIni, image.text);
    return true;
}

}  // namespace kelm
