#include "model/lists/item_lists.h"

#include <algorithm>
#include <array>

#include "kelm/model_ids.h"
#include "model/tables/model_tables.h"

namespace kelm {
namespace {

// A run of consecutive item ids, both ends included.
struct ItemRange {
    ItemId first;
    ItemId last;
};

template <ItemRange... ranges>
constexpr auto ExpandRanges() {
    std::array<ItemId, ((ranges.last - ranges.first + 1) + ...)> ids{};
    std::size_t next = 0;
    for (const ItemRange range : {ranges...}) {
        for (unsigned id = range.first; id <= range.last; ++id) {
            ids[next++] = static_cast<ItemId>(id);
        }
    }
    return ids;
}

constexpr ItemId kNameResolutionForm[] = {Item::dmDeviceName, Item::dmYResolution, Item::dmFormName};

constexpr auto kVersionsTrueTypeCollateDisplay =
    ExpandRanges<ItemRange{Item::dmSpecVersion, Item::dmDriverVersion},
                 ItemRange{Item::dmTTOption, Item::dmCollate},
                 ItemRange{Item::dmLogPixels, Item::dmBitsPerPel}>();

constexpr auto kFontTables = ExpandRanges<ItemRange{Item::kdmFontTableNum, Item::kdmOptionFont}>();

constexpr auto kDevmodeHeader = ExpandRanges<ItemRange{Item::dmDeviceName, Item::dmDriverExtra}>();

constexpr auto kNotInPrinterFile = ExpandRanges<ItemRange{Item::kdmServerLogCode, Item::kdmInstOptionFont},
                                                ItemRange{Item::kdmTray9Paper, Item::kdmTray24Paper},
                                                ItemRange{Item::kdmTray9Media, Item::kdmTray24Media}>();

constexpr auto kSourceOptions =
    ExpandRanges<ItemRange{Item::kdmSourceOptionTypeDuplex, Item::kdmSourceOptionType31}>();

constexpr auto kOutputOptions =
    ExpandRanges<ItemRange{Item::kdmOutputOptionTypeSimple, Item::kdmOutputOption2TypeLCOT},
                 ItemRange{Item::kdmOutputOption3TypeFoldingUnit, Item::kdmOutputOption4Type31}>();

constexpr auto kTrayFieldsAndOrientations =
    ExpandRanges<ItemRange{Item::kdmTrayField0, Item::kdmTrayOrient31}>();

constexpr auto kTrueTypeAndCollate = ExpandRanges<ItemRange{Item::dmTTOption, Item::dmCollate}>();
constexpr auto kLogPixelsAndBitsPerPel = ExpandRanges<ItemRange{Item::dmLogPixels, Item::dmBitsPerPel}>();
constexpr ItemId kYResolution[] = {Item::dmYResolution};
constexpr ItemId kFormName[] = {Item::dmFormName};

constexpr std::array<ItemGroup, kItemGroupCount> kItemGroups = {{
    {kNameResolutionForm},
    {kVersionsTrueTypeCollateDisplay},
    {kFontTables},
    {kDevmodeHeader},
    {kDevmodeHeader},
    {kNotInPrinterFile},
    {kSourceOptions},
    {kOutputOptions},
    {kTrayFieldsAndOrientations},
    {kTrueTypeAndCollate},
    {kLogPixelsAndBitsPerPel},
    {kYResolution},
    {kFormName},
}};

static_assert(kFontTables.size() == 6 && kNotInPrinterFile.size() == 43 && kOutputOptions.size() == 128);

}  // namespace

const ItemGroup* GetItemGroup(std::size_t index) {
    return index < kItemGroups.size() ? &kItemGroups[index] : nullptr;
}

bool IsItemInGroup(std::size_t index, ItemId item) { return ListHasValue(GetItemGroup(index), item); }

const BuiltInValueList* FindBuiltInValueList(ItemId item) {
    for (const BuiltInValueList& list : GetBuiltInValueLists()) {
        if (list.item == 0) {
            break;
        }
        if (list.item == item) {
            return &list;
        }
    }
    return nullptr;
}

bool ListHasValue(const BuiltInValueList* list, std::int32_t value) {
    return list != nullptr && std::ranges::find(list->values, value) != list->values.end();
}

bool ListHasValue(const ItemGroup* group, ItemId item) {
    return group != nullptr && std::ranges::find(group->items, item) != group->items.end();
}

bool IsBuiltInValue(ItemId item, std::int32_t value) {
    return ListHasValue(FindBuiltInValueList(item), value);
}

std::span<const std::int16_t> GetFallbackPaperSizes() { return {}; }

bool IsFallbackPaperSize(std::int16_t paperSize) {
    const std::span<const std::int16_t> sizes = GetFallbackPaperSizes();
    return std::ranges::find(sizes, paperSize) != sizes.end();
}

}  // namespace kelm
