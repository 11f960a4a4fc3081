#include "settings/designated_pages/designated_pages.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "settings/bidi/bidi_client.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/extensions/extension_events.h"
#include "settings/paper/option_actions.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/resources/display_language.h"
#include "settings/settings_files/settings_file_io.h"
#include "settings/settings_files/settings_file_text.h"

namespace kelm {
namespace {

// Bits of the bidirectional tray mapping that mark a default tray of designated pages, by class.
struct TrayClass {
    std::uint32_t flag;
    ItemId defaultTray;
    std::uint8_t functionBit;  // the class's bit in the bidirectional functions byte
};
constexpr std::array<TrayClass, 3> kTrayClasses = {{
    {0x20, Item::kdmChapterDefTray1, 0x04},
    {0x40, Item::kdmChapterDefTray2, 0x08},
    {0x80, Item::kdmChapterDefTray3, 0x10},
}};
constexpr std::uint32_t kAnyTrayClass = 0;
// The device tray code of a printer's first tray.
constexpr std::uint32_t kFirstDeviceTray = 3;

// The items that keep the trays in use by the list, in the order they are searched.
constexpr std::array<ItemId, 7> kTraysInUse = {
    Item::wdmChapterUseTray1, Item::wdmChapterUseTray2, Item::wdmChapterUseTray3, Item::wdmChapterUseTray4,
    Item::wdmChapterUseTray5, Item::wdmChapterUseTray6, Item::wdmChapterUseTray7};

// The media types of the special pages, which a change of one of them gives all of them.
constexpr std::array<ItemId, 5> kSpecialPageMediaTypes = {
    Item::kdmCoverMediaType, Item::kdmBackCoverMediaType, Item::kdmMPInputMediaType,
    Item::kdmChapterMediaType, Item::kdmReverseCoverMediaType};

constexpr wchar_t kChapterMaxKey[] = L"ChapterMax";
constexpr wchar_t kChapterTrayMaxKey[] = L"ChapterTrayMax";

// The designated-page device settings are those of the work store, loaded as extension items.
constexpr int kWorkStoreArea = static_cast<int>(Area::WorkStore);

// A store as the text files see it: the file and its section name, also in 8-bit text.
struct ResolvedStore {
    std::wstring iniPath;
    std::wstring section;
    std::string ansiSection;
};

ResolvedStore Resolve(PrinterContext& context, ChapterStore store) {
    std::wstring iniPath(store.iniPath);
    if (iniPath.empty())
        iniPath = GetSettingsIniPath(context);
    std::wstring section(store.section.empty() ? GetPrinterName(context) : store.section);
    std::string ansiSection = WideToAnsi(SanitizeSectionName(section));
    return {std::move(iniPath), std::move(section), std::move(ansiSection)};
}

std::string ChapterKeyText(std::size_t index, ChapterKey key) {
    return WideToAnsi(FormatChapterKey(index, key));
}

// The keys of a store's section, read from one image of its file. A file that another program
// holds open for writing cannot be read whole; its keys are then read through the system's
// profile calls, which share it, rather than taken as missing.
class ChapterReader {
public:
    explicit ChapterReader(const ResolvedStore& store) : store_(store), file_(ReadFileImage(store.iniPath)) {
        if (file_.state == FileImage::State::Read)
            section_ = SectionImage(file_.text, store.ansiSection);
    }

