#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kelm/model_ids.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/lists/item_lists.h"
#include "model/options/font_lists.h"
#include "platform/driver_mutex.h"
#include "platform/ini.h"
#include "platform/spooler.h"
#include "settings/environment/settings_paths.h"
#include "settings/fonts/font_table_store.h"
#include "settings/persistence/item_printer_data.h"
#include "settings/persistence/printer_data_store.h"
#include "settings/persistence/settings_ini_items.h"

// The system's DeviceCapabilities macro would rename the open mode of that name.
#undef DeviceCapabilities

namespace kelm {
namespace {

// Loads start behind the DEVMODE's own header items and never touch the private header, the
// environment bytes and the job-binding items.
constexpr ItemId kFirstLoadedItem = Item::kdmMachineID;
constexpr ItemId kFirstUnloadedItem = Item::kdmIniFileName;
constexpr ItemId kLastUnloadedItem = Item::KLX_kdmBidiFunc;

// The job-type bits, stored together as one 16-bit field.
constexpr ItemId kFirstJobTypeBit = Item::kdmActionSecurity;
constexpr ItemId kLastJobTypeBit = Item::kdmAction15;
constexpr wchar_t kJobTypeKey[] = L"kdmAction";

constexpr std::uint32_t kAllAreasCode = 0xffffffff;
// A context of this kind, or opened in one of these modes, reads no item from the settings ini.
constexpr std::uint16_t kKindWithoutIniItems = 1;
constexpr std::uint32_t kModesWithoutIniItems =
    OpenMode::DocumentPropertiesNoUi | OpenMode::DeviceCapabilities | OpenMode::Rendering;
// Only a context of this kind skips the unchanged printer-configuration values.
constexpr std::uint16_t kKindSavingChangesOnly = 0;

bool IsJobTypeBit(ItemId id) { return id >= kFirstJobTypeBit && id <= kLastJobTypeBit; }
bool IsCustomFunction(ItemId id) { return id >= Item::wdmCustomFunc0 && id <= Item::wdmCustomFunc31; }
bool IsUserCodeUse(ItemId id) { return id == Item::kdmLogCodeUse || id == Item::kdmLogCode; }

bool IsInArea(const ItemRow& row, int area) {
    return area == kAllAreas || static_cast<int>(row.area) == area;
}

std::uint32_t AreaCode(int area) {
    return area == kAllAreas ? kAllAreasCode : static_cast<std::uint32_t>(area);
}

bool ReadsIniItems(const PrinterContext& context) {
    return context.work.kind != kKindWithoutIniItems && (context.work.mode & kModesWithoutIniItems) == 0;
}

// The row's index in the context's item states; empty for a row from outside the table.
std::optional<std::size_t> StateIndex(const PrinterContext& context, const ItemRow& row) {
    if (context.tables == nullptr)
        return std::nullopt;
    const std::span<const ItemRow> rows = context.tables->items;
    if (std::less<>{}(&row, rows.data()) || !std::less<>{}(&row, rows.data() + rows.size()))
        return std::nullopt;
    const auto index = static_cast<std::size_t>(&row - rows.data());
    return index < context.itemStates.size() ? std::optional(index) : std::nullopt;
}

struct ItemStore {
    StoreKind kind;
    IniItemPlace place;
};

// Where this context keeps the item: its row's store, unless the page extensions moved it into
// the settings ini under its key name.
ItemStore StoreOf(const PrinterContext& context, const ItemRow& row) {
    const std::optional<std::size_t> index = StateIndex(context, row);
    if (index && (context.itemStates[*index].flags & ItemStateFlag::StoredUnderKeyName) != 0)
        return {StoreKind::SettingsIni, {row.section, row.keyName}};
    return {row.store, IniPlaceOf(row)};
}

// Asks the page extensions about the row; one that lets it through keeps it in the settings ini
// under its key name from now on. False when an extension keeps it out.
bool OfferToExtensions(PrinterContext& context, const ItemRow& row, std::uint32_t event, std::uint32_t mode) {
    ItemStoreQuery query{mode, &row, 0};
    BroadcastPageEvent(context, event, &query);
    if (query.skip != 0)
        return false;
    if (const std::optional<std::size_t> index = StateIndex(context, row))
        context.itemStates[*index].flags |= ItemStateFlag::StoredUnderKeyName;
    return true;
}

// The job-type bits' field as one 16-bit item under the key "kdmAction".
ItemRow JobTypeFieldRow(const ItemRow& firstBit) {
    ItemRow field = firstBit;
    field.type = ValueType::UInt16;
    field.valueName = kJobTypeKey;
    return field;
}

// The ini path that the caller gave, else the context's settings ini, built when first needed.
class IniPath {
public:
    explicit IniPath(PrinterContext& context, const wchar_t* given = nullptr) : context_(context) {
        if (given != nullptr)
            path_ = given;
    }
    const std::wstring& get() {
        if (!path_)
            path_ = GetSettingsIniPath(context_);
        return *path_;
    }

private:
    PrinterContext& context_;
    std::optional<std::wstring> path_;
};

bool StoreItem(PrinterHandle printer, PrinterContext& context, const ItemRow& row, IniPath& iniPath) {
    const ItemStore store = StoreOf(context, row);
    if (store.kind == StoreKind::SettingsIni)
        return WriteItemToIni(context, &row, store.place, iniPath.get());
    if (store.kind == StoreKind::Default && row.area == Area::PrinterConfig)
        return WriteItemToPrinterData(printer, context, &row);
    return true;
}

// One load of an area: the printer's values are enumerated once, and each section of the
// settings ini is read once, when the first is needed.
struct AreaLoad {
    PrinterHandle printer;
    PrinterContext& context;
    IniPath iniPath;
    std::shared_ptr<const PrinterDataImage> image;
    bool imageRead = false;
    std::optional<IniFileReads> ini;

