#include "model/items/item_access.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <functional>

#include "kelm/model_ids.h"
#include "model/derived/paper_sources.h"
#include "model/devmode/byte_fields.h"
#include "model/items/context_words.h"
#include "model/items/text_fields.h"

namespace kelm {
namespace {

// kdmScaleType: one scale for both directions, so the vertical scale follows the horizontal.
constexpr std::uint32_t kScaleTypeUniform = 1;

struct AreaPlace {
    std::size_t base;
    std::size_t size;
};

constexpr AreaPlace PlaceOf(Area area) {
    switch (area) {
        case Area::Document:
            return {kDocumentAreaBase, kDevmodeSize};
        case Area::PrinterConfig:
            return {kPrinterConfigBase, kPrinterConfigSize};
        case Area::WorkStore:
            return {kWorkStoreBase, kWorkStoreSize};
        case Area::None:
            break;
    }
    return {0, 0};
}

// The row's field in a settings buffer; empty when the row has no storage or would reach past its
// area.
std::span<std::uint8_t> FieldIn(SettingsBuffer* buffer, const ItemRow* row) {
    if (!buffer || !row)
        return {};
    AreaPlace place = PlaceOf(row->area);
    if (row->size == 0 || row->offset + std::size_t{row->size} > place.size)
        return {};
    return std::span(buffer->bytes).subspan(place.base + row->offset, row->size);
}

bool IsTextOrBlockType(std::uint8_t type) { return !IsNumberType(type) && !IsBitType(type); }

std::uint32_t ReadNumber(std::span<const std::uint8_t> field, std::uint8_t type) {
    auto extend = [](auto number) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(number)); };
    switch (type) {
        case ValueType::Int8:
            return extend(LoadLittleEndian<std::int8_t>(field, 0));
        case ValueType::Int16:
            return extend(LoadLittleEndian<std::int16_t>(field, 0));
        case ValueType::UInt8:
            return LoadLittleEndian<std::uint8_t>(field, 0);
        case ValueType::UInt16:
            return LoadLittleEndian<std::uint16_t>(field, 0);
        case ValueType::Int32:
        case ValueType::UInt32:
            return LoadLittleEndian<std::uint32_t>(field, 0);
    }
    if (!IsBitType(type) || BitIndex(type) / 8 >= field.size())
        return 0;
    return field[BitIndex(type) / 8] >> (BitIndex(type) % 8) & 1u;
}

// Stores a number into the field by the row's type; gives whether anything was written.
bool WriteNumber(std::span<std::uint8_t> field, std::uint8_t type, std::uint32_t value) {
    if (field.empty())
        return false;
    switch (type) {
        case ValueType::Int8:
        case ValueType::UInt8:
            StoreLittleEndian(field, 0, static_cast<std::uint8_t>(value));
            return true;
        case ValueType::Int16:
        case ValueType::UInt16:
            StoreLittleEndian(field, 0, static_cast<std::uint16_t>(value));
            return true;
        case ValueType::Int32:
        case ValueType::UInt32:
            StoreLittleEndian(field, 0, value);
            return true;
    }
    if (IsBitType(type)) {
        unsigned bit = BitIndex(type);
        if (bit / 8 >= field.size())
            return false;
        auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
        field[bit / 8] = static_cast<std::uint8_t>(value ? field[bit / 8] | mask : field[bit / 8] & ~mask);
        return true;
    }
    // A text or block takes no number; 0 stands for an empty field.
    if (value != 0)
        return false;
    std::ranges::fill(field, 0);
    return true;
}

bool WriteBytes(std::span<std::uint8_t> field, std::uint8_t type, std::span<const std::uint8_t> bytes) {
    if (field.empty() || !IsTextOrBlockType(type))
        return false;
    std::size_t count = std::min(field.size(), bytes.size());
    std::fill(std::copy_n(bytes.begin(), count, field.begin()), field.end(), 0);
    if (IsAnsiTextType(type))
        TerminateAnsiField(field);
    if (IsWideTextType(type))
        TerminateWideField(field);
    return true;
}

ItemState* StateOf(PrinterContext& context, const ItemRow* row) {
    if (!context.tables)
        return nullptr;
    std::span<const ItemRow> rows = context.tables->items;
    // A row from outside the table (a caller's own copy) has no state to mark.
    if (std::less<>{}(row, rows.data()) || !std::less<>{}(row, rows.data() + rows.size()))
        return nullptr;
    auto index = static_cast<std::size_t>(row - rows.data());
    return index < context.itemStates.size() ? &context.itemStates[index] : nullptr;
}

