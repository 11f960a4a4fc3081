// The full copy of the install list's defaults into the settings ini at set-up: the custom
// sizes, the stamps and the language section's version and bidirectional keys. A settings ini
// that already carries the model's settings major version keeps what it has.
#include <string>
#include <string_view>

#include "kelm/model_ids.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_lookup.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "settings/extensions/extension_events.h"
#include "settings/resources/display_language.h"
#include "settings/settings_files/settings_files.h"
#include "settings/setup/ini_key_copy.h"
#include "settings/setup/printer_setup.h"
#include "settings/stored_lists/custom_sizes.h"
#include "settings/stored_lists/stamps.h"

namespace kelm {
namespace {

constexpr wchar_t kFreeSizeCountKey[] = L"FreeSizeCount";
constexpr wchar_t kStampCountKey[] = L"StampCount";
constexpr const wchar_t* kLanguageKeys[] = {kSettingsVersionKey, L"bIsBIDISupportForKELMModel",
                                            L"bIsBIDISupportForKELMFont", L"bIsBIDISupportForKELM"};
constexpr std::uint32_t kVersionMajorUnit = 100;  // a settings version is major x 100 + minor
constexpr std::uint32_t kCopied = 0;              // SettingsIniMigration::keepCount
constexpr std::uint32_t kNotCopied = 1;

constexpr ItemId kFreeSizeItems[] = {Item::wdmFreeSizeName, Item::wdmFreeSizeWidth, Item::wdmFreeSizeLength,
                                     Item::wdmFreeSizeTray, Item::wdmFreeSizeOrient};

// A stamp's keys in the order in which they are written.
constexpr ItemId kStampItems[] = {
    Item::kdmWmKind,
    Item::wdmWmOpaque,
    Item::wdmWmUnit,
    Item::wdmWmDensity,
    Item::wdmWmEffect,
    Item::wdmWmPosi,
    Item::wdmWmPosiTile,
    Item::wdmWmPage,
    Item::wdmWmStartPage,
    Item::wdmWmEndPage,
    Item::wdmWmAngle,
    Item::kdmWmID,
    Item::wdmWmFontName,
    Item::wdmWmFontPoint,
    Item::wdmWmColor,
    Item::wdmWmColorR,
    Item::wdmWmColorG,
    Item::wdmWmColorB,
    Item::wdmWmFontStyle,
    Item::wdmWmFontScale,
    Item::wdmWmChar,
    Item::wdmWmImage,
    Item::wdmWmCharName,
    Item::wdmWmImageName,
    Item::wdmWmFont,
    Item::wdmWMPrinterStamp2PlanePrint,
    Item::wdmWMFuncSelectOrder,
};

// Whether the settings ini must take the install list's defaults: it is missing, has no version,
// or another major version than the model's.
bool NeedsDefaults(std::wstring_view settingsIni, std::wstring_view language, const PrinterContext& context) {
    if (!FileExists(std::wstring(settingsIni).c_str()))
        return true;
    constexpr INT kAbsent = -1;
    const auto version = static_cast<INT>(ReadIniInt(language, kSettingsVersionKey, kAbsent, settingsIni));
    if (version == kAbsent)
        return true;
    return static_cast<std::uint32_t>(version) / kVersionMajorUnit !=
           context.model.settingsVersion / kVersionMajorUnit;
}

// Each numbered section of a list: its own version when the install list has one, then the
// keys of `items`, empty ones too.
template <std::size_t N>
void CopyListSections(const IniSource& source, std::wstring_view settingsIni, PrinterContext& context,
                      int count, std::wstring (*sectionOf)(PrinterContext&, int), const ItemId (&items)[N]) {
    for (int index = 0; index < count; ++index) {
        SectionKeyCopy copy(source, sectionOf(context, index));
        copy.CopyNonEmpty(kSettingsVersionKey);
        for (ItemId item : items)
            copy.Copy(GetItemKeyName(context, item));
        copy.WriteInto(settingsIni);
    }
}

int ReadCount(SectionKeyCopy& language, const wchar_t* key, int limit) {
    const std::string text = language.Read(key).value_or(std::string());
    const int count = static_cast<int>(ParseIniNumber(text));
    return count < 0 ? 0 : (count > limit ? limit : count);
}

void NotifyExtensions(PrinterContext& context, std::wstring_view installList, std::wstring_view settingsIni,
                      std::uint32_t keepCount) {
    SettingsIniMigration migration{installList, settingsIni, keepCount};
    BroadcastPageEvent(context, ExtensionEvent::SettingsIniMigrated, &migration);
}

}  // namespace

void CopyInstallListDefaults(std::wstring_view installList, std::wstring_view settingsIni,
                             PrinterContext& context) {
    const std::wstring language(GetLanguageSectionName(context));
    if (!NeedsDefaults(settingsIni, language, context)) {
        NotifyExtensions(context, installList, settingsIni, kNotCopied);
        return;
    }
    const IniSource source(installList);
    SectionKeyCopy counts(source, language);
    counts.Copy(kFreeSizeCountKey);
    counts.Copy(kStampCountKey);
    const int sizes = ReadCount(counts, kFreeSizeCountKey, kStoredFreeSizes);
    const int stamps = ReadCount(counts, kStampCountKey, kUncountedStamp);
    counts.WriteInto(settingsIni);
    CopyListSections(source, settingsIni, context, sizes, &FormatFreeSizeSection, kFreeSizeItems);
    CopyListSections(source, settingsIni, context, stamps, &FormatStampSection, kStampItems);
    NotifyExtensions(context, installList, settingsIni, kCopied);

    // The version goes last: a copy cut off before it is made again at the next set-up.
    SectionKeyCopy keys(source, language);
    for (const wchar_t* key : kLanguageKeys)
        keys.Copy(key);
    keys.WriteInto(settingsIni);
}

}  // namespace kelm
