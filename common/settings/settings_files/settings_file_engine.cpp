// The section transfer: one section of a settings file moved to or from the items of a context.
//
// A load reads the file once and searches each key from where the last one was found; a save
// assembles the new section in memory (at most kSectionTextBytes) and rewrites the file once.
// Items are walked in table order, so a section is read back in the order it was written.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kelm/model_ids.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/lists/item_lists.h"
#include "platform/ini.h"
#include "platform/path_names.h"
#include "platform/text.h"
#include "settings/devmode/settings_versions.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/persistence/settings_ini_items.h"
#include "settings/resources/display_language.h"
#include "settings/resources/messages.h"
#include "settings/settings_files/settings_file_engine.h"
#include "settings/settings_files/settings_file_io.h"
#include "settings/settings_files/settings_files.h"
#include "settings/validation/item_fallbacks.h"
#include "settings/validation/value_validation.h"

namespace kelm {
namespace {

using namespace SettingsFileFlag;

constexpr std::wstring_view kDeviceTextSection = L"KELMRsdSection";
constexpr std::string_view kVersionKey = "KstVersion";
constexpr std::string_view kMachineKey = "KstMachine";
constexpr std::string_view kLanguageKey = "KstLanguage";
constexpr std::string_view kOsKindKey = "KstOSKind";
constexpr std::int32_t kHeaderKeyAbsent = 0xFFFF;
// Versions from this one on carry minor versions that the conversion steps bring forward.
constexpr std::uint32_t kFirstConvertibleVersion = 300;
constexpr std::uint32_t kUnreadableFileMessage = 10023;
constexpr std::uint32_t kNoPreset = 255;  // kdmPresetNo

// Rows 0-952 (items 1-953) unless the whole table is walked; the rows of items 599-751 (private
// header fields, environment bytes, derived items) never.
constexpr std::size_t kPlainWalkRows = 953;
constexpr std::size_t kFirstUnwalkedRow = 598;
constexpr std::size_t kLastUnwalkedRow = 750;
// The public DEVMODE fields: an item without a key name goes under its decimal id.
constexpr std::size_t kNumberedKeyRows = 34;
constexpr std::size_t kCustomSizeItems = 5;

// Keys that a file in a folder all users read never carries a value of.
constexpr ItemId kSecretItems[] = {
    Item::kdmUserCode,
    Item::kdmJOBPassword,
    Item::kdmStoredPassword,
    Item::wdmAuthenticationPassword,
    Item::wdmAuthenticationNetworkKey,
    Item::wdmChkAuthenticationPassword,
    Item::wdmChkAuthenticationNetworkKey,
};

bool IsSecretItem(ItemId id) {
    for (ItemId secret : kSecretItems) {
        if (id == secret)
            return true;
    }
    return false;
}

bool HasClass(const ItemRow& row, std::uint16_t itemClass) { return (row.classFlags & itemClass) != 0; }

struct Transfer {
    PrinterContext& context;
    std::wstring_view path;
    std::uint32_t flags;
    bool load;
    std::wstring printerSection{};          // what stands for the printer's name
    std::string ansiSection{};              // the section of the file, sanitised
    const std::string* fileText = nullptr;  // a load's file as the caller read it

