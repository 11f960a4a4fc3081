#include "settings/job_control/job_control_items.h"

#include <algorithm>
#include <array>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/lists/feature_switches.h"

namespace kelm {
namespace {

struct KindItem {
    std::uint32_t kind;
    ItemId item;
};

constexpr std::array<KindItem, 8> kKindItems = {{
    {JobControlKind::UserCode, Item::kdmUserCode},
    {JobControlKind::OwnerName, Item::kdmOwnerName},
    {JobControlKind::JobPassword, Item::kdmJOBPassword},
    {JobControlKind::UserId, Item::kdmUserID},
    {JobControlKind::DocumentName, Item::kdmDocumentName},
    {JobControlKind::TelNo, Item::kdmTelNo},
    {JobControlKind::TelLine, Item::kdmTelLine},
    {JobControlKind::StoredPassword, Item::kdmStoredPassword},
}};

}  // namespace

void ClearJobControlItems(PrinterContext& context, std::uint32_t kindMask) {
    if (!IsJobControlFeatureOn() || context.settings == nullptr)
        return;
    for (const KindItem& entry : kKindItems) {
        if ((kindMask & entry.kind) == 0)
            continue;
        if (const ItemRow* row = FindItemRow(context, entry.item)) {
            std::span<std::uint8_t> field = GetRowValueAddress(context, row);
            std::fill(field.begin(), field.end(), std::uint8_t{0});
        }
    }
}

}  // namespace kelm
