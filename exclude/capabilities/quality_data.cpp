// KELMDrvSaveQualityData and KELMDrvRestoreQualityData: the context's settings kept whole, and
// their quality settings put back later.
#include <array>

#include "capabilities/capability_dispatch.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"

namespace kelm {
namespace {

// Rows of the user quality sheet besides the quality class.
constexpr std::uint16_t kQualitySheetClass = 0x20;
constexpr std::uint16_t kQualityClasses = ItemClass::Quality | kQualitySheetClass;

// The macro items follow the quality class, the switch that selects them last.
constexpr std::array<ItemId, 3> kMacroItems{Item::kdmPrintMacro, Item::kdmBalanceMacro,
                                            Item::kdmUseUserMacro};

bool HasSavedCopy(const ApiContext* api) {
    return api != nullptr && api->context != nullptr && api->context->settings != nullptr &&
           api->extension != nullptr && api->extension->savedSettings != nullptr;
}

// Writes the row's value of the saved copy into the current settings, without rules.
void RestoreRow(PrinterContext& context, const SettingsBuffer& saved, const ItemRow* row) {
    if (row == nullptr)
        return;
    if (IsNumberType(row->type) || IsBitType(row->type))
        SetRowValue(context, row, GetBufferRowValue(saved, row));
    else
        SetRowValue(context, row, GetBufferRowValueAddress(saved, row));
}

}  // namespace

std::int32_t SaveQualityData(ApiContext* api) {
    if (!HasSavedCopy(api))
        return 0;
    *api->extension->savedSettings = *api->context->settings;
    return 1;
}

std::int32_t RestoreQualityData(ApiContext* api) {
    if (!HasSavedCopy(api))
        return 0;
    PrinterContext& context = *api->context;
    const SettingsBuffer& saved = *api->extension->savedSettings;
    for (const ItemRow& row : context.tables->items) {
        if (row.classFlags & kQualityClasses)
            RestoreRow(context, saved, &row);
    }
    for (const ItemId item : kMacroItems)
        RestoreRow(context, saved, FindItemRow(context, item));
    return 1;
}

}  // namespace kelm
