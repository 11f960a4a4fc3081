#include "settings/designated_pages/designated_pages.h"

#include <algorithm>
#include <array>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "platform/ini.h"
#include "settings/environment/names.h"
#include "settings/environment/settings_paths.h"
#include "settings/extensions/extension_events.h"
#include "settings/paper/option_actions.h"
#include "settings/persistence/printer_data_store.h"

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

struct ResolvedStore {
    std::wstring iniPath;
    std::wstring section;
};

ResolvedStore Resolve(PrinterContext& context, ChapterStore store) {
    ResolvedStore resolved{std::wstring(store.iniPath), std::wstring(store.section)};
    if (resolved.iniPath.empty())
        resolved.iniPath = GetSettingsIniPath(context);
    if (resolved.section.empty())
        resolved.section = GetPrinterName(context);
    return resolved;
}

std::uint32_t ReadChapterValue(const ResolvedStore& store, std::size_t index, ChapterKey key) {
    return ReadIniInt(store.section, FormatChapterKey(index, key).c_str(), 0, store.iniPath);
}

void WriteChapterValue(const ResolvedStore& store, std::size_t index, ChapterKey key, std::uint32_t value) {
    WriteIniString(store.section, FormatChapterKey(index, key).c_str(), std::to_wstring(value).c_str(),
                   store.iniPath);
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
    const std::span<DesignatedPageEntry> entries = GetDesignatedPages(context);
    for (std::size_t i = 0; i < capacity; ++i) {
        DesignatedPageEntry& entry = entries[i];
        if (i >= count) {
            entry = {};
            continue;
        }
        entry.page = static_cast<std::uint16_t>(ReadChapterValue(resolved, i, ChapterKey::Page));
        entry.kind = static_cast<std::uint8_t>(ReadChapterValue(resolved, i, ChapterKey::Kind));
        entry.tray = static_cast<std::uint16_t>(ReadChapterValue(resolved, i, ChapterKey::Tray));
        entry.print = static_cast<std::uint8_t>(ReadChapterValue(resolved, i, ChapterKey::Print));
    }
    return static_cast<std::uint32_t>(count);
}

// Entries from the first with page 0 on are not written; the keys of a longer list saved before
// stay in the store, behind the count.
void SaveChapterEntries(PrinterContext& context, ChapterStore store) {
    const std::size_t capacity = ChapterMax(context);
    if (GetChapterEntry(context, 0) == nullptr)
        return;
    const ResolvedStore resolved = Resolve(context, store);
    for (std::size_t i = 0; i < capacity; ++i) {
        const DesignatedPageEntry* entry = GetChapterEntry(context, i);
        if (entry == nullptr)
            return;
        const DesignatedPageEntry saved = *entry;
        WriteChapterValue(resolved, i, ChapterKey::Page, saved.page);
        WriteChapterValue(resolved, i, ChapterKey::Kind, saved.kind);
        WriteChapterValue(resolved, i, ChapterKey::Tray, saved.tray);
        WriteChapterValue(resolved, i, ChapterKey::Print, saved.print);
        if (saved.page == 0) {
            SetItemValue(context, Item::wdmChapterNum, static_cast<std::uint32_t>(i));
            return;
        }
    }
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

// The default trays are to take the value of the device's tray 3 in the bidirectional tray
// mapping (except in the rendering library); this build reads no tray mapping yet, so they stay.
void ResetChapterDefaultTrays(PrinterContext&) {}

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

void LoadChapterLimits(PrinterContext& context) {
    const std::wstring iniPath = GetSettingsIniPath(context);
    const std::wstring& section = GetPrinterName(context);
    SetItemValue(context, Item::wdmChapterMax, ReadIniInt(section, kChapterMaxKey, 0, iniPath));
    SetItemValue(context, Item::wdmChapterTrayMax, ReadIniInt(section, kChapterTrayMaxKey, 0, iniPath));
}

void CopyMediaTypeToSiblings(PrinterContext& context, ItemId item) {
    const auto mediaType = static_cast<std::int16_t>(GetItemValue(context, item));
    for (ItemId sibling : kSpecialPageMediaTypes) {
        if (sibling != item)
            SetItemValue(context, sibling, static_cast<std::uint32_t>(static_cast<std::int32_t>(mediaType)));
    }
}

}  // namespace kelm
