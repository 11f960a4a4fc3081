#include "settings/designated_pages/designated_pages.h"

#include "kelm/model_ids.h"
#include "model/items/item_access.h"

namespace kelm {

std::span<DesignatedPageEntry> GetDesignatedPages(PrinterContext& context) {
    std::vector<DesignatedPageEntry>& entries = context.work.designatedPages;
    if (entries.empty())
        entries.resize(static_cast<std::size_t>(GetItemValue(context, Item::wdmChapterMax)) + 1);
    return entries;
}

DesignatedPageEntry* GetChapterEntry(PrinterContext& context, std::size_t index) {
    if (index >= GetItemValueId(context, Item::wdmChapterNum))
        return nullptr;
    const std::span<DesignatedPageEntry> entries = GetDesignatedPages(context);
    return index < entries.size() ? &entries[index] : nullptr;
}

}  // namespace kelm
