/*
 * Edits the designated pages kept in the printer settings, where the entries lie in page order
 * from the front and a page of 0 marks the end. Adding builds the merged list apart, tests it
 * against the limits and only then writes it back. Deleting closes the gap, since entries behind a
 * zero page would no longer be found. Both also store the new count in wdmChapterNum, but after a
 * delete the items for the trays in use stay as they are until RecountChapterTrays runs.
 */
#include "pages/designated/chapter_entries.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "pages/tray_index.h"
#include "settings/designated_pages/designated_pages.h"

namespace kelm::ui {
namespace {

// wdmChapterKind and wdmChapterPrint values.
constexpr std::uint8_t kCopyKind = 0;
constexpr std::uint8_t kPrintOneSided = 1;
constexpr std::uint8_t kPrintTwoSided = 2;

// The items that name the trays the copy entries use, first use first.
constexpr std::array<ItemId, 7> kTraysInUse = {
    Item::wdmChapterUseTray1, Item::wdmChapterUseTray2, Item::wdmChapterUseTray3, Item::wdmChapterUseTray4,
    Item::wdmChapterUseTray5, Item::wdmChapterUseTray6, Item::wdmChapterUseTray7};

// The list is cut to this length with first(), so the value must not exceed the number of entries
// that the settings hold.
std::size_t Capacity(const PrinterContext& context) { return GetItemValue(context, Item::wdmChapterMax); }

// The entries that hold a page: those before the first without one.
std::span<DesignatedPageEntry> UsedEntries(PrinterContext& context) {
    const std::span<DesignatedPageEntry> all = GetDesignatedPages(context).first(Capacity(context));
    // Without a zero page the search stops at the capacity and the whole list counts as used.
    // Pages 4, 9, 0, 12 would give two used entries.
    const auto end = std::ranges::find(all, std::uint16_t{0}, &DesignatedPageEntry::page);
    return all.first(static_cast<std::size_t>(end - all.begin()));
}

// Kind, tray and printing come from the current settings, so all pages of one addition get the
// same values. For kinds other than copy, the tray and printing settings are not taken over.
DesignatedPageEntry NewEntry(const PrinterContext& context, std::uint16_t page) {
    DesignatedPageEntry entry{.page = page,
                              .kind = static_cast<std::uint8_t>(GetItemValue(context, Item::wdmChapterKind))};
    if (entry.kind == kCopyKind) {
        entry.tray = static_cast<std::uint16_t>(GetItemValue(context, Item::wdmChapterTray));
        entry.print = static_cast<std::uint8_t>(GetItemValue(context, Item::wdmChapterPrint));
    }
    return entry;
}

// The old entries and the new pages in page order, a new page replacing an old entry of its page;
// nothing when the result would not fit the list.
std::optional<std::vector<DesignatedPageEntry>> Merge(const PrinterContext& context,
                                                      std::span<const DesignatedPageEntry> old,
                                                      std::span<const std::uint16_t> pages,
                                                      std::size_t capacity) {
    // A two-way merge that needs both inputs ascending and without repeats. Old pages 3 and 7 with
    // new pages 5 and 7 give 3 (old), 5 (new), 7 (new).
    std::vector<DesignatedPageEntry> merged;
    std::size_t o = 0;
    std::size_t n = 0;
    while (o < old.size() || n < pages.size()) {
        // Tested before each append while input remains, so a result of exactly the capacity still
        // passes: with room for 3, the third entry is taken and a fourth makes the merge fail.
        if (merged.size() == capacity)
            return std::nullopt;
        // The <= lets the new page go first on a tie, and the old entry of that page is then
        // skipped instead of following as a duplicate.
        if (n < pages.size() && (o == old.size() || pages[n] <= old[o].page)) {
            if (o < old.size() && old[o].page == pages[n])
                ++o;
            merged.push_back(NewEntry(context, pages[n++]));
        } else {
            merged.push_back(old[o++]);
        }
    }
    return merged;
}

// The distinct trays of the copy entries, first use first; trays of one tray index count once.
std::vector<std::uint16_t> DistinctTrays(const PrinterContext& context,
                                         std::span<const DesignatedPageEntry> entries) {
    const ItemRow* trayRow = FindItemRow(context, Item::wdmChapterTray);
    std::vector<std::uint32_t> indexes;
    std::vector<std::uint16_t> trays;
    for (const DesignatedPageEntry& entry : entries) {
        if (entry.kind != kCopyKind)
            continue;
        // Different stored values can lead to the same tray index. The comparison goes by index,
        // while the list returned keeps the stored value met first.
        const std::uint32_t index = GetTrayIndex(MapValueToValueId(context, trayRow, entry.tray));
        if (std::ranges::find(indexes, index) != indexes.end())
            continue;
        indexes.push_back(index);
        trays.push_back(entry.tray);
    }
    return trays;
}

// A tray cannot feed both one-sided and two-sided designated pages.
bool TwoSidedSharesTray(std::span<const DesignatedPageEntry> entries) {
    // Checks every pair whatever the order: page 3 two-sided and page 8 one-sided from one tray
    // are refused just as the reverse is.
    return std::ranges::any_of(entries, [&](const DesignatedPageEntry& twoSided) {
        return twoSided.print == kPrintTwoSided &&
               std::ranges::any_of(entries, [&](const DesignatedPageEntry& oneSided) {
                   return oneSided.print == kPrintOneSided && oneSided.tray == twoSided.tray;
               });
    });
}

// The model keeps at most seven trays in use.
void StoreTraysInUse(PrinterContext& context, std::span<const std::uint16_t> trays) {
    // Items behind the count keep their former values, so they mean something only up to
    // wdmChapterTrayNum: with two trays, wdmChapterUseTray3 and the later ones are not touched.
    const std::size_t count = std::min(trays.size(), kTraysInUse.size());
    for (std::size_t i = 0; i < count; ++i)
        SetItemValue(context, kTraysInUse[i], trays[i]);
    SetItemValue(context, Item::wdmChapterTrayNum, static_cast<std::uint32_t>(count));
}

}  // namespace

std::uint16_t AddChapterPages(PrinterContext& context, std::span<const std::uint16_t> pages) {
    const std::size_t capacity = Capacity(context);
    const std::optional<std::vector<DesignatedPageEntry>> merged =
        Merge(context, UsedEntries(context), pages, capacity);
    if (!merged)
        return ChapterError::ListFull;
    const std::vector<std::uint16_t> trays = DistinctTrays(context, *merged);
    if (trays.size() > GetItemValue(context, Item::wdmChapterTrayMax))
        return ChapterError::TooManyTrays;
    if (TwoSidedSharesTray(*merged))
        return ChapterError::DuplexSharesTray;

    // Nothing has been written so far, so the returns above leave list, count and trays unchanged.
    // The whole list is cleared before the copy, so that a zero page follows the last merged entry
    // and UsedEntries stops there.
    const std::span<DesignatedPageEntry> list = GetDesignatedPages(context);
    std::ranges::fill(list, DesignatedPageEntry{});
    std::ranges::copy(*merged, list.begin());
    StoreTraysInUse(context, trays);
    SetItemValue(context, Item::wdmChapterNum, static_cast<std::uint32_t>(merged->size()));
    return ChapterError::None;
}

std::size_t DeleteChapterEntry(PrinterContext& context, std::size_t row) {
    const std::span<DesignatedPageEntry> list = GetDesignatedPages(context).first(Capacity(context));
    if (row >= list.size())
        return row;
    std::shift_left(list.begin() + static_cast<std::ptrdiff_t>(row), list.end(), 1);
    // The shift leaves the last slot with its old content. With room for 3, deleting row 0 of
    // pages 2, 5, 8 gives 5, 8, 8, and clearing the last one makes it 5, 8, 0.
    list.back() = {};
    const std::size_t count = UsedEntries(context).size();
    // Has to be read before the next line overwrites the count.
    context.work.savedChapterCount = GetItemValue(context, Item::wdmChapterNum);
    SetItemValue(context, Item::wdmChapterNum, static_cast<std::uint32_t>(count));
    // Deleting row 2 of three entries leaves a count of 2, so row 1 is selected next. Deleting the
    // only entry stays at row 0.
    return row == count && row > 0 ? row - 1 : row;
}

void DeleteAllChapterEntries(PrinterContext& context) {
    std::ranges::fill(GetDesignatedPages(context), DesignatedPageEntry{});
    context.work.savedChapterCount = GetItemValue(context, Item::wdmChapterNum);
    SetItemValue(context, Item::wdmChapterNum, 0);
}

void RecountChapterTrays(PrinterContext& context) {
    StoreTraysInUse(context, DistinctTrays(context, UsedEntries(context)));
}

bool IsChapterRowUsed(PrinterContext& context, std::size_t row) { return row < UsedEntries(context).size(); }

}  // namespace kelm::ui
