// Compiled-in lists of items and values: the item groups that settings code loads, saves, merges or
// clears together, the values an item may carry whatever the description offers, and the paper
// sizes that fall back to a standard paper.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kelm/model.h"

namespace kelm {

// Indexes of the item groups.
namespace ItemGroupIndex {
enum : std::size_t {
    NameResolutionForm = 0,              // dmDeviceName, dmYResolution, dmFormName
    VersionsTrueTypeCollateDisplay = 1,  // the two versions, dmTTOption, dmCollate, dmLogPixels, dmBitsPerPel
    FontTables = 2,                      // the font-table items, never saved as plain items
    DevmodeHeaderForPackages = 3,        // dmDeviceName-dmDriverExtra, left out of package sections
    DevmodeHeaderForWholeFiles = 4,      // dmDeviceName-dmDriverExtra, left out of whole-file loads
    NotInPrinterFile = 5,                // user code, font tables, paper and media of trays 9-24
    SourceOptions = 6,
    OutputOptions = 7,
    TrayFieldsAndOrientations = 8,
    TrueTypeAndCollate = 9,
    LogPixelsAndBitsPerPel = 10,
    YResolution = 11,
    FormName = 12,
};
}  // namespace ItemGroupIndex

inline constexpr std::size_t kItemGroupCount = 13;

struct ItemGroup {
    std::span<const ItemId> items;
};

// The group of an index below kItemGroupCount, else null.
const ItemGroup* GetItemGroup(std::size_t index);

// True when the group of `index` exists and holds the item.
bool IsItemInGroup(std::size_t index, ItemId item);

// The built-in value list of an item, or null when it has none (and for item 0).
const BuiltInValueList* FindBuiltInValueList(ItemId item);

// True when the list exists and holds the value.
bool ListHasValue(const BuiltInValueList* list, std::int32_t value);
// True when the group exists and holds the item.
bool ListHasValue(const ItemGroup* group, ItemId item);

// True when the item has a built-in value list that holds the value.
bool IsBuiltInValue(ItemId item, std::int32_t value);

// DEVMODE paper sizes that the printer replaces by a standard paper; the list is empty.
std::span<const std::int16_t> GetFallbackPaperSizes();

// True when the paper size is in the fallback list.
bool IsFallbackPaperSize(std::int16_t paperSize);

}  // namespace kelm