void MarkWritten(PrinterContext& context, const ItemRow* row) {
    context.work.settingsChanged = true;
    ItemState* state = StateOf(context, row);
    if (!state)
        return;
    state->flags =
        static_cast<std::uint16_t>((state->flags & ~ItemStateFlag::ChangeMask) | ItemStateFlag::Changed);
    if (std::uint32_t requests = state->runtimeFlags & ItemRuntimeFlag::PageRequestMask)
        PostPageRequest(context, requests);
}

// The sheet-orientation flag: whether the sheet runs through the finisher turned, so that punch and
// staple positions take their landscape ids.
bool IsPrintSheetLandscape(const PrinterContext& context) { return GetPrintPaperOrient(context) == 1; }

bool UsesLandscapeList(const PrinterContext& context, const ItemRow& row) {
    switch (row.id) {
        case Item::kdmNUPType:
        case Item::kdmDuplexType:
            return GetItemValue(context, Item::dmOrientation) == DMORIENT_LANDSCAPE;
        case Item::kdmPunchType:
        case Item::kdmStapleType:
            return IsPrintSheetLandscape(context);
    }
    return false;
}

// The value map of the preset lists: kdmPresetNo and the maintenance list's item keep the preset
// index, -1 for none, and the pages name the presets by the value ids of their strings. Only the
// user interface gives an item this map, when it binds its controls; the other libraries read the
// index as it is.
constexpr std::uint32_t kPresetCount = Value::IDS_PRESETLIST15 - Value::IDS_PRESETLIST0 + 1;
constexpr std::uint32_t kNoPresetIndex = 0xffffffff;  // -1 as the signed item reads it
constexpr auto kPresetValuePairs = [] {
    std::array<ValuePair, kPresetCount + 2> pairs{};  // the last pair {0, 0} ends the list
    pairs[0] = {kNoPresetIndex, Value::IDS_PRESET_NONE};
    for (std::uint32_t index = 0; index < kPresetCount; ++index)
        pairs[index + 1] = {index, Value::IDS_PRESETLIST0 + index};
    return pairs;
}();
constexpr ValueMap kPresetValueMap{kPresetValuePairs, {}};

// A row's own map; a row of the context's table without one may take the preset map by its
// run-time flag.
const ValueMap* MapOf(const PrinterContext& context, const ItemRow* row) {
    if (row == nullptr)
        return nullptr;
    if (row->map != nullptr)
        return row->map;
    const std::span<const ItemRow> rows = context.tables ? context.tables->items : std::span<const ItemRow>{};
    if (std::less<>{}(row, rows.data()) || !std::less<>{}(row, rows.data() + rows.size()))
        return nullptr;
    const auto index = static_cast<std::size_t>(row - rows.data());
    const bool preset = index < context.itemStates.size() &&
                        (context.itemStates[index].runtimeFlags & ItemRuntimeFlag::PresetValueMap) != 0;
    return preset ? &kPresetValueMap : nullptr;
}

std::span<const ValuePair> ChooseList(const PrinterContext& context, const ItemRow& row,
                                      const ValueMap& map) {
    if (!map.landscape.empty() && UsesLandscapeList(context, row))
        return map.landscape;
    return map.portrait;
}

// The pairs of a list up to its terminator.
std::span<const ValuePair> PairsOf(std::span<const ValuePair> list) {
    auto end = std::ranges::find(list, 0u, &ValuePair::valueId);
    return list.first(static_cast<std::size_t>(end - list.begin()));
}

const ValuePair* FindSupportedPair(const PrinterContext& context, const ItemRow* row, std::uint32_t value) {
    const ValueMap* map = MapOf(context, row);
    if (!map)
        return nullptr;
    for (const ValuePair& pair : PairsOf(ChooseList(context, *row, *map))) {
        if (pair.value == value && pair.valueId != kUnsupportedValueId)
            return &pair;
    }
    return nullptr;
}

// The row an item form found, also handed out through its optional out-parameter.
const ItemRow* HandOut(const ItemRow* row, const ItemRow** foundRow) {
    if (foundRow)
        *foundRow = row;
    return row;
}

}  // namespace

std::span<std::uint8_t> GetRowValueAddress(PrinterContext& context, const ItemRow* row) {
    return FieldIn(context.settings.get(), row);
}

std::span<const std::uint8_t> GetRowValueAddress(const PrinterContext& context, const ItemRow* row) {
    return FieldIn(context.settings.get(), row);
}

std::span<std::uint8_t> GetSavedRowValueAddress(PrinterContext& context, const ItemRow* row) {
    return FieldIn(context.saved.get(), row);
}

std::span<const std::uint8_t> GetSavedRowValueAddress(const PrinterContext& context, const ItemRow* row) {
    return FieldIn(context.saved.get(), row);
}