    const PrinterDataImage* Image() {
        if (!imageRead) {
            image = PrinterDataImage::Read(printer);
            imageRead = true;
        }
        return image.get();
    }

    IniFileReads& Ini() {
        if (!ini)
            ini.emplace(iniPath.get());
        return *ini;
    }
};

// Reads the row from its store; gives the row back when it is the first job-type bit, which is
// read with its field afterwards.
const ItemRow* LoadRow(AreaLoad& load, const ItemRow& row) {
    const ItemStore store = StoreOf(load.context, row);
    if (row.area == Area::PrinterConfig && store.kind == StoreKind::Default) {
        if (row.valueName != nullptr)
            ReadItemValue(load.printer, load.context, row, PrinterDataNameOf(row), load.Image());
        return nullptr;
    }
    if (store.kind != StoreKind::SettingsIni || !ReadsIniItems(load.context))
        return nullptr;
    if (IsJobTypeBit(row.id))
        return row.id == kFirstJobTypeBit ? &row : nullptr;
    ReadItemFromIni(load.context, &row, store.place, load.Ini());
    return nullptr;
}

// Reads the job type as "kdmAction"; a file without it gives the older single keys of the bits,
// and then "kdmAction" is written from them.
void LoadJobTypeField(AreaLoad& load, const ItemRow& firstBit) {
    const ItemRow field = JobTypeFieldRow(firstBit);
    if (ReadItemFromIni(load.context, &field, IniPlaceOf(field), load.Ini()))
        return;
    for (ItemId id = kFirstJobTypeBit; id <= kLastJobTypeBit; ++id) {
        if (const ItemRow* bit = FindItemRow(load.context, id))
            ReadItemFromIni(load.context, bit, IniPlaceOf(*bit), load.Ini());
    }
    StoreItem(load.printer, load.context, field, load.iniPath);
}

bool IsFirstVisitedOnLoad(ItemId id) {
    return id >= kFirstLoadedItem && !(id >= kFirstUnloadedItem && id <= kLastUnloadedItem);
}

bool EqualsSavedCopy(const PrinterContext& context, const ItemRow& row) {
    if (IsBitType(row.type))
        return GetRowValue(context, &row) == GetSavedRowValue(context, &row);
    const std::span<const std::uint8_t> current = GetRowValueAddress(context, &row);
    return !current.empty() && std::ranges::equal(current, GetSavedRowValueAddress(context, &row));
}

// Whether the save leaves the row out before its store is asked.
struct SaveFilter {
    PrinterContext& context;
    int area;
    std::uint32_t selection;
    bool changesOnly;
    std::optional<bool> client;

    bool LeavesOut(const ItemRow& row) {
        if ((selection & SaveFlag::CustomFunctions) != 0 && !IsCustomFunction(row.id))
            return true;
        if ((selection & SaveFlag::PrinterConfigFileItems) != 0 && !IsPrinterConfigFileItem(row))
            return true;
        if (selection == StoreMode::ExtensionItems &&
            !OfferToExtensions(context, row, StoreEvent::SavingItem, selection))
            return true;
        if (!IsInArea(row, area) || IsItemInGroup(ItemGroupIndex::FontTables, row.id))
            return true;
        if (IsUserCodeUse(row.id) && GetItemValue(context, Item::kdmServerLogCode) == 0 && IsClient())
            return true;
        return changesOnly && EqualsSavedCopy(context, row);
    }

