#include "settings/context/saved_settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kelm/model_ids.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_access.h"

namespace kelm {
namespace {

// One font table of the saved copy, from the current table and its count item. Counts are
// unsigned 16-bit.
template <class Row>
void SaveFontTable(PrinterContext& context, std::vector<Row> FontTables::*table, ItemId countItem,
                   ItemId rowsItem) {
    const std::vector<Row>& rows = context.fonts.*table;
    const auto count = static_cast<std::uint16_t>(GetItemValue(context, countItem));
    const std::size_t kept = std::min<std::size_t>(count, rows.size());
    (context.savedFonts.*table).assign(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(kept));
    SetSavedItemValue(context, countItem, static_cast<std::uint32_t>(kept));
    SetSavedItemValue(context, rowsItem, 0);
}

}  // namespace

bool SaveSettingsCopy(PrinterContext& context) {
    if (!context.saved || !context.settings)
        return false;
    *context.saved = *context.settings;
    SaveFontTable(context, &FontTables::substitution, Item::kdmFontTableNum, Item::kdmFontTable);
    SaveFontTable(context, &FontTables::deviceFonts, Item::kdmDeviceFontNum, Item::kdmDeviceFont);
    SaveFontTable(context, &FontTables::optionFonts, Item::kdmOptionFontNum, Item::kdmOptionFont);
    return true;
}

bool FreeSavedFontLists(PrinterContext& context) {
    if (!context.saved)
        return false;
    context.savedFonts = FontTables{};
    return true;
}

void ResetToSavedSettings(PrinterContext& context) {
    if (context.settings && context.saved) {
        *context.settings = *context.saved;
        context.fonts = context.savedFonts;
    }
    context.currentPage = 0;
    context.work.snapshots.clear();
    context.work.stashedFontTable.reset();
    context.work.pageRequests = 0;
    context.work.settingsChanged = false;
    for (ItemState& state : context.itemStates)
        state.flags &= static_cast<std::uint16_t>(~ItemStateFlag::ChangeMask);
    // The page extensions' private data is the last caller's sheet state too: start it afresh.
    UnloadPageExtensions(context);
    LoadPageExtensions(context);
}

}  // namespace kelm
