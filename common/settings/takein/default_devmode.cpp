/*
 * Builds the DEVMODE that a context starts from, either out of the printer's stored default or out
 * of the model's option defaults. CreateContextDevmode puts a new buffer into the context, lets
 * the other functions fill it through the context, and then takes it out again. A stored default
 * of the same model and size is used with its sizes refreshed; otherwise every default is set
 * first and the spooler's DEVMODE is laid over the result if its form matches exactly. The helpers
 * all write to whatever settings the context holds at that moment, so they depend on that
 * exchange.
 */
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <array>
#include <new>
#include <string_view>

#include "kelm/library_traits.h"
#include "kelm/model_ids.h"
#include "model/devmode/byte_fields.h"
#include "model/devmode/devmode_layout.h"
#include "model/devmode/public_fields.h"
#include "model/items/item_access.h"
#include "model/items/item_text.h"
#include "model/lists/item_lists.h"
#include "model/options/option_access.h"
#include "model/ui_services/printer_default_devmode.h"
#include "platform/spooler.h"
#include "settings/devmode/devmode_forms.h"
#include "settings/merge/public_fields.h"
#include "settings/resources/display_language.h"
#include "settings/resources/resource_libraries.h"
#include "settings/stored_lists/presets.h"
#include "settings/takein/devmode_takein.h"
#include "settings/takein/environment_setters.h"
#include "settings/takein/private_header.h"

