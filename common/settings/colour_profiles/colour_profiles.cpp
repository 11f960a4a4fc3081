#include "settings/colour_profiles/colour_profiles.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/extensions/item_table_copy.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/extensions/settings_snapshots.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "model/options/option_access.h"
#include "model/rules/rule_queries.h"
#include "platform/handles.h"
#include "platform/ini.h"
#include "settings/environment/settings_paths.h"
#include "settings/extensions/extension_events.h"
#include "settings/merge/public_fields.h"
#include "settings/paper/paper_coupling.h"
#include "settings/resources/display_language.h"
#include "settings/stored_lists/quality_sets.h"

namespace kelm {
namespace {

constexpr wchar_t kCountKey[] = L"CmmCount";
constexpr wchar_t kBuiltInCountKey[] = L"CmmDefault";
constexpr wchar_t kCapacityKey[] = L"CmmMax";
constexpr wchar_t kNameKey[] = L"kdmColorMatchingMode";
constexpr wchar_t kPathKey[] = L"wdmColorProfilePath";
constexpr wchar_t kSectionPrefix[] = L"ColorMatching";
constexpr int kDefaultBuiltInProfiles = 4;
constexpr int kDefaultProfileCapacity = 16;
// A profile's name and path are read through one buffer of this many characters.
constexpr std::size_t kProfileTextChars = kPathChars;

// Controls of the add-profile dialog and of the colour-matching dialog.
constexpr std::uint16_t kProfileNameEdit = 2823;
constexpr std::uint16_t kProfileFileEdit = 2825;
constexpr std::uint16_t kProfileModeCombo = 2256;

// The items of the colour-matching snapshot, in the order of its values and mask bits.
constexpr std::array<ItemId, 4> kColorMatchingItems = {Item::kdmColorMatchingMode, Item::wdmColorMatchingText,
                                                       Item::wdmColorMatchingLine,
                                                       Item::wdmColorMatchingImage};
constexpr std::size_t kModeSlot = 0;
// The stored profiles that a colour-matching value (8 bits, from 200 on) can name.
constexpr int kNameableProfiles = 0x100 - static_cast<int>(kFirstStoredProfileValue);
constexpr std::uint32_t kAdjustAll = 0;  // kdmAdjustMode: one mode for the whole page
constexpr std::uint32_t kValueMask = 0xff;

// The header bytes of an accepted profile file, at their file offsets.
struct HeaderField {
    std::size_t offset;
    std::array<char, 4> bytes;
};
constexpr std::array<HeaderField, 5> kAcceptedHeader = {{
    {4, {'T', 'K', 'M', 'S'}},   // the colour-management module
    {12, {'p', 'r', 't', 'r'}},  // device class: printer
    {20, {'R', 'G', 'B', ' '}},  // colour space
    {36, {'a', 'c', 's', 'p'}},  // the profile file signature
    {48, {'T', 'O', 'V', 'K'}},  // the device manufacturer
}};
constexpr std::size_t kCheckedHeaderBytes = 52;

// The language section of the per-printer settings ini, where the list lives.
struct ProfileList {
    std::wstring iniPath;
    std::wstring section;
};

ProfileList OpenProfileList(PrinterContext& context) {
    std::wstring iniPath = GetSettingsIniPath(context);
    return {std::move(iniPath), std::wstring(GetLanguageSectionName(context))};
}

int ReadListNumber(PrinterContext& context, const wchar_t* key, int defaultValue) {
    const ProfileList list = OpenProfileList(context);
    return static_cast<int>(ReadIniInt(list.section, key, defaultValue, list.iniPath));
}

const ControlRecord* FindDialogControl(const PrinterContext& context, std::uint16_t dialog,
                                       std::uint16_t controlId) {
    const PageRecord* page = FindPage(context, dialog);
    return page != nullptr ? FindControl(context, page, controlId) : nullptr;
}

// The entry's texts into the two rows; a negative index empties them, one past the list reads
// entry 0. A null row is passed over.
void LoadEntryIntoRows(PrinterContext& context, int index, const ItemRow* nameRow, const ItemRow* pathRow) {
    std::wstring name;
    std::wstring path;
    if (index >= 0) {
        if (index >= GetCmmCount(context))
            index = 0;
        const ProfileList list = OpenProfileList(context);
        const std::wstring section = FormatProfileSection(context, index);
        name = ReadIniString(section, kNameKey, L"", kProfileTextChars, list.iniPath);
        path = ReadIniString(section, kPathKey, L"", kProfileTextChars, list.iniPath);
    }
    if (nameRow != nullptr)
        SetRowString(context, nameRow, name);
    if (pathRow != nullptr)
        SetRowString(context, pathRow, path);
}

// Entry `from`'s texts written as entry `to`.
void MoveProfileEntry(PrinterContext& context, const ProfileList& list, int from, int to) {
    const std::wstring source = FormatProfileSection(context, from);
    const std::wstring target = FormatProfileSection(context, to);
    for (const wchar_t* key : {kNameKey, kPathKey}) {
        const std::wstring text = ReadIniString(source, key, L"", kProfileTextChars, list.iniPath);
        WriteIniString(target, key, text.c_str(), list.iniPath);
    }
}

// The value the mode combo lists first: the first of the item's description values that its
// rules do not hide.
std::optional<std::uint32_t> FirstListedValue(PrinterContext& context, ItemId item) {
    const OptionNode* node = FindOptionNode(context, item);
    if (node == nullptr)
        return std::nullopt;
    for (const ListValue& value : GetListValues(context, *node)) {
        if (!IsValueHidden(context, node, value.valueId))
            return value.valueId;
    }
    return std::nullopt;
}

std::array<std::uint8_t, kColorMatchingItems.size()> ReadColorMatchingItems(const PrinterContext& context) {
    std::array<std::uint8_t, kColorMatchingItems.size()> values{};
    for (std::size_t slot = 0; slot < values.size(); ++slot)
        values[slot] =
            static_cast<std::uint8_t>(GetItemValue(context, kColorMatchingItems[slot]) & kValueMask);
    return values;
}

bool IsUserQualitySheet(const PageRecord* page) {
    return page != nullptr && (page->kind & PageKind::UserQualitySheet) != 0;
}

}  // namespace

int GetCmmCount(PrinterContext& context) { return ReadListNumber(context, kCountKey, 0); }

void SetCmmCount(PrinterContext& context, int count) {
    const ProfileList list = OpenProfileList(context);
    WriteIniString(list.section, kCountKey, std::to_wstring(count).c_str(), list.iniPath);
}

int GetCmmDefault(PrinterContext& context) {
    return ReadListNumber(context, kBuiltInCountKey, kDefaultBuiltInProfiles);
}

int GetCmmMax(PrinterContext& context) {
    return ReadListNumber(context, kCapacityKey, kDefaultProfileCapacity);
}

std::wstring FormatProfileSection(PrinterContext& context, int index) {
    return kSectionPrefix + std::to_wstring(index) + std::wstring(GetLanguageSectionName(context));
}

const ControlRecord* FindProfileNameControl(const PrinterContext& context) {
    return FindDialogControl(context, Dialog::KLX_IDD_CMMADDPROFILE, kProfileNameEdit);
}

const ControlRecord* FindProfilePathControl(const PrinterContext& context) {
    return FindDialogControl(context, Dialog::KLX_IDD_CMMADDPROFILE, kProfileFileEdit);
}

const ControlRecord* FindProfileModeControl(const PrinterContext& context) {
    return FindDialogControl(context, Dialog::KLX_IDD_DIALOG_USER_ICMMODE, kProfileModeCombo);
}

const ItemRow* FindProfileNameRow(const PrinterContext& context) {
    return FindControlItemRow(context, FindProfileNameControl(context), Symbol::KLX_IDC_CMM_EDIT_NAME);
}

const ItemRow* FindProfilePathRow(const PrinterContext& context) {
    return FindControlItemRow(context, FindProfilePathControl(context), Symbol::KLX_IDC_CMM_EDIT_FILE);
}

const ItemRow* FindProfileModeRow(const PrinterContext& context) {
    return FindControlItemRow(context, FindProfileModeControl(context),
                              Symbol::KLX_IDC_USER_QUALITY_CHOICE_ICMMODE);
}

// Only a file on disk is read: a pipe or a device named in the edit could keep the dialog waiting
// for bytes that never come, or hand it a header it did not store.
bool CheckColorProfileHeader(PrinterContext&, std::wstring_view path) {
    if (!GetLibraryTraits().checksColorProfileFiles)
        return true;
    const std::wstring name(path);
    const UniqueFileHandle file(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file || GetFileType(file.get()) != FILE_TYPE_DISK)
        return false;
    std::array<char, kCheckedHeaderBytes> header{};
    DWORD read = 0;
    if (!ReadFile(file.get(), header.data(), static_cast<DWORD>(header.size()), &read, nullptr) ||
        read != header.size())
        return false;
    for (const HeaderField& field : kAcceptedHeader) {
        if (std::memcmp(header.data() + field.offset, field.bytes.data(), field.bytes.size()) != 0)
            return false;
    }
    return true;
}

void LoadProfileEntry(PrinterContext& context, int index) {
    LoadEntryIntoRows(context, index, FindProfileNameRow(context), FindProfilePathRow(context));
}

void LoadProfileEntryToItems(PrinterContext& context, int index) {
    LoadEntryIntoRows(context, index, FindItemRowBySymbol(context, Symbol::KLX_IDC_CMM_EDIT_NAME),
                      FindItemRowBySymbol(context, Symbol::KLX_IDC_CMM_EDIT_FILE));
}

void SaveProfileEntry(PrinterContext& context, int index) {
    if (index < 0 || index >= GetCmmCount(context))
        return;
    const ProfileList list = OpenProfileList(context);
    const std::wstring section = FormatProfileSection(context, index);
    if (const ItemRow* nameRow = FindProfileNameRow(context))
        WriteIniString(section, kNameKey, ReadRowText(context, nameRow).c_str(), list.iniPath);
    if (const ItemRow* pathRow = FindProfilePathRow(context))
        WriteIniString(section, kPathKey, ReadRowText(context, pathRow).c_str(), list.iniPath);
}

// The later entries move up in the ini itself, so that the list stays whole whether or not a
// dialog has its edits, and the edits keep what the user sees. The last section stays behind.
// Only the entries that an 8-bit colour-matching value can name are moved: a count that another
// user wrote into the shared ini far beyond them would make a delete write sections for ever.
void DeleteProfileEntry(PrinterContext& context, int index) {
    const int count = GetCmmCount(context);
    if (index < 0 || index >= count)
        return;
    const ProfileList list = OpenProfileList(context);
    const int moved = std::min(count, kNameableProfiles);
    for (int next = index + 1; next < moved; ++next)
        MoveProfileEntry(context, list, next, next - 1);
    SetCmmCount(context, count - 1);
}

int GetProfileIndexOfValue(PrinterContext& context, std::uint32_t value) {
    if (value < kFirstStoredProfileValue)
        return -1;
    const std::uint32_t index = value - kFirstStoredProfileValue;
    const int count = GetCmmCount(context);
    return count > 0 && index < static_cast<std::uint32_t>(count) ? static_cast<int>(index) : -1;
}

int GetProfileIndexOfItem(PrinterContext& context, ItemId item) {
    return GetProfileIndexOfValue(context, GetItemValue(context, item));
}

int GetSelectedProfileIndex(PrinterContext& context) {
    const ItemRow* row = FindProfileModeRow(context);
    return row != nullptr ? GetProfileIndexOfItem(context, row->id) : -1;
}

void SelectProfileInModeItem(PrinterContext& context, int index) {
    const ItemRow* row = FindProfileModeRow(context);
    if (row == nullptr)
        return;
    if (index >= 0 && index < GetCmmCount(context)) {
        SetItemValueId(context, row->id, kFirstStoredProfileValue + static_cast<std::uint32_t>(index));
        return;
    }
    if (std::optional<std::uint32_t> first = FirstListedValue(context, row->id))
        SetItemValueId(context, row->id, *first);
}

void RememberColorMatchingSelection(PrinterContext& context) {
    std::size_t slot = kModeSlot;
    if (GetItemValue(context, Item::kdmAdjustMode) != kAdjustAll) {
        const std::uint32_t object = GetItemValue(context, Item::kdmAdjustObject);
        if (object >= kColorMatchingItems.size() - 1)
            return;
        slot = object + 1;
    }
    ColorMatchingSnapshot& snapshot = context.work.colorMatching;
    snapshot.values[slot] =
        static_cast<std::uint8_t>(GetItemValue(context, kColorMatchingItems[slot]) & kValueMask);
    snapshot.mask = static_cast<std::uint8_t>(snapshot.mask | (1u << slot));
}

// The quality set is applied to a snapshot that is then restored, so the settings, their change
// marks and the settings-changed flag stay as they were apart from the references dropped.
void RevalidateColorMatchingItems(PrinterContext& context) {
    const std::optional<std::int32_t> qualitySet = GetSelectedQualitySetIndex(context);
    if (!qualitySet || *qualitySet < 0 || !context.settings)
        return;
    const auto current = ReadColorMatchingItems(context);
    const bool changed = context.work.settingsChanged;
    PushSettingsSnapshot(context);
    const ItemTableCopy table = CopyItemTable(context);
    ApplyQualityCopyByIndex(context, *qualitySet);
    const auto backed = ReadColorMatchingItems(context);
    PopSettingsSnapshot(context, true);
    RestoreItemTable(context, &table);
    context.work.settingsChanged = changed;

    const int count = GetCmmCount(context);
    for (std::size_t slot = 0; slot < current.size(); ++slot) {
        if (current[slot] >= kFirstStoredProfileValue &&
            static_cast<int>(current[slot] - kFirstStoredProfileValue) >= count)
            SetItemValue(context, kColorMatchingItems[slot], backed[slot]);
    }
}

void RestoreColorMatchingSnapshot(PrinterContext& context, const PageRecord* page) {
    if (!IsUserQualitySheet(page))
        return;
    const ColorMatchingSnapshot snapshot = context.work.colorMatching;
    for (std::size_t slot = 0; slot < kColorMatchingItems.size(); ++slot) {
        if ((snapshot.mask & (1u << slot)) != 0)
            SetItemValue(context, kColorMatchingItems[slot], snapshot.values[slot]);
    }
    BroadcastPageEvent(context, MergeEvent::ColorMatchingChanged);
    const std::optional<std::int32_t> qualitySet = GetSelectedQualitySetIndex(context);
    if (qualitySet && *qualitySet >= 0)
        SaveQualitySetByIndex(context, *qualitySet);
    SubDialogNotice notice{.page = page, .qualitySet = qualitySet && *qualitySet >= 0 ? *qualitySet : -1};
    BroadcastPageEvent(context, ExtensionEvent::SubDialogAccepted, &notice);
}

void DiscardColorMatchingSnapshot(PrinterContext& context, const PageRecord* page) {
    if (IsUserQualitySheet(page))
        context.work.colorMatching.mask = 0;
}

std::uint32_t EvaluateColorProfileItem(PrinterContext& context, ItemId item) {
    switch (item) {
        case Item::wdmJudgeHookUcf20:
            return GetSelectedProfileIndex(context) < GetCmmDefault(context) ? 1 : 0;
        case Item::wdmJudgeHookUcf21:
            return GetCmmCount(context) >= GetCmmMax(context) ? 1 : 0;
        case Item::wdmJudgeHookUcf22: {
            const ItemRow* pathRow = FindProfilePathRow(context);
            if (pathRow == nullptr)
                return 0;
            return CheckColorProfileHeader(context, ReadRowText(context, pathRow)) ? 1 : 0;
        }
    }
    return 0;
}

}  // namespace kelm
