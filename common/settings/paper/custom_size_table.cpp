#include "settings/paper/custom_size_table.h"

#include <algorithm>
#include <array>

#include "kelm/model_ids.h"
#include "model/derived/paper_sources.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "settings/resources/resource_libraries.h"
#include "settings/stored_lists/custom_sizes.h"

namespace kelm {
namespace {

constexpr std::size_t kStoredCustomRows = 10;
constexpr std::size_t kUserSizeRow = 10;
constexpr std::size_t kPrintSizeRow = 11;

// The items a row is copied into.
struct FreeSizeItems {
    ItemId name;
    ItemId width;
    ItemId length;
    ItemId tray;
    ItemId orientation;
};

constexpr FreeSizeItems kFreeSizeItems = {Item::wdmFreeSizeName, Item::wdmFreeSizeWidth,
                                          Item::wdmFreeSizeLength, Item::wdmFreeSizeTray,
                                          Item::wdmFreeSizeOrient};
constexpr FreeSizeItems kSrcFreeSizeItems = {Item::wdmSrcFreeSizeName, Item::wdmSrcFreeSizeWidth,
                                             Item::wdmSrcFreeSizeLength, Item::wdmSrcFreeSizeTray,
                                             Item::wdmSrcFreeSizeOrient};

const FreeSizeItems& ItemsOf(FreeSizeItemSet set) {
    return set == FreeSizeItemSet::Stored ? kFreeSizeItems : kSrcFreeSizeItems;
}

constexpr std::size_t kUserNameChars = 64;  // more than the name items hold

constexpr std::uint32_t kPaperCodeMask = 0xffff;
constexpr std::size_t kSpecialNameChars = 32;  // the name of rows 10 and 11, terminator included
constexpr std::uint32_t kPaperCustomSizeString = 752;
constexpr std::uint32_t kPrintCustomSizeString = 753;

// The items a row of the two special sizes is filled from; they have no name item.
struct SpecialSizeItems {
    std::uint32_t code;
    std::uint32_t nameString;
    ItemId width;
    ItemId length;
    ItemId tray;
    ItemId orientation;
};

constexpr std::array<SpecialSizeItems, 2> kSpecialSizes = {{
    {PaperCode::CustomEntered, kPaperCustomSizeString, Item::kdmPaperFreeSizeWidth,
     Item::kdmPaperFreeSizeLength, Item::kdmPaperFreeSizeTray, Item::kdmPaperFreeSizeOrient},
    {PaperCode::CustomOutput, kPrintCustomSizeString, Item::kdmPrintFreeSizeWidth,
     Item::kdmPrintFreeSizeLength, Item::kdmPrintFreeSizeTray, Item::kdmPrintFreeSizeOrient},
}};

void CopyRowToItems(PrinterContext& context, const CustomSizeRow& row, const FreeSizeItems& items) {
    SetRowString(context, FindItemRow(context, items.name), row.userName);
    SetItemValueId(context, items.width, row.width);
    SetItemValueId(context, items.length, row.length);
    SetItemValue(context, items.tray, row.tray);
    SetItemValue(context, items.orientation, row.orientation);
}

}  // namespace

std::optional<std::size_t> GetFreeSizeRowOfPaper(std::uint32_t code) {
    code &= kPaperCodeMask;
    if (code >= static_cast<std::uint32_t>(PaperCode::StoredCustom1) &&
        code <= static_cast<std::uint32_t>(PaperCode::StoredCustom10))
        return code - PaperCode::StoredCustom1;
    if (code == static_cast<std::uint32_t>(PaperCode::CustomEntered))
        return kUserSizeRow;
    if (code == static_cast<std::uint32_t>(PaperCode::CustomOutput))
        return kPrintSizeRow;
    return std::nullopt;
}

bool IsStoredFreeSizePaper(std::uint32_t code) {
    code &= kPaperCodeMask;
    return code >= static_cast<std::uint32_t>(PaperCode::StoredCustom1) &&
           code <= static_cast<std::uint32_t>(PaperCode::StoredCustom10);
}

void CopyFreeSizeName(PrinterContext& context, std::uint32_t code, std::span<wchar_t> slot) {
    const CustomSizeRow* row = RefreshFreeSizeRow(context, code);
    if (row == nullptr || slot.empty())
        return;
    const std::size_t length = std::min(row->userName.size(), slot.size() - 1);
    std::copy_n(row->userName.begin(), length, slot.begin());
    slot[length] = L'\0';
}

static_assert(kStoredCustomRows == PaperCode::StoredCustom10 - PaperCode::StoredCustom1 + 1);
static_assert(kPrintSizeRow + 1 == kCustomSizeTableRows);

void FillFreeSizeRowFromItems(PrinterContext& context, std::uint32_t code, CustomSizeRow& row) {
    for (const SpecialSizeItems& special : kSpecialSizes) {
        if (special.code != code)
            continue;
        std::array<wchar_t, kSpecialNameChars> name{};
        LoadResourceString(context, special.nameString, name, true);
        row.displayName = name.data();
        row.width = GetItemValueId(context, special.width);
        row.length = GetItemValueId(context, special.length);
        row.tray = static_cast<std::uint16_t>(GetItemValue(context, special.tray));
        row.orientation = static_cast<std::uint16_t>(GetItemValue(context, special.orientation));
    }
}

const CustomSizeRow* RefreshFreeSizeRow(PrinterContext& context, std::uint32_t code) {
    const std::optional<std::size_t> index = GetFreeSizeRowOfPaper(code);
    if (!index)
        return nullptr;
    if (*index < kStoredCustomRows)
        EnsureFreeSizeTable(context);
    CustomSizeRow& row = context.work.customSizes[*index];
    FillFreeSizeRowFromItems(context, code, row);
    return &row;
}

void ReadFreeSizeItems(const PrinterContext& context, FreeSizeItemSet set, CustomSizeRow& row) {
    const FreeSizeItems& items = ItemsOf(set);
    std::array<wchar_t, kUserNameChars> name{};
    GetRowString(context, FindItemRow(context, items.name), name);
    row.userName = name.data();
    row.width = GetItemValueId(context, items.width);
    row.length = GetItemValueId(context, items.length);
    row.tray = static_cast<std::uint16_t>(GetItemValue(context, items.tray));
    row.orientation = static_cast<std::uint16_t>(GetItemValue(context, items.orientation));
}

void ClearFreeSizeItems(PrinterContext& context, FreeSizeItemSet set, bool keepTrayAndOrientation) {
    const FreeSizeItems& items = ItemsOf(set);
    for (ItemId id : {items.name, items.width, items.length})
        SetRowValue(context, FindItemRow(context, id), 0);
    if (keepTrayAndOrientation)
        return;
    SetItemValue(context, items.tray, 0);
    SetItemValue(context, items.orientation, 0);
}

void ApplyFreeSizeRow(PrinterContext& context, const CustomSizeRow& row) {
    CopyRowToItems(context, row, kFreeSizeItems);
}

void ApplySrcFreeSizeRow(PrinterContext& context, const CustomSizeRow& row) {
    CopyRowToItems(context, row, kSrcFreeSizeItems);
}

}  // namespace kelm
