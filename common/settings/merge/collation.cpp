/*
 * Sets dmCollate together with its DM_COLLATE bit, for a default DEVMODE and for a merge. Both
 * paths ask IsCollateAvailable first and take the driver's sort switch when no value is named.
 */
#include "settings/merge/collation.h"

#include <windows.h>

#include "kelm/model_ids.h"
#include "model/devmode/public_fields.h"
#include "model/items/item_access.h"
#include "settings/paper/paper_coupling.h"

namespace kelm {
namespace {

std::int16_t CollateOfSortSwitch(const PrinterContext& context) {
    return GetItemValue(context, Item::kdmFuncSelectSort) != 0 ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
}

void SetCollationOff(std::span<std::uint8_t> devmode) {
    SetDevmodeFieldBits(devmode, DM_COLLATE, false);
    PublicField::Collate.Set(devmode, DMCOLLATE_FALSE);
}

}  // namespace

void RepairCollation(PrinterContext& context, std::span<std::uint8_t> devmode) {
    if (!IsCollateAvailable(context)) {
        SetCollationOff(devmode);
        return;
    }
    if (HasDevmodeFields(devmode, DM_COLLATE))
        return;
    PublicField::Collate.Set(devmode, CollateOfSortSwitch(context));
    SetDevmodeFieldBits(devmode, DM_COLLATE);
}

void MergeCollation(PrinterContext& context, std::span<std::uint8_t> current,
                    std::span<const std::uint8_t> incoming) {
    // Starting from off means that a named incoming value other than DMCOLLATE_TRUE ends as
    // DMCOLLATE_FALSE with the bit set. The two spans must not overlap, because incoming is read
    // after this write.
    SetCollationOff(current);
    if (!IsCollateAvailable(context))
        return;
    SetDevmodeFieldBits(current, DM_COLLATE);
    if (!HasDevmodeFields(incoming, DM_COLLATE))
        PublicField::Collate.Set(current, CollateOfSortSwitch(context));
    else if (PublicField::Collate.Get(incoming) == DMCOLLATE_TRUE)
        PublicField::Collate.Set(current, DMCOLLATE_TRUE);
}

}  // namespace kelm
