#include "settings/stored_lists/presets.h"

#include <algorithm>
#include <string>

#include "kelm/model_ids.h"
#include "model/devmode/environment_bytes.h"
#include "model/extensions/settings_snapshots.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "model/items/text_fields.h"
#include "model/ui_services/preset_values.h"
#include "platform/environment.h"
#include "platform/ini.h"
#include "platform/path_names.h"
#include "settings/environment/settings_paths.h"
#include "settings/environment/work_folders.h"
#include "settings/paper/option_actions.h"
#include "settings/resources/display_language.h"
#include "settings/resources/messages.h"
#include "settings/resources/resource_libraries.h"
#include "settings/settings_files/settings_files.h"
#include "settings/stored_lists/stamps.h"

namespace kelm {
namespace {

constexpr const wchar_t* kCountKey = L"Count";
constexpr const wchar_t* kReadonlyKey = L"Readonly";
constexpr const wchar_t* kKstMachineKey = L"KstMachine";
constexpr std::uint32_t kPresetRefusedMessage = 10023;
constexpr std::size_t kReadonlyChars = 16;
constexpr std::wstring_view kMachineCopyExtension = L"ksd";
constexpr int kUserFileNumbers = 10000;
constexpr std::size_t kUserFileDigits = 4;
// The stored values of kdmWmKind that name a stamp kept in the settings ini: text, image and
// form overlay.
constexpr std::uint32_t kFirstStoredStampKind = 1;
constexpr std::uint32_t kLastStoredStampKind = 3;
constexpr wchar_t kDefaultUiFont[] = L"Arial";
constexpr wchar_t kJapaneseUiFont[] = L"\uff2d\uff33 \uff30\u30b4\u30b7\u30c3\u30af";

bool IsPresetSlot(int index) { return index >= 0 && index < kPresetSlots; }

std::wstring ReadListString(PrinterContext& context, std::wstring_view key, std::size_t capacity) {
    const std::wstring keyText(key);
    return ReadIniString(GetPrinterSectionName(context), keyText.c_str(), L"", capacity,
                         GetSettingsIniPath(context));
}

std::wstring ReadPresetPath(PrinterContext& context, std::wstring_view key) {
    return ReadListString(context, key, kPathChars);
}

void ForgetPresetSlot(PrinterContext& context, int index) {
    if (IsPresetSlot(index))
        context.work.presetCache[static_cast<std::size_t>(index)] = {};
}

// The preset's name and comment from the list into their 8-bit fields.
void TakePresetTexts(PrinterContext& context, std::wstring_view key) {
    const std::wstring name = ReadListString(context, std::wstring(key) + L"Name", kActionTextChars);
    const std::wstring comment = ReadListString(context, std::wstring(key) + L"Comment", kActionTextChars);
    WriteAnsiField(GetPresetNameValue(context), name);
    WriteAnsiField(GetPresetCommentValue(context), comment);
}

// A stored stamp the preset selects is loaded from its section; a selection of a stamp that no
// longer exists is dropped.
void TakePresetStamp(PrinterContext& context) {
    const std::uint32_t stamp = GetItemValueId(context, Item::kdmWmID);
    const bool selected = GetItemValue(context, Item::kdmFuncSelectWaterMark) != 0;
    const int stampCount = GetStampCount(context);
    if (selected && stampCount > 0 && stamp < static_cast<std::uint32_t>(stampCount)) {
        // The kinds are compared as stored: the item's value ids are those of its texts.
        const std::uint32_t kind = GetItemValue(context, Item::kdmWmKind);
        if (kind >= kFirstStoredStampKind && kind <= kLastStoredStampKind) {
            LoadStamp(context, static_cast<int>(stamp));
            SetItemValueId(context, Item::kdmWmID, stamp);
        }
        return;
    }
    SetItemValue(context, Item::kdmFuncSelectWaterMark, 0);
    SetItemValue(context, Item::kdmWmID, 0);
}

// What every apply does once the preset-class items are in.
void FinishPresetApply(PrinterContext& context, std::wstring_view key) {
    TakePresetTexts(context, key);
    TakePresetStamp(context);
    UsePresetValueCache(context, key, PresetCacheOperation::Store);
}

// A file name without an extension gains one; the name itself is kept whole.
std::wstring MachineCopyName(std::wstring_view path) {
    std::wstring_view fileName = GetFileNamePart(path);
    if (fileName.find(L'.') == std::wstring_view::npos)
        return std::wstring(fileName) + L"." + std::wstring(kMachineCopyExtension);
    return ReplaceFileExtension(fileName, kMachineCopyExtension);
}

std::wstring UserSettingsFolder(PrinterContext& context) {
    const bool userFolder =
        IsTerminalServerCached(context.printer) && (context.work.mode & OpenMode::ConversionOrEvent) == 0;
    return userFolder ? GetUserWorkFolder(context) : GetMachineWorkFolder(context);
}

}  // namespace

int GetPresetCount(PrinterContext& context) {
    const auto count = static_cast<int>(
        ReadIniInt(GetPrinterSectionName(context), kCountKey, 0, GetSettingsIniPath(context)));
    return BoundStoredListCount(count, kPresetSlots);
}

int FindPresetByName(PrinterContext& context, std::wstring_view name, int preferred) {
    const int count = GetPresetCount(context);
    auto carries = [&](int index) {
        return ReadListString(context, FormatPresetKey(index, PresetKeyPart::Name), kPathChars) == name;
    };
    if (preferred >= 0 && preferred < count && carries(preferred))
        return preferred;
    for (int index = 0; index < count; ++index) {
        if (carries(index))
            return index;
    }
    return -1;
}

void ApplyPreset(PrinterContext& context, std::wstring_view key) {
    if (UsePresetValueCache(context, key, PresetCacheOperation::Restore))
        return;
    std::wstring path = ReadPresetPath(context, key);
    context.work.settingsFileResult = 0;
    if (path.empty())
        path = ReadPresetPath(context, FormatPresetKey(0));
    LoadSettingsFile(context, path, {.flags = SettingsFileFlag::PresetClass | SettingsFileFlag::Quiet});
    const bool refused = context.work.settingsFileResult != 0;
    if (refused) {
        WriteStoredListKey(context, key, L"");
        context.work.settingsFileResult = 0;
        LoadSettingsFile(context, ReadPresetPath(context, FormatPresetKey(0)),
                         {.flags = SettingsFileFlag::PresetClass});
    }
    FinishPresetApply(context, key);
    if (refused)
        ShowWarning(context, nullptr, kPresetRefusedMessage);
    BroadcastSettingsReplaced(context);
}

bool PreviewPreset(PrinterContext& context, std::wstring_view key) {
    if (UsePresetValueCache(context, key, PresetCacheOperation::Restore))
        return true;
    std::wstring path = ReadPresetPath(context, key);
    if (path.empty())
        path = ReadPresetPath(context, FormatPresetKey(0));
    const std::uint32_t result = GetSettingsFileResult(context);
    SetSettingsFileResult(context, 0);
    LoadSettingsFile(context, path, {.flags = SettingsFileFlag::PresetClass | SettingsFileFlag::Quiet});
    const bool read = GetSettingsFileResult(context) == 0;
    SetSettingsFileResult(context, result);
    if (read)
        FinishPresetApply(context, key);
    return read;
}

void ApplyPresetByIndex(PrinterContext& context, int index) {
    if (IsPresetSlot(index)) {
        ApplyPreset(context, FormatPresetKey(index));
        return;
    }
    WriteAnsiField(GetPresetNameValue(context), L"");
    WriteAnsiField(GetPresetCommentValue(context), L"");
}

void ApplyPresetMachineCopy(PrinterContext& context, int index) {
    if (!IsPresetSlot(index))
        return;
    const std::wstring key = FormatPresetKey(index);
    if (UsePresetValueCache(context, key, PresetCacheOperation::Restore))
        return;
    const std::wstring path = ReadPresetPath(context, key);
    if (path.empty() || GetMachineWorkFolder(context).empty())
        return;
    const std::wstring copy = MakeMachineWorkFilePath(MachineCopyName(path), context);
    if (copy.empty())
        return;
    const std::wstring language(GetLanguageSectionName(context));
    LoadSettingsFile(context, copy,
                     {.flags = SettingsFileFlag::PresetClass | SettingsFileFlag::Quiet, .section = language});
    FinishPresetApply(context, key);
    BroadcastSettingsReplaced(context);
}

void SavePreset(PrinterContext& context, std::wstring_view key) {
    const std::wstring path = ReadPresetPath(context, key);
    if (MayWriteStoredListFile(context, path))
        SaveSettingsFile(context, path, {.flags = SettingsFileFlag::PresetClass});
    wchar_t text[kActionTextChars] = {};
    ReadAnsiField(text, GetPresetNameValue(context));
    WriteStoredListKey(context, std::wstring(key) + L"Name", text);
    ReadAnsiField(text, GetPresetCommentValue(context));
    WriteStoredListKey(context, std::wstring(key) + L"Comment", text);
    FreePresetValueCache(context);
}

bool SavePresetByIndex(PrinterContext& context, int index) {
    if (!IsWindows2000OrLater() && GetTerminalServerFlag(context) != 0 && GetAdminFlag(context) == 0)
        return false;
    SavePreset(context, FormatPresetKey(index));
    return true;
}

bool IsPresetWritable(PrinterContext& context, int index) {
    if (!IsPresetSlot(index))
        return false;
    return IsSettingsFileWritable(context, ReadPresetPath(context, FormatPresetKey(index)));
}

bool IsSettingsFileWritable(PrinterContext& context, std::wstring_view path) {
    return ReadIniInt(GetPrinterSectionName(context), kReadonlyKey, 0, path) != 1;
}

// The machine copy comes first for the items that the user's file lacks; its cached values are
// then forgotten so that the user's own file is read and saved back, not the copy's values. An
// entry past the sixteen that can be applied is left alone: saving it would write the settings of
// the preset before it into its file.
void RefreshPresets(PrinterContext& context) {
    const int count = std::min(GetPresetCount(context), kPresetSlots);
    PushSettingsSnapshot(context);
    for (int index = 0; index < count; ++index) {
        const std::wstring path = ReadPresetPath(context, FormatPresetKey(index));
        std::wstring readonly;
        if (!path.empty())
            readonly = ReadIniString(GetPrinterSectionName(context), kReadonlyKey, L"", kReadonlyChars, path);
        ForgetPresetSlot(context, index);
        ApplyPresetMachineCopy(context, index);
        ForgetPresetSlot(context, index);
        ApplyPresetByIndex(context, index);
        SavePresetByIndex(context, index);
        if (!readonly.empty() && MayWriteStoredListFile(context, path))
            WriteIniString(GetPrinterSectionName(context), kReadonlyKey, readonly.c_str(), path);
    }
    PopSettingsSnapshot(context, true);
}

std::wstring MakeNewUserSettingsFileName(PrinterContext& context) {
    const std::wstring folder = UserSettingsFolder(context);
    std::wstring name;
    for (int number = 0; number < kUserFileNumbers; ++number) {
        std::wstring digits = std::to_wstring(number);
        digits.insert(0, kUserFileDigits - digits.size(), L'0');
        name.assign(folder).append(L"\\user").append(digits).append(L".kst");
        if (ReadIniInt(GetPrinterSectionName(context), kKstMachineKey, 0, name) == 0)
            break;
    }
    return name;
}

std::wstring GetDefaultUIFontName(PrinterContext& context) {
    return IsJapaneseResourceLibrary(context) ? kJapaneseUiFont : kDefaultUiFont;
}

}  // namespace kelm