    bool IsClient() {
        if (!client)
            client = IsClientPrinter(context);
        return *client;
    }
};

bool SaveAreaOnce(PrinterHandle printer, PrinterContext& context, int area, std::uint32_t flags) {
    if (context.tables == nullptr || !context.settings)
        return false;
    DriverMutexHold hold(&context);
    const std::uint32_t selection = flags & ~SaveFlag::WriteUnchanged;
    const bool changesOnly = context.work.kind == kKindSavingChangesOnly &&
                             area == static_cast<int>(Area::PrinterConfig) && context.saved &&
                             (flags & SaveFlag::WriteUnchanged) == 0;
    SaveFilter filter{context, area, selection, changesOnly, std::nullopt};
    IniPath iniPath(context);
    // The area's keys of the settings ini are written as one batch, which begins at the first.
    std::optional<IniWriteBatch> batch;
    const auto store = [&](const ItemRow& row) {
        if (!batch && StoreOf(context, row).kind == StoreKind::SettingsIni)
            batch.emplace(iniPath.get());
        return StoreItem(printer, context, row, iniPath);
    };
    const ItemRow* firstJobTypeBit = nullptr;
    bool saved = true;
    for (const ItemRow& row : context.tables->items) {
        if (filter.LeavesOut(row))
            continue;
        if (IsJobTypeBit(row.id)) {
            if (row.id == kFirstJobTypeBit)
                firstJobTypeBit = &row;
            continue;
        }
        saved &= store(row);
    }
    if (firstJobTypeBit != nullptr)
        saved &= store(JobTypeFieldRow(*firstJobTypeBit));
    batch.reset();
    AreaStoreNotice notice{AreaCode(area), selection};
    BroadcastPageEvent(context, StoreEvent::AreaSaved, &notice);
    return saved;
}

}  // namespace

bool LoadDeviceSettings(PrinterHandle printer, int kind, PrinterContext& context) {
    switch (kind) {
        case DeviceSettingsKind::All:
            LoadDeviceSettingsArea(printer, context, kAllAreas, StoreMode::Plain);
            LoadFontTables(printer, context);
            break;
        case DeviceSettingsKind::Document:
            LoadDeviceSettingsArea(printer, context, static_cast<int>(Area::WorkStore), StoreMode::Plain);
            LoadDeviceSettingsArea(printer, context, static_cast<int>(Area::Document), StoreMode::Plain);
            break;
        case DeviceSettingsKind::Printer:
            LoadDeviceSettingsArea(printer, context, static_cast<int>(Area::PrinterConfig), StoreMode::Plain);
            LoadFontTables(printer, context);
            break;
    }
    return true;
}

bool LoadDeviceSettingsArea(PrinterHandle printer, PrinterContext& context, int area, int mode) {
    if (context.tables == nullptr)
        return true;
    DriverMutexHold hold(&context);
    AreaLoad load{printer, context, IniPath(context), nullptr, false, std::nullopt};
    const ItemRow* firstJobTypeBit = nullptr;
    for (const ItemRow& row : context.tables->items) {
        if (!IsFirstVisitedOnLoad(row.id))
            continue;
        if (mode == StoreMode::ExtensionItems &&
            !OfferToExtensions(context, row, StoreEvent::LoadingItem, static_cast<std::uint32_t>(mode)))
            continue;
        if (!IsInArea(row, area))
            continue;
        if (const ItemRow* jobType = LoadRow(load, row))
            firstJobTypeBit = jobType;
    }
    if (firstJobTypeBit != nullptr)
        LoadJobTypeField(load, *firstJobTypeBit);
    AreaStoreNotice notice{AreaCode(area), static_cast<std::uint32_t>(mode)};
    BroadcastPageEvent(context, StoreEvent::AreaLoaded, &notice);
    return true;
}

bool SaveDeviceSettingsArea(PrinterHandle printer, PrinterContext& context, int area, std::uint32_t flags) {
    bool saved = SaveAreaOnce(printer, context, area, flags);
    if (area == static_cast<int>(Area::WorkStore) && (flags & ~SaveFlag::WriteUnchanged) == 0)
        saved &= SaveAreaOnce(printer, context, area, StoreMode::ExtensionItems);
    return saved;
}

bool SaveDocumentAreaSettings(PrinterHandle printer, PrinterContext& context) {
    const bool workStore = SaveDeviceSettingsArea(printer, context, static_cast<int>(Area::WorkStore), 0);
    const bool document = SaveDeviceSettingsArea(printer, context, static_cast<int>(Area::Document), 0);
    return workStore && document;
}

// The device-font writers refuse a table without rows, which is nothing to save rather than a
// failure.
bool SaveDeviceAreaSettings(PrinterHandle printer, PrinterContext& context) {
    bool saved = SaveDeviceSettingsArea(printer, context, static_cast<int>(Area::PrinterConfig), 0);
    saved &=
        WriteDeviceFontTable(printer, context, FontWrite::SkipUnchanged) || context.fonts.deviceFonts.empty();
    saved &=
        WriteOptionFontTable(printer, context, FontWrite::SkipUnchanged) || context.fonts.optionFonts.empty();
    saved &= WriteFontTable(printer, context, FontWrite::SkipUnchanged);
    return saved;
}

bool SaveInitialDeviceSettings(PrinterHandle printer, PrinterContext& context) {
    bool saved = SaveDeviceSettingsArea(printer, context, static_cast<int>(Area::PrinterConfig), 0);
    saved &= WriteDeviceFontTable(printer, context, FontWrite::FromDescription) ||
             BuildDeviceFontList(context).empty();
    saved &= WriteOptionFontTable(printer, context, FontWrite::FromDescription) ||
             BuildOptionFontList(context).empty();
    saved &= WriteFontTable(printer, context, FontWrite::FromDescription);
    return saved;
}

bool StoreSettingItem(PrinterHandle printer, PrinterContext& context, const ItemRow* row,
                      const wchar_t* iniPath) {
    if (row == nullptr)
        return true;
    IniPath path(context, iniPath);
    return StoreItem(printer, context, *row, path);
}

}  // namespace kelm