    bool Has(std::uint32_t bits) const { return (flags & bits) != 0; }
    // A whole-settings load, also one that looked for the driver-name section.
    bool WholeSettingsLoad() const {
        return load && IsWholeSettingsTransfer(flags & ~DriverSectionOrPresetOnly);
    }
    // Preset files and the device text lie in folders that every user reads.
    bool SharedFolderFile() const { return Has(PresetClass | DeviceText); }
};

std::wstring ChooseSection(Transfer& transfer) {
    if (transfer.load && transfer.Has(LanguageSection | PackageSection))
        return std::wstring(GetLanguageSectionName(transfer.context));
    if (!transfer.load && transfer.Has(LanguageSection))
        return transfer.printerSection;
    if (transfer.Has(DeviceText))
        return std::wstring(kDeviceTextSection);
    return transfer.printerSection;
}

SettingsHeader HeaderOf(std::uint32_t flags) {
    return (flags & (StampClass | CustomSize)) != 0 ? SettingsHeader::VersionOnly : SettingsHeader::Full;
}

bool HasNoHeader(std::uint32_t flags) {
    return (flags & (StampClass | CustomSize)) == 0 && (flags & (SourceCustomSize | PackageSection)) != 0;
}

// An older minor version of the same major is brought forward before any value is read.
void ConvertFromVersion(PrinterContext& context, std::uint32_t version) {
    const std::uint32_t current = context.model.settingsFileVersion;
    if (version >= kFirstConvertibleVersion && current >= kFirstConvertibleVersion &&
        CompareSettingsVersions(version, current) == VersionClass::ConvertInPlace)
        RunConvertDevmodeSteps(context, version, current);
}

bool AcceptsHeader(const Transfer& transfer, SectionImage& image) {
    PrinterContext& context = transfer.context;
    const std::int32_t version = image.ReadInt(kVersionKey, kHeaderKeyAbsent);
    if (HeaderOf(transfer.flags) == SettingsHeader::VersionOnly) {
        if (version != kHeaderKeyAbsent)
            ConvertFromVersion(context, static_cast<std::uint32_t>(version));
        return true;
    }
    const std::int32_t machine = image.ReadInt(kMachineKey, kHeaderKeyAbsent);
    const std::int32_t language = image.ReadInt(kLanguageKey, kHeaderKeyAbsent);
    const bool accepted =
        version != kHeaderKeyAbsent && machine != kHeaderKeyAbsent && language != kHeaderKeyAbsent &&
        machine == context.model.modelCode &&
        static_cast<std::uint32_t>(language) == GetItemValue(context, Item::kdmLanguageID) &&
        IsSameMajorVersion(static_cast<std::uint16_t>(version),
                           static_cast<std::uint16_t>(context.model.settingsFileVersion));
    if (!accepted) {
        if (!transfer.Has(Quiet | QualityClass))
            ShowWarningWithText(context, nullptr, kUnreadableFileMessage, transfer.path);
        return false;
    }
    ConvertFromVersion(context, static_cast<std::uint32_t>(version));
    return true;
}

// The header of a load: false refuses the file. A load of the language section checks none.
bool CheckSettingsHeader(const Transfer& transfer, SectionImage& image) {
    if (HasNoHeader(transfer.flags) || transfer.Has(LanguageSection))
        return true;
    return AcceptsHeader(transfer, image);
}

bool WriteSettingsHeader(const Transfer& transfer, SectionText& text) {
    if (HasNoHeader(transfer.flags))
        return true;
    for (const IniKeyValue& key : SettingsHeaderKeys(transfer.context, HeaderOf(transfer.flags))) {
        if (!text.AppendKeyLine(key.key, key.value))
            return false;
    }
    return true;
}

// The rows of the walk with their walk positions; a custom-size transfer walks its five items.
std::vector<std::pair<std::size_t, const ItemRow*>> WalkRows(const Transfer& transfer) {
    std::vector<std::pair<std::size_t, const ItemRow*>> rows;
    if (transfer.Has(CustomSize | SourceCustomSize)) {
        const ItemId first =
            transfer.Has(SourceCustomSize) ? Item::wdmSrcFreeSizeName : Item::wdmFreeSizeName;
        for (std::size_t position = 0; position < kCustomSizeItems; ++position) {
            if (const ItemRow* row = FindItemRow(transfer.context, static_cast<ItemId>(first + position)))
                rows.emplace_back(position, row);
        }
        return rows;
    }
    const std::span<const ItemRow> table = transfer.context.tables->items;
    const std::size_t count =
        transfer.Has(PrinterConfig) ? table.size() : std::min(table.size(), kPlainWalkRows);
    for (std::size_t position = 0; position < count; ++position) {
        if (position < kFirstUnwalkedRow || position > kLastUnwalkedRow)
            rows.emplace_back(position, &table[position]);
    }
    return rows;
}

// The class filters, in the order the flags are tested.
bool PassesClassFilters(const Transfer& transfer, const ItemRow& row) {
    const bool presetOnly =
        transfer.load || transfer.Has(DriverSectionOrPresetOnly) || transfer.Has(LanguageSection);
    if (transfer.Has(PresetClass) && presetOnly && !HasClass(row, ItemClass::Preset))
        return false;
    if (transfer.Has(QualityClass) && !HasClass(row, ItemClass::Quality))
        return false;
    if (transfer.Has(StampClass)) {
        if (!HasClass(row, ItemClass::Stamp))
            return false;
    } else if (!transfer.load && row.id >= Item::wdmWmLinePitch && row.id <= Item::wdmWmSecretPattern) {
        return false;
    }
    return !transfer.Has(PackageSection) || IsPackageSectionItem(row);
}

bool Selects(const Transfer& transfer, const ItemRow& row) {
    if (!PassesClassFilters(transfer, row))
        return false;
    SettingsFileItemQuery query{&row};
    BroadcastPageEvent(transfer.context, SettingsFileEvent::FilteringItem, &query);
    if (query.skip == 1)
        return false;
    if (transfer.Has(WorkStoreOnly) && row.area != Area::WorkStore)
        return false;
    if (transfer.Has(PrinterConfig) && !IsPrinterConfigFileItem(row))
        return false;
    if (transfer.WholeSettingsLoad() && !IsWholeFileLoadItem(row))
        return false;
    if (transfer.Has(DeviceText) && !HasClass(row, ItemClass::Preset))
        return false;
    return !(transfer.load && transfer.SharedFolderFile() && IsSecretItem(row.id));
}

// The row's key name; `numbered` holds the key of a row that goes under its id.
std::wstring_view KeyOf(const ItemRow& row, std::size_t position, std::wstring& numbered) {
    if (row.keyName != nullptr)
        return row.keyName;
    if (position >= kNumberedKeyRows)
        return {};
    numbered = std::to_wstring(row.id);
    return numbered;
}

// Whether every selected item had a value; nothing when the header refused the file.
std::optional<bool> LoadSection(Transfer& transfer) {
    PrinterContext& context = transfer.context;
    FileImage file;
    if (transfer.fileText == nullptr)
        file = ReadFileImage(transfer.path);
    SectionImage image(transfer.fileText != nullptr ? *transfer.fileText : file.text, transfer.ansiSection);
    if (!CheckSettingsHeader(transfer, image))
        return std::nullopt;
    bool complete = true;
    std::vector<const ItemRow*> loaded;
    std::wstring numbered;
    for (const auto& [position, row] : WalkRows(transfer)) {
        if (!Selects(transfer, *row))
            continue;
        const std::wstring_view key = KeyOf(*row, position, numbered);
        if (key.empty())
            continue;
        if (ReadItemFromIni(context, row, key, image))
            loaded.push_back(row);
        else
            complete = false;
    }
    ValidateLoadedItems(context, loaded);
    if (transfer.WholeSettingsLoad())
        SetItemValue(context, Item::kdmPresetNo, kNoPreset);
    return complete;
}

// Assembles the section; nothing when it would not fit.
std::optional<SectionText> AssembleSection(Transfer& transfer, bool& complete) {
    PrinterContext& context = transfer.context;
    SectionText text;
    if (!text.AppendHeader(transfer.ansiSection) || !WriteSettingsHeader(transfer, text))
        return std::nullopt;
    std::wstring numbered;
    for (const auto& [position, row] : WalkRows(transfer)) {
        if (!Selects(transfer, *row))
            continue;
        const std::wstring_view key = KeyOf(*row, position, numbered);
        if (key.empty())
            continue;
        if (transfer.SharedFolderFile() && IsSecretItem(row->id)) {
            if (!text.AppendKeyLine(WideToAnsi(key), {}))
                return std::nullopt;
        } else if (GetRowValueAddress(context, row).empty()) {
            complete = false;
        } else if (!WriteItemToIni(context, row, key, text)) {
            return std::nullopt;
        }
    }
    return text;
}

// Whether the section was written whole; nothing when it would not fit.
std::optional<bool> SaveSection(Transfer& transfer) {
    bool complete = true;
    const std::optional<SectionText> text = AssembleSection(transfer, complete);
    if (!text)
        return std::nullopt;
    if (transfer.flags == Save) {
        // The device text goes along; its outcome is not the outcome of the user's file.
        SavePrinterConfigText(transfer.context, transfer.path, PackageSection);
        SetSettingsFileResult(transfer.context, SettingsFileResult::Done);
    }
    return RewriteSettingsFile(transfer.context, transfer.path, transfer.ansiSection, text->Text()) &&
           complete;
}

bool StoreRewriteResult(PrinterContext& context, RewriteResult result) {
    if (!result.done)
        SetSettingsFileResult(context, result.error);
    return result.done;
}

void NotifyTransferred(const Transfer& transfer) {
    SettingsFileNotice notice{transfer.flags, transfer.path, transfer.printerSection};
    BroadcastPageEvent(transfer.context, SettingsFileEvent::Transferred, &notice);
}

}  // namespace

std::vector<IniKeyValue> SettingsHeaderKeys(const PrinterContext& context, SettingsHeader kind) {
    std::vector<IniKeyValue> keys{
        {std::string(kVersionKey), std::to_string(context.model.settingsFileVersion)}};
    if (kind == SettingsHeader::Full) {
        keys.push_back({std::string(kMachineKey), std::to_string(context.model.modelCode)});
        keys.push_back(
            {std::string(kLanguageKey), std::to_string(GetItemValue(context, Item::kdmLanguageID))});
        keys.push_back({std::string(kOsKindKey), std::to_string(GetItemValue(context, Item::KLX_kdmOSKind))});
    }
    return keys;
}

void ValidateLoadedItems(PrinterContext& context, std::span<const ItemRow* const> rows) {
    for (const ItemRow* row : rows) {
        if (!IsNumberType(row->type) && !IsBitType(row->type))
            continue;
        const std::uint32_t value = GetRowValue(context, row);
        if (ValidateItemValue(context, row->id, value) != ValidationResult::NotDescribed)
            continue;
        if (const ItemFallbackRow* fallback = FindItemFallback(row->id);
            fallback != nullptr && fallback->family != FallbackFamily::None)
            RunItemFallback(context, row, *fallback, value, FallbackMode::TakeIn);
    }
}

bool RewriteSettingsFile(PrinterContext& context, std::wstring_view path, std::string_view name,
                         std::string_view section) {
    GiveBackIniCacheBeforeRewrite(path);
    return StoreRewriteResult(context, RewriteIniWithSection(path, name, section));
}

bool RewriteSettingsKeys(PrinterContext& context, std::wstring_view path, std::string_view name,
                         std::span<const IniKeyValue> keys) {
    GiveBackIniCacheBeforeRewrite(path);
    return StoreRewriteResult(context, RewriteIniWithKeys(path, name, keys));
}

bool TransferSettingsSection(PrinterContext& context, std::wstring_view path, SettingsFileRequest request) {
    SetSettingsFileResult(context, SettingsFileResult::Done);
    if (path.empty() || !IsAbsolutePath(path) || context.tables == nullptr)
        return false;
    Transfer transfer{context, path, request.flags, (request.flags & Load) != 0};
    transfer.printerSection =
        request.section.empty() ? GetPrinterName(context) : std::wstring(request.section);
    transfer.ansiSection = WideToAnsi(SanitizeSectionName(ChooseSection(transfer)));
    transfer.fileText = request.fileText;
    if (transfer.load) {
        const std::optional<bool> complete = LoadSection(transfer);
        if (!complete) {
            SetSettingsFileResult(context, SettingsFileResult::HeaderRefused);
            return true;
        }
        NotifyTransferred(transfer);
        return *complete;
    }
    const std::optional<bool> written = SaveSection(transfer);
    if (!written)
        return false;
    NotifyTransferred(transfer);
    return *written;
}

bool SaveSettingsToDeviceText(PrinterContext& context, std::uint32_t flags) {
    const bool wholeSettings = (flags & ~(Quiet | Save)) == 0;
    const std::wstring section = wholeSettings ? GetDriverName(context) : std::wstring();
    const std::wstring path = MakeMachineWorkFilePath(kDeviceTextFileName, context);
    return TransferSettingsSection(context, path, {flags | DeviceText | Save, section});
}

bool IsPackageSectionItem(const ItemRow& row) {
    return row.id != 0 && !IsItemInGroup(ItemGroupIndex::DevmodeHeaderForPackages, row.id);
}

bool IsWholeFileLoadItem(const ItemRow& row) {
    constexpr auto outside = [](ItemId id, ItemId first, ItemId last) { return id < first || id > last; };
    return row.id != 0 && !IsItemInGroup(ItemGroupIndex::DevmodeHeaderForWholeFiles, row.id) &&
           outside(row.id, Item::kdmIniFileName, Item::Derived751) &&
           outside(row.id, Item::wdmDriverVersion, Item::wdmCustomFunc31) &&
           outside(row.id, Item::kdmServerLogCode, Item::kdmPrnFunc31);
}

bool IsSameMajorVersion(std::uint16_t a, std::uint16_t b) { return a / 100 == b / 100; }

}  // namespace kelm