namespace kelm {
namespace {

// The kind that builds the defaults even where the stored DEVMODE could be taken as it is.
constexpr std::uint16_t kKindAlwaysDefaults = 3;
// The kind whose items derived from the stored DEVMODE are derived again.
constexpr std::uint16_t kKindRecoupled = 1;
// The preset value ids 119-134 stand for presets 0-15; the one before them for no preset (-1).
constexpr std::uint32_t kFirstPresetValueId = 119;
// The first item of the work store.
constexpr ItemId kFirstWorkStoreItem = 624;

// Room for the longest string a text default names.
constexpr std::size_t kDefaultTextChars = 1025;

// A text item's default names a string of the language library; a number item's is a value id.
void SetItemDefault(PrinterContext& context, const ItemRow& row, std::uint32_t valueId) {
    // Numbers go through the value map by id. Only text rows continue below, where the same number
    // is a string id.
    if (!IsAnsiTextType(row.type) && !IsWideTextType(row.type)) {
        SetItemValueIdOrText(context, row.id, valueId);
        return;
    }
    std::array<wchar_t, kDefaultTextChars> text{};
    // Id 0 names no string, so the zeroed buffer is stored and the item becomes empty text.
    if (valueId != 0)
        LoadResourceString(context, valueId, text, false);
    SetRowString(context, &row, text.data());
}

void SetLanguageItems(PrinterContext& context, std::uint16_t languageIndex) {
    SetItemValue(context, Item::kdmLanguageID, languageIndex);
    SetItemValue(context, Item::kdmDspLanguageID, languageIndex);
}

// Value id 119 gives 0 and 134 gives 15. Id 118 wraps round to 0xFFFFFFFF, which is -1 when read
// as a signed number.
std::uint32_t PresetNumberDefault(const PrinterContext& context) {
    return GetOptionDefault(context, Item::kdmPresetNo) - kFirstPresetValueId;
}

// The size fields of a DEVMODE that the spooler hands out, read as bytes: its DEVMODE need not
// be aligned.
struct StoredForm {
    std::uint16_t size;
    std::uint16_t driverExtra;
    std::uint16_t driverVersion;
};

StoredForm ReadStoredForm(std::span<const std::uint8_t> devmode) {
    return {LoadLittleEndian<std::uint16_t>(devmode, DevmodeHeader::Size),
            LoadLittleEndian<std::uint16_t>(devmode, DevmodeHeader::DriverExtra),
            LoadLittleEndian<std::uint16_t>(devmode, DevmodeHeader::DriverVersion)};
}

// Zero fields are refused even when both sides agree, so two DEVMODEs without a filled-in header
// never count as the same form.
bool SameNonZeroForm(const StoredForm& stored, const StoredForm& own) {
    return stored.size != 0 && stored.driverExtra != 0 && stored.driverVersion != 0 &&
           stored.size == own.size && stored.driverExtra == own.driverExtra &&
           stored.driverVersion == own.driverVersion;
}

}  // namespace

void SetDriverVersionItem(PrinterContext& context) {
    const wchar_t* version = context.model.descriptionVersion;
    SetRowString(context, FindItemRow(context, Item::wdmDriverVersion), version != nullptr ? version : L"");
}

void SetWorkStoreDefaults(PrinterContext& context) {
    const std::span<const ItemRow> items = context.tables->items;
    // Relies on the order of the table: rows before this item are not visited, whatever their
    // area. If the item is absent, the search gives the end and the loop does nothing.
    auto first = std::ranges::find(items, kFirstWorkStoreItem, &ItemRow::id);
    for (auto row = first; row != items.end(); ++row) {
        if (row->area == Area::WorkStore)
            SetRowValueId(context, &*row, GetOptionDefault(context, row->id));
    }
    SetDriverVersionItem(context);
}

void SetItemDefaultsFromDatabase(PrinterContext& context) {
    WritePrivateHeader(GetCurrentDevmode(context), context);
    for (const ItemRow& row : context.tables->items) {
        if (row.id == Item::kdmPresetNo)
            SetRowValueId(context, &row, PresetNumberDefault(context));
        else if (!IsItemInGroup(ItemGroupIndex::FontTables, row.id))
            SetItemDefault(context, row, GetOptionDefault(context, row.id));
    }
    SetLanguageItems(context, GetSpoolerHelpFileLanguageIndex(context));
    // Must follow the loop, which would otherwise replace the two font names with their database
    // defaults.
    const std::wstring font = GetDefaultUIFontName(context);
    SetRowString(context, FindItemRow(context, Item::kdmHFFontName), font);
    SetRowString(context, FindItemRow(context, Item::kdmCopyProtectFontName), font);
}

// The order is fixed by what overwrites what: the database defaults touch nearly every item, so
// the version text, the public field repair and the environment bytes all come after them.
void SetDefaultDevmode(PrinterContext& context) {
    SetItemDefaultsFromDatabase(context);
    SetDriverVersionItem(context);
    RepairPublicFields(context);
    FinishDefaultDevmode(context);
    WritePrivateHeaderStrings(context);
    SetEnvironmentBytes(context);
    // Replaces the spooler's language index that SetItemDefaultsFromDatabase stored, so it has to
    // come after that call.
    SetLanguageItems(context, GetHelpFileLanguageIndex(context));
}

// Lays the spooler's DEVMODE over the current one. Each early return leaves the current content as
// it was, which for CreateContextDevmode means the defaults just built.
void TakePrinterStoredDevmode(PrinterContext& context) {
    std::span<std::uint8_t> current = GetCurrentDevmode(context);
    if (current.empty())
        return;
    SpoolerInfo<PRINTER_INFO_2W> info = GetPrinterInfo<PRINTER_INFO_2W>(context.printer);
    if (!info || info->pDevMode == nullptr)
        return;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(info->pDevMode);
    // Only the header fields are read at first, since the full length is not known until they have
    // been compared with the driver's own.
    const StoredForm stored = ReadStoredForm({bytes, DevmodeHeader::FieldsEnd});
    if (!SameNonZeroForm(stored, ReadStoredForm(current)))
        return;
    // The whole length is the public size plus the driver's extra bytes: 220 and 1000 would give
    // 1220.
    std::span<const std::uint8_t> devmode(bytes, std::size_t{stored.size} + stored.driverExtra);
    if (!IsCurrentPrivateDevmode(devmode))
        return;
    const std::size_t length = std::min(devmode.size(), current.size());
    std::copy_n(devmode.begin(), length, current.begin());
    ClearTextFieldTails(current.first(length));
}

StoredDevmodeCopy LoadPrinterDefaultDevmode(PrinterContext& context) {
    const StoredDevmodeCopy copy = CopyPrinterDefaultDevmode(context);
    // The settings version is not compared, so a default from another version of the same model
    // and size is still taken. On a mismatch the copy is already in the buffer, and NotTaken makes
    // the caller build defaults over it.
    if (copy == StoredDevmodeCopy::Copied && !IsSameModelAndSizeDevmode(GetCurrentDevmode(context)))
        return StoredDevmodeCopy::NotTaken;
    return copy;
}

std::unique_ptr<SettingsBuffer> CreateContextDevmode(PrinterContext& context, std::uint16_t kind) {
    std::unique_ptr<SettingsBuffer> buffer(new (std::nothrow) SettingsBuffer());
    if (!buffer)
        return nullptr;
    // From here the context works on the new buffer while the local pointer owns the previous
    // settings. Every path must reach the second swap, or the context would lose its own settings
    // when this function returns.
    std::swap(context.settings, buffer);
    const StoredDevmodeCopy stored = LoadPrinterDefaultDevmode(context);
    // Kind 3 goes to the defaults branch even after a successful copy. An unreadable default
    // enters neither branch.
    if (stored == StoredDevmodeCopy::Copied && kind != kKindAlwaysDefaults) {
        RefreshPrivateSizes(GetCurrentDevmode(context));
        if (GetLibraryTraits().storedDevmodeResetsWorkStore)
            SetWorkStoreDefaults(context);
        if (kind == kKindRecoupled)
            RecoupleDerivedItems(GetCurrentDevmode(context), context, RecoupleMode::DefaultDevmode);
    } else if (stored != StoredDevmodeCopy::Unreadable) {
        SetDefaultDevmode(context);
        TakePrinterStoredDevmode(context);
    }
    std::swap(context.settings, buffer);
    // The context already has its own settings back; the unfinished buffer is freed with the local
    // pointer.
    if (stored == StoredDevmodeCopy::Unreadable)
        return nullptr;
    return buffer;
}

}  // namespace kelm
