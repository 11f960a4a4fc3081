// The colour-profile reactions that need no dialog: the profile commands of the rule actions and
// the DEVMODE coupling, the profile counts of a migrated settings ini, the names of the stored
// profiles in value texts and the revalidation after a change of the colour-matching items.
#include <array>
#include <optional>
#include <string>

#include "kelm/model_ids.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "model/lists/item_lists.h"
#include "platform/ini.h"
#include "settings/colour_profiles/colour_profiles.h"
#include "settings/extensions/extension_events.h"
#include "settings/extensions/extension_modules.h"
#include "settings/merge/public_fields.h"
#include "settings/resources/display_language.h"
#include "settings/resources/resource_libraries.h"

namespace kelm {
namespace {

namespace Command {
// The codes that ApiColorMatchingOnCommand owns. The load and save ranges adjoin, one code for
// each entry of kColorMatchingItems: a fifth entry would make 118 fall into the load range, which
// is tested first.
enum : std::uint16_t {
    AddProfile = 111,
    DeleteProfile = 112,
    SaveSelectedProfile = 113,
    LoadNamedProfile = 114,  // 114-117: the profile that kColorMatchingItems names
    SaveNamedProfile = 118,  // 118-121
    SaveSelectedThroughTable = 122,
    AddThroughTable = 123,
    ReloadColorProfile = MergeEvent::ReloadColorProfileCommand,
};
}

// The colour-matching items: all objects, then text, line art and photographs.
constexpr std::array<ItemId, 4> kColorMatchingItems{Item::kdmColorMatchingMode, Item::wdmColorMatchingText,
                                                    Item::wdmColorMatchingLine, Item::wdmColorMatchingImage};

// The value texts of the stored profiles: value id kFirstProfileText + n names profile n.
constexpr std::uint32_t kFirstProfileText = Value::IDS_COLORPROFILE1;
constexpr std::uint32_t kLastProfileText = Value::IDS_COLORPROFILE16;

constexpr std::uint32_t kAllObjects = 0;  // kdmAdjustMode

// Room for a count as decimal text; the longest int takes 11 characters.
constexpr std::size_t kCountChars = 16;

// Profile indexes start at 0, so the old count is the index of the new entry: with 3 profiles the
// count becomes 4 and entry 3 is written. The count is raised first, so that the index already
// lies below it when the entry is saved. A full list is left as it is.
void AddProfile(PrinterContext& context) {
    const int count = GetCmmCount(context);
    if (count >= GetCmmMax(context))
        return;
    SetCmmCount(context, count + 1);
    SaveProfileEntry(context, count);
}

// A negative index means that no stored profile is selected. Nothing is deleted then, but the
// selection is still remembered and the change still broadcast; ColorMatchingOnEvent answers that
// broadcast by revalidating the colour-matching items.
void DeleteSelectedProfile(PrinterContext& context) {
    const int index = GetSelectedProfileIndex(context);
    if (index >= 0)
        DeleteProfileEntry(context, index);
    RememberColorMatchingSelection(context);
    BroadcastPageEvent(context, MergeEvent::ColorMatchingChanged);
}

// The colour-matching item in force: that of all objects, or that of the object kdmAdjustObject
// chooses.
std::optional<ItemId> ColorMatchingItemInForce(const PrinterContext& context) {
    if (GetItemValue(context, Item::kdmAdjustMode) == kAllObjects)
        return kColorMatchingItems[0];
    const std::uint32_t object = GetItemValue(context, Item::kdmAdjustObject);
    // The object number counts from text, one place behind the table: 0 gives entry 1 (text), 2
    // gives entry 3 (photographs), and 3 would give entry 4, past the end, so there is no item.
    if (object + 1 >= kColorMatchingItems.size())
        return std::nullopt;
    return kColorMatchingItems[object + 1];
}

// Reloads the profile of the item in force into the dialog's items, but only while kdmAdjustMode
// holds a built-in value. Without an item in force, or when its profile index is negative, the
// items keep their values.
void ReloadColorProfile(PrinterContext& context) {
    const std::int32_t mode = static_cast<std::int32_t>(GetItemValue(context, Item::kdmAdjustMode));
    if (!IsBuiltInValue(Item::kdmAdjustMode, mode))
        return;
    const std::optional<ItemId> item = ColorMatchingItemInForce(context);
    if (!item)
        return;
    const int index = GetProfileIndexOfItem(context, *item);
    if (index >= 0)
        LoadProfileEntryToItems(context, index);
}

std::wstring CountText(int value) { return std::to_wstring(value); }

// An absent key reads as the default, a key with an empty value as an empty text.
bool HasIniKey(std::wstring_view section, const wchar_t* key, std::wstring_view iniPath) {
    if (!ReadIniString(section, key, L"", kCountChars, iniPath).empty())
        return true;
    // Reached when the first read gave an empty text, which fits both an absent key and an empty
    // one. The second default tells them apart: an absent key now reads "-", an empty one still
    // reads empty and counts as present.
    return ReadIniString(section, key, L"-", kCountChars, iniPath).empty();
}

// The profile limits of the install list's settings ini taken into the user's.
bool MigrateProfileCounts(PrinterContext& context, const SettingsIniMigration& migration) {
    const std::wstring section{GetLanguageSectionName(context)};
    if (section.empty())
        return false;
    // A limit missing from the source reads as 0 and is written to the target as 0.
    const int maximum = static_cast<int>(ReadIniInt(section, L"CmmMax", 0, migration.source));
    const int builtIn = static_cast<int>(ReadIniInt(section, L"CmmDefault", 0, migration.source));
    WriteIniString(section, L"CmmMax", CountText(maximum).c_str(), migration.target);
    WriteIniString(section, L"CmmDefault", CountText(builtIn).c_str(), migration.target);
    // The limits above are overwritten in every case, the count only on request or when the target
    // has none. With CmmDefault 3 in the source and CmmCount 5 in the target, keepCount 1 leaves 5
    // and keepCount 0 writes 3.
    if (migration.keepCount == 0 || !HasIniKey(section, L"CmmCount", migration.target))
        WriteIniString(section, L"CmmCount", CountText(builtIn).c_str(), migration.target);
    return true;
}

}  // namespace

bool LoadProfileName(PrinterContext& context, int index, std::span<wchar_t> name) {
    // The name is read from the item that the load fills, so asking for a name also replaces the
    // values of the dialog's items.
    LoadProfileEntryToItems(context, index);
    return GetRowString(context, FindProfileNameRow(context), name);
}

bool ApiColorMatchingOnCommand(PrinterContext& context, std::uint16_t command, void*) {
    switch (command) {
        case Command::AddProfile:
            AddProfile(context);
            return true;
        case Command::DeleteProfile:
            DeleteSelectedProfile(context);
            return true;
        case Command::SaveSelectedProfile:
            SaveProfileEntry(context, GetSelectedProfileIndex(context));
            return true;
        case Command::SaveSelectedThroughTable:
            // Sent through the page-extension dispatch instead of calling SaveProfileEntry here,
            // so the table decides which module handles the code.
            DispatchPageCommand(context, Command::SaveSelectedProfile);
            return true;
        case Command::AddThroughTable:
            DispatchPageCommand(context, Command::AddProfile);
            return true;
        case Command::ReloadColorProfile:
            ReloadColorProfile(context);
            return true;
    }
    if (command >= Command::LoadNamedProfile &&
        command < Command::LoadNamedProfile + kColorMatchingItems.size()) {
        // The offset in the range picks the item: 116 - 114 = 2 is line art.
        const ItemId item = kColorMatchingItems[command - Command::LoadNamedProfile];
        LoadProfileEntryToItems(context, GetProfileIndexOfItem(context, item));
        return true;
    }
    if (command >= Command::SaveNamedProfile &&
        command < Command::SaveNamedProfile + kColorMatchingItems.size()) {
        const ItemId item = kColorMatchingItems[command - Command::SaveNamedProfile];
        SaveProfileEntry(context, GetProfileIndexOfItem(context, item));
        return true;
    }
    return false;
}

bool ColorMatchingOnEvent(PrinterContext& context, std::uint32_t event, void* argument, void*) {
    switch (event) {
        case ExtensionEvent::SettingsIniMigrated:
            return MigrateProfileCounts(context, *static_cast<const SettingsIniMigration*>(argument));
        case kValueTextEvent: {
            auto& request = *static_cast<ValueTextRequest*>(argument);
            // Other value texts are left to the modules that follow.
            if (request.stringId < kFirstProfileText || request.stringId > kLastProfileText)
                return false;
            // The event counts as answered even when no name could be read; the request's text is
            // then untouched.
            LoadProfileName(context, static_cast<int>(request.stringId - kFirstProfileText), request.text);
            return true;
        }
        case MergeEvent::ColorMatchingChanged:
            RevalidateColorMatchingItems(context);
            return true;
    }
    return false;
}

}  // namespace kelm
