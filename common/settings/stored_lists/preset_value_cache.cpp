// The per-preset value cache: for presets 0-15, the raw values of every preset-class and
// stamp-class row in item-table order, each row taking its value size, so that applying a preset
// again copies memory and reads no file. The preset keys name the slots.
#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#include "model/items/item_access.h"
#include "settings/stored_lists/presets.h"

namespace kelm {
namespace {

constexpr std::uint16_t kCachedClasses = ItemClass::Preset | ItemClass::Stamp;

bool IsCachedRow(const ItemRow& row) { return (row.classFlags & kCachedClasses) != 0; }

std::optional<std::size_t> FindSlot(std::wstring_view key) {
    for (int index = 0; index < kPresetSlots; ++index) {
        if (FormatPresetKey(index) == key)
            return static_cast<std::size_t>(index);
    }
    return std::nullopt;
}

std::size_t CacheBlockSize(const PrinterContext& context) {
    std::size_t size = 0;
    for (const ItemRow& row : context.tables->items) {
        if (IsCachedRow(row))
            size += row.size;
    }
    return size;
}

// A slot that cannot be allocated is left empty: the preset is then read from its file again.
void StoreSlot(PrinterContext& context, std::vector<std::uint8_t>& slot) {
    if (slot.empty()) {
        try {
            slot.assign(CacheBlockSize(context), 0);
        } catch (const std::bad_alloc&) {
            slot = {};
            return;
        }
    }
    std::size_t offset = 0;
    for (const ItemRow& row : context.tables->items) {
        if (!IsCachedRow(row))
            continue;
        std::span<const std::uint8_t> value = GetRowValueAddress(std::as_const(context), &row);
        std::copy_n(value.begin(), std::min<std::size_t>(value.size(), row.size), slot.begin() + offset);
        offset += row.size;
    }
}

// A one-bit row shares its field with other items: only its own bit comes back.
void RestoreRow(std::span<std::uint8_t> field, std::span<const std::uint8_t> cached, const ItemRow& row) {
    const std::size_t count = std::min(field.size(), cached.size());
    if (!IsBitType(row.type)) {
        std::copy_n(cached.begin(), count, field.begin());
        return;
    }
    const unsigned bit = BitIndex(row.type);
    const std::size_t byte = bit / 8;
    if (byte >= count)
        return;
    const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
    field[byte] = static_cast<std::uint8_t>((field[byte] & ~mask) | (cached[byte] & mask));
}

bool RestoreSlot(PrinterContext& context, const std::vector<std::uint8_t>& slot) {
    if (slot.empty())
        return false;
    std::span<const std::uint8_t> block(slot);
    std::size_t offset = 0;
    for (const ItemRow& row : context.tables->items) {
        if (!IsCachedRow(row))
            continue;
        if (offset + row.size > block.size())
            break;
        RestoreRow(GetRowValueAddress(context, &row), block.subspan(offset, row.size), row);
        offset += row.size;
    }
    return true;
}

}  // namespace

std::wstring FormatPresetKey(int index, PresetKeyPart part) {
    std::wstring key = L"PresetList" + std::to_wstring(index);
    if (part == PresetKeyPart::Name)
        key += L"Name";
    else if (part == PresetKeyPart::Comment)
        key += L"Comment";
    return key;
}

bool UsePresetValueCache(PrinterContext& context, std::wstring_view key, PresetCacheOperation operation) {
    auto& slots = context.work.presetCache;
    switch (operation) {
        case PresetCacheOperation::Forget:
        case PresetCacheOperation::Free:
            slots = {};
            return false;
        case PresetCacheOperation::Restore:
        case PresetCacheOperation::Store:
            break;
    }
    if (context.settings == nullptr || context.tables == nullptr)
        return false;
    std::optional<std::size_t> slot = FindSlot(key);
    if (!slot)
        return false;
    if (operation == PresetCacheOperation::Store) {
        StoreSlot(context, slots[*slot]);
        return false;
    }
    return RestoreSlot(context, slots[*slot]);
}

void FreePresetValueCache(PrinterContext& context) {
    UsePresetValueCache(context, {}, PresetCacheOperation::Free);
}

}  // namespace kelm