    std::uint32_t Read(std::size_t index, ChapterKey key) {
        if (file_.state == FileImage::State::Failed)
            return ReadIniInt(store_.section, FormatChapterKey(index, key).c_str(), 0, store_.iniPath);
        return static_cast<std::uint32_t>(section_.ReadInt(ChapterKeyText(index, key), 0));
    }

private:
    const ResolvedStore& store_;
    FileImage file_;
    SectionImage section_;
};

void AddChapterValue(std::vector<IniKeyValue>& keys, std::size_t index, ChapterKey key, std::uint32_t value) {
    keys.push_back({ChapterKeyText(index, key), std::to_string(value)});
}

std::size_t ChapterMax(const PrinterContext& context) { return GetItemValue(context, Item::wdmChapterMax); }

}  // namespace

std::span<DesignatedPageEntry> GetDesignatedPages(PrinterContext& context) {
    std::vector<DesignatedPageEntry>& entries = context.work.designatedPages;
    const std::size_t size = ChapterMax(context) + 1;
    if (entries.size() != size)
        entries.resize(size);
    return entries;
}

DesignatedPageEntry* GetChapterEntry(PrinterContext& context, std::size_t index) {
    if (!context.settings || index >= GetItemValueId(context, Item::wdmChapterNum))
        return nullptr;
    const std::span<DesignatedPageEntry> entries = GetDesignatedPages(context);
    return index < entries.size() ? &entries[index] : nullptr;
}

std::wstring FormatChapterKey(std::size_t index, ChapterKey key) {
    const wchar_t* prefix = L"wdmChapterPrint";
    switch (key) {
        case ChapterKey::Page:
            prefix = L"wdmChapterPage";
            break;
        case ChapterKey::Tray:
            prefix = L"wdmChapterTray";
            break;
        case ChapterKey::Kind:
            prefix = L"wdmChapterKind";
            break;
        case ChapterKey::Print:
            break;
    }
    return prefix + std::to_wstring(index + 1);
}

// A count beyond the list's capacity (a file of another model or a damaged one) is cut to it.
std::uint32_t LoadChapterEntries(PrinterContext& context, ChapterStore store) {
    const std::size_t capacity = ChapterMax(context);
    std::size_t count = GetItemValue(context, Item::wdmChapterNum);
    if (count > capacity) {
        count = capacity;
        SetItemValue(context, Item::wdmChapterNum, static_cast<std::uint32_t>(count));
    }
    if (GetChapterEntry(context, 0) == nullptr)
        return static_cast<std::uint32_t>(count);
    const ResolvedStore resolved = Resolve(context, store);
    ChapterReader reader(resolved);
    const std::span<DesignatedPageEntry> entries = GetDesignatedPages(context);
    for (std::size_t i = 0; i < capacity; ++i) {
        DesignatedPageEntry& entry = entries[i];
        if (i >= count) {
            entry = {};
            continue;
        }
        entry.page = static_cast<std::uint16_t>(reader.Read(i, ChapterKey::Page));
        entry.kind = static_cast<std::uint8_t>(reader.Read(i, ChapterKey::Kind));
        entry.tray = static_cast<std::uint16_t>(reader.Read(i, ChapterKey::Tray));
        entry.print = static_cast<std::uint8_t>(reader.Read(i, ChapterKey::Print));
    }
    return static_cast<std::uint32_t>(count);
}

// Entries from the first with page 0 on are not written; the keys of a longer list saved before
// stay in the store, behind the count. The store's file is rewritten once, with the keys set as
// the system's profile writes would set them.
void SaveChapterEntries(PrinterContext& context, ChapterStore store) {
    const std::size_t capacity = ChapterMax(context);
    std::vector<IniKeyValue> keys;
    std::optional<std::size_t> end;
    for (std::size_t i = 0; i < capacity && !end; ++i) {
        const DesignatedPageEntry* entry = GetChapterEntry(context, i);
        if (entry == nullptr)
            break;
        AddChapterValue(keys, i, ChapterKey::Page, entry->page);
        AddChapterValue(keys, i, ChapterKey::Kind, entry->kind);
        AddChapterValue(keys, i, ChapterKey::Tray, entry->tray);
        AddChapterValue(keys, i, ChapterKey::Print, entry->print);
        if (entry->page == 0)
            end = i;
    }
    if (keys.empty())
        return;
    const ResolvedStore resolved = Resolve(context, store);
    RewriteIniWithKeys(resolved.iniPath, resolved.ansiSection, keys);
    if (end)
        SetItemValue(context, Item::wdmChapterNum, static_cast<std::uint32_t>(*end));
}

bool IsChapterItem(ItemId item) { return item >= Item::wdmChapterNum && item <= Item::wdmChapterUseTray7; }

bool MatchChapterTrayKind(std::uint32_t classFlags, std::uint32_t kind) {
    if (kind == kAnyTrayClass)
        return std::ranges::any_of(kTrayClasses,
                                   [&](const TrayClass& c) { return (classFlags & c.flag) != 0; });
    if (kind > kTrayClasses.size())
        return false;
    return (classFlags & kTrayClasses[kind - 1].flag) != 0;
}

void SetChapterDefaultTray(PrinterContext& context, std::uint32_t classFlags, std::uint32_t trayValue,
                           std::uint8_t& mask) {
    const auto found =
        std::ranges::find_if(kTrayClasses, [&](const TrayClass& c) { return (classFlags & c.flag) != 0; });
    if (found == kTrayClasses.end())
        return;
    SetItemValue(context, found->defaultTray, trayValue);
    mask = static_cast<std::uint8_t>(mask | found->functionBit);
}

// The default trays start from the paper source of the device's first tray; the rendering
// library keeps them.
void ResetChapterDefaultTrays(PrinterContext& context) {
    if (!GetLibraryTraits().resetsChapterDefaultTrays)
        return;
    const std::uint32_t firstTray = MapBidiTrayCode(kFirstDeviceTray);
    for (const TrayClass& trayClass : kTrayClasses)
        SetItemValue(context, trayClass.defaultTray, firstTray);
}

// The description's rules decide whether a page's tray and printing are still allowed (after a
// change of the installed options); the trays in use follow a tray that changed.
void RevalidateChapterEntries(PrinterContext& context) {
    const std::uint32_t tray = GetItemValue(context, Item::wdmChapterTray);
    const std::uint32_t print = GetItemValue(context, Item::wdmChapterPrint);
    const std::size_t count =
        std::min<std::size_t>(ChapterMax(context), GetItemValue(context, Item::wdmChapterNum));
    for (std::size_t i = 0; i < count; ++i) {
        DesignatedPageEntry* entry = GetChapterEntry(context, i);
        if (entry == nullptr)
            break;
        const std::uint16_t oldTray = entry->tray;
        SetItemValue(context, Item::wdmChapterTray, oldTray);
        RunItemActions(context, Item::wdmChapterTray);
        const auto newTray = static_cast<std::uint16_t>(GetItemValue(context, Item::wdmChapterTray));
        entry = GetChapterEntry(context, i);  // the rules may have changed the list's limits
        if (entry == nullptr)
            break;
        entry->tray = newTray;
        if (newTray != oldTray) {
            const auto inUse = std::ranges::find_if(kTraysInUse, [&](ItemId item) {
                return static_cast<std::uint16_t>(GetItemValue(context, item)) == oldTray;
            });
            if (inUse != kTraysInUse.end())
                SetItemValue(context, *inUse, newTray);
        }
        SetItemValue(context, Item::wdmChapterPrint, entry->print);
        RunItemActions(context, Item::wdmChapterPrint);
        const auto newPrint = static_cast<std::uint8_t>(GetItemValue(context, Item::wdmChapterPrint));
        entry = GetChapterEntry(context, i);
        if (entry == nullptr)
            break;
        entry->print = newPrint;
    }
    SetItemValue(context, Item::wdmChapterTray, tray);
    SetItemValue(context, Item::wdmChapterPrint, print);
}

bool LoadChapterSettingsOnce(PrinterContext& context) {
    if (context.work.chapterSettingsLoaded)
        return true;
    const bool loaded =
        LoadDeviceSettingsArea(context.printer, context, kWorkStoreArea, StoreMode::ExtensionItems);
    LoadChapterLimits(context);
    BroadcastSettingsReplaced(context);
    context.work.chapterSettingsLoaded = true;
    return loaded;
}

void RequestChapterLoad(PrinterContext& context) {
    if (GetItemValue(context, Item::kdmFuncSelectChapter) != 0)
        AskModulesEnsureDeviceSettings(context);
}

// No set-up step writes the limits into a printer's section, so a printer without its own takes
// the driver set's: at 0 the list would refuse every page.
void LoadChapterLimits(PrinterContext& context) {
    const std::wstring iniPath = GetSettingsIniPath(context);
    const std::wstring installList = GetInstallListPath(context);
    const std::wstring language{GetLanguageSectionName(context)};
    const std::wstring& section = GetPrinterName(context);
    const auto limit = [&](const wchar_t* key) {
        const INT shipped =
            language.empty() ? 0 : static_cast<INT>(ReadIniInt(language, key, 0, installList));
        return ReadIniInt(section, key, shipped, iniPath);
    };
    SetItemValue(context, Item::wdmChapterMax, limit(kChapterMaxKey));
    SetItemValue(context, Item::wdmChapterTrayMax, limit(kChapterTrayMaxKey));
}

void CopyMediaTypeToSiblings(PrinterContext& context, ItemId item) {
    const auto mediaType = static_cast<std::int16_t>(GetItemValue(context, item));
    for (ItemId sibling : kSpecialPageMediaTypes) {
        if (sibling != item)
            SetItemValue(context, sibling, static_cast<std::uint32_t>(static_cast<std::int32_t>(mediaType)));
    }
}

}  // namespace kelm