std::span<const std::uint8_t> GetBufferRowValueAddress(const SettingsBuffer& buffer, const ItemRow* row) {
    return FieldIn(const_cast<SettingsBuffer*>(&buffer), row);
}

std::uint32_t GetBufferRowValue(const SettingsBuffer& buffer, const ItemRow* row) {
    std::span<const std::uint8_t> field = GetBufferRowValueAddress(buffer, row);
    return field.empty() ? 0 : ReadNumber(field, row->type);
}

std::uint32_t GetRowValue(const PrinterContext& context, const ItemRow* row) {
    std::span<const std::uint8_t> field = GetRowValueAddress(context, row);
    return field.empty() ? 0 : ReadNumber(field, row->type);
}

std::uint32_t GetSavedRowValue(const PrinterContext& context, const ItemRow* row) {
    std::span<const std::uint8_t> field = GetSavedRowValueAddress(context, row);
    return field.empty() ? 0 : ReadNumber(field, row->type);
}

std::uint32_t GetItemValue(const PrinterContext& context, ItemId id, const ItemRow** foundRow) {
    return GetRowValue(context, HandOut(FindItemRow(context, id), foundRow));
}

std::uint32_t GetSavedItemValue(const PrinterContext& context, ItemId id, const ItemRow** foundRow) {
    return GetSavedRowValue(context, HandOut(FindItemRow(context, id), foundRow));
}

std::uint32_t MapValueToValueId(const PrinterContext& context, const ItemRow* row, std::uint32_t value) {
    const ValuePair* pair = FindSupportedPair(context, row, value);
    return pair ? pair->valueId : value;
}

std::uint32_t MapValueIdToValue(const PrinterContext& context, const ItemRow* row, std::uint32_t valueId) {
    const ValueMap* map = MapOf(context, row);
    if (!map)
        return valueId;
    for (const ValuePair& pair : PairsOf(ChooseList(context, *row, *map))) {
        if (static_cast<std::uint16_t>(pair.valueId) == static_cast<std::uint16_t>(valueId))
            return pair.value;
    }
    return valueId;
}

bool IsValueMapped(const PrinterContext& context, const ItemRow* row, std::uint32_t value) {
    return FindSupportedPair(context, row, value) != nullptr;
}

std::uint32_t GetRowValueId(const PrinterContext& context, const ItemRow* row) {
    return MapValueToValueId(context, row, GetRowValue(context, row));
}

std::uint32_t GetItemValueId(const PrinterContext& context, ItemId id, const ItemRow** foundRow) {
    return GetRowValueId(context, HandOut(FindItemRow(context, id), foundRow));
}

std::uint32_t GetSymbolValueId(const PrinterContext& context, SymbolId symbol, const ItemRow** foundRow) {
    return GetRowValueId(context, HandOut(FindItemRowBySymbol(context, symbol), foundRow));
}

std::uint32_t GetControlValueId(const PrinterContext& context, const ControlRecord* control) {
    return control ? GetItemValueId(context, control->item) : 0;
}

void SetRowValue(PrinterContext& context, const ItemRow* row, std::uint32_t value) {
    if (!WriteNumber(GetRowValueAddress(context, row), row ? row->type : 0, value))
        return;
    MarkWritten(context, row);
    if (row->id == Item::kdmScaleH && GetItemValue(context, Item::kdmScaleType) == kScaleTypeUniform)
        SetItemValue(context, Item::kdmScaleV, value);
}

void SetRowValue(PrinterContext& context, const ItemRow* row, std::span<const std::uint8_t> bytes) {
    if (WriteBytes(GetRowValueAddress(context, row), row ? row->type : 0, bytes))
        MarkWritten(context, row);
}

void SetSavedRowValue(PrinterContext& context, const ItemRow* row, std::uint32_t value) {
    WriteNumber(GetSavedRowValueAddress(context, row), row ? row->type : 0, value);
}

void SetItemValue(PrinterContext& context, ItemId id, std::uint32_t value) {
    SetRowValue(context, FindItemRow(context, id), value);
}

void SetSavedItemValue(PrinterContext& context, ItemId id, std::uint32_t value) {
    SetSavedRowValue(context, FindItemRow(context, id), value);
}

void SetRowValueId(PrinterContext& context, const ItemRow* row, std::uint32_t valueId) {
    SetRowValue(context, row, MapValueIdToValue(context, row, valueId));
}

void SetItemValueId(PrinterContext& context, ItemId id, std::uint32_t valueId) {
    SetRowValueId(context, FindItemRow(context, id), valueId);
}

void SetControlValueId(PrinterContext& context, const ControlRecord* control, std::uint32_t valueId) {
    if (control)
        SetItemValueId(context, control->item, valueId);
}

}  // namespace kelm
