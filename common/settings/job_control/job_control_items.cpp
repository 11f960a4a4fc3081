/*
 * Empties job data in the current settings by walking one constant table, whose rows tie a mask
 * bit to the library's number, a settings item and a buffer size. JobControlKinds hands out a view
 * of that same table, so its row order is the order seen both by the clearing loop and by callers.
 */
#include "settings/job_control/job_control_items.h"

#include <algorithm>
#include <array>

#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/lists/feature_switches.h"

namespace kelm {
namespace {

// Texts travel in twice the bytes of their 8-bit items; a number and the driver's texts in 32.
constexpr std::uint16_t kShortTextBytes = 18;
constexpr std::uint16_t kNameBytes = 34;
constexpr std::uint16_t kTelNoBytes = 130;
constexpr std::uint16_t kDriverTextBytes = 32;
constexpr std::uint16_t kNumberBytes = 4;

constexpr std::array<JobControlKindRow, 11> kKinds = {{
    {JobControlKind::UserCode, JobControlData::UserCode, Item::kdmUserCode, kShortTextBytes},
    {JobControlKind::OwnerName, JobControlData::OwnerName, Item::kdmOwnerName, kNameBytes},
    {JobControlKind::JobPassword, JobControlData::JobPassword, Item::kdmJOBPassword, kShortTextBytes},
    {JobControlKind::UserId, JobControlData::UserId, Item::kdmUserID, kShortTextBytes},
    {JobControlKind::DocumentName, JobControlData::DocumentName, Item::kdmDocumentName, kNameBytes},
    {JobControlKind::TelNo, JobControlData::TelNo, Item::kdmTelNo, kTelNoBytes},
    {JobControlKind::TelLine, JobControlData::TelLine, Item::kdmTelLine, kDriverTextBytes},
    {JobControlKind::StoredPassword, JobControlData::StoredPassword, Item::kdmStoredPassword,
     kShortTextBytes},
    {JobControlKind::LanguageName, JobControlData::LanguageName, 0, kDriverTextBytes},
    {JobControlKind::DriverVersion, JobControlData::DriverVersion, Item::wdmDriverVersion, kDriverTextBytes},
    {JobControlKind::LanguageId, JobControlData::LanguageId, Item::kdmLanguageID, kNumberBytes},
}};

}  // namespace

std::span<const JobControlKindRow> JobControlKinds() { return kKinds; }

void ClearJobControlItems(PrinterContext& context, std::uint32_t kindMask) {
    if (!IsJobControlFeatureOn() || context.settings == nullptr)
        return;
    for (const JobControlKindRow& kind : kKinds) {
        // The driver's own kinds are skipped even when their bits are set: a mask of 0x104 empties
        // the job password and passes over the language name, whose item 0 is therefore never
        // looked up.
        if ((kindMask & kind.mask) == 0 || !IsJobItemKind(kind))
            continue;
        // An item without a row is passed over, and the loop goes on with the remaining kinds.
        if (const ItemRow* row = FindItemRow(context, kind.item)) {
            // The span is a view of the stored value, so the fill changes the settings in place.
            std::span<std::uint8_t> field = GetRowValueAddress(context, row);
            std::fill(field.begin(), field.end(), std::uint8_t{0});
        }
    }
}

}  // namespace kelm
