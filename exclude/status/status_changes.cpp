// What a done set brings about: the rules that follow from it, and the identifiers whose
// settings it changed.
#include <windows.h>

#include <initializer_list>
#include <span>

#include "api/api_levels.h"
#include "api/settings_state.h"
#include "capabilities/capability_dispatch.h"
#include "kelm/model_ids.h"
#include "model/devmode/public_fields.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_access.h"
#include "settings/extensions/page_items.h"
#include "settings/merge/public_fields.h"
#include "settings/persistence/printer_data_store.h"
#include "status/status_dispatch.h"
#include "status/status_family.h"

namespace kelm {
namespace {

using namespace Item;

// Capability: the highest separation-sheet cycle, offered with the separation sheet.
inline constexpr std::uint32_t kCapabilitySeparationCycle = 76;
// The job-type page's command that re-derives the separation sheet from the copies.
inline constexpr std::uint16_t kSeparationPageCommand = 901;
inline constexpr std::uint32_t kUserPaperSize = 256;
// Below this level a colour-plane set also switches kdmUseUserMacro on, at the end of
// ComputeStatusChanges.
inline constexpr std::int32_t kWideBitmapLevel = 6;
inline constexpr std::uint32_t kPaperExtentFields = DM_PAPERLENGTH | DM_PAPERWIDTH;

// A view into the settings, not a copy: what is written through it changes the context directly.
// The settings must hold at least kDevmodeSize bytes.
std::span<std::uint8_t> CurrentDevmode(PrinterContext& context) {
    return std::span<std::uint8_t>(context.settings->bytes).first(kDevmodeSize);
}

// Valid only for a record with the common value layout, so the caller tests the identifier first.
const KELM_STATUS_VALUE& ValueOf(const void* record) {
    return *static_cast<const KELM_STATUS_VALUE*>(record);
}

// Runs in list order, so the rules of a later item see what those of an earlier one have changed.
void RunRules(PrinterContext& context, std::initializer_list<ItemId> items) {
    for (const ItemId item : items)
        RunItemTransacts(context, item);
}

// The rules of an item run with a work flag raised, as the sheets raise it.
void RunRulesFlagged(PrinterContext& context, ItemId flag, std::initializer_list<ItemId> items) {
    // The flag must be up while the rules run and down again afterwards, or later rules would run
    // as if still inside this step. It ends at 0 whatever it held before.
    SetItemValue(context, flag, 1);
    RunRules(context, items);
    SetItemValue(context, flag, 0);
}

// The job texts whose rules follow a job-type set, by the job type and the fields it carried.
void RunJobTypeRules(PrinterContext& context, const KELM_JOB_TYPE_STATUS& record) {
    // A field bit tells that the record carried that text; without it the rules of the text do not
    // run. A stored job can run up to four: user ID, stored password, owner and document name.
    const std::uint32_t type = record.jobType;
    const std::uint32_t fields = record.fields;
    // Relies on the numeric order of the job types: those up to and including KELM_JOB_STORED can
    // carry a user ID.
    if (type <= KELM_JOB_STORED && (fields & KELM_JOB_FIELD_USER_ID) != 0)
        RunItemTransacts(context, kdmUserID);
    if (type == KELM_JOB_LOCKED && (fields & (KELM_JOB_FIELD_PASSWORD | KELM_JOB_FIELD_LONG_PASSWORD)) != 0)
        RunItemTransacts(context, kdmJOBPassword);
    if (type == KELM_JOB_STORED) {
        if ((fields & (KELM_JOB_FIELD_STORED_PASSWORD | KELM_JOB_FIELD_LONG_STORED_PASSWORD)) != 0)
            RunItemTransacts(context, kdmStoredPassword);
        if ((fields & KELM_JOB_FIELD_OWNER) != 0)
            RunItemTransacts(context, kdmOwnerName);
        if ((fields & KELM_JOB_FIELD_DOCUMENT) != 0)
            RunItemTransacts(context, kdmDocumentName);
    }
    if (type == KELM_JOB_MERGE && (fields & KELM_JOB_FIELD_MERGE_FILE) != 0)
        RunItemTransacts(context, kdmMergeFileName);
    if (type == KELM_JOB_FORM_OVERLAY && (fields & KELM_JOB_FIELD_OVERLAY) != 0)
        RunItemTransacts(context, wdmOvlPath);
}

bool HasSeparationSheet(ApiContext& api) {
    return IsCapabilityOffered(api, kCapabilitySeparationCycle) &&
           GetItemValue(*api.context, kdmExtOutput2SeparationSheet) != 0;
}

// Runs after the rules of the row's main item and adds the items those do not cover. Identifiers
// without a case need nothing more.
void RunFollowUpRules(ApiContext& api, const StatusRow& row, const void* record) {
    PrinterContext& context = *api.context;
    switch (row.id) {
        case KELM_STATUS_COPIES:
        case KELM_STATUS_SORT:
            // The page command runs only if the separation sheet is offered and switched on and
            // the derived page item agrees; otherwise a new copy count or sort leaves the sheet
            // alone.
            if (HasSeparationSheet(api) && EvaluatePageDerivedItem(context, wdmJudgeHookUcf90) != 0)
                DispatchPageCommand(context, kSeparationPageCommand);
            break;
        case KELM_STATUS_JOB_TYPE:
            RunJobTypeRules(context, *static_cast<const KELM_JOB_TYPE_STATUS*>(record));
            break;
        case KELM_STATUS_SCALE: {
            RunItemTransacts(context, kdmScaleType);
            // Read after the rules of the scale type have run, because they may have changed it.
            // Type 1 then runs the horizontal factor, type 3 the vertical and then the horizontal
            // one, and other types neither.
            const std::uint32_t type = GetItemValue(context, kdmScaleType);
            if (type == 1)
                RunItemTransacts(context, kdmScaleH);
            else if (type == 3)
                RunRules(context, {kdmScaleV, kdmScaleH});
            break;
        }
        case KELM_STATUS_NUP:
            RunRules(context, {kdmNUPPOSTKind, kdmNUPType});
            break;
        case KELM_STATUS_DUPLEX:
            RunItemTransacts(context, kdmDuplexType);
            break;
        case KELM_STATUS_STAPLE:
            RunItemTransacts(context, kdmStapleType);
            break;
        case KELM_STATUS_PUNCH:
            RunItemTransacts(context, kdmPunchType);
            break;
        case KELM_STATUS_COLOR_PLANES:
            RunRules(context, {kdmPlaneUseCMYKMagenta, kdmPlaneUseCMYKYellow, kdmPlaneUseCMYKBlack});
            break;
        case KELM_STATUS_FOLD:
            RunItemTransacts(context, kdmFoldType);
            break;
        case KELM_STATUS_QUALITY_MACROS:
            RunRulesFlagged(context, wdmCtrlWorkPrompt,
                            {kdmUseUserMacro, kdmPrintMacro, kdmBalanceMacro, kdmUserPrintMacro});
            break;
        case KELM_STATUS_MEDIA_TYPE:
            RunRulesFlagged(context, wdmUIStart, {kdmMediaType});
            break;
        default:
            break;
    }
}

// The public DEVMODE follows the items; a user paper size keeps the extent it had (or the one the
// paper-size record asked for).
void CouplePaperFields(ApiContext& api, const StatusRow& row, const void* record) {
    PrinterContext& context = *api.context;
    // The paper size and extent are read before the sync below, so that the old extent is still at
    // hand to be put back.
    const bool userPaper = GetItemValue(context, dmPaperSize) == kUserPaperSize;
    const std::uint32_t width = GetItemValue(context, dmPaperWidth);
    const std::uint32_t length = GetItemValue(context, dmPaperLength);
    const std::span<std::uint8_t> devmode = CurrentDevmode(context);
    SyncPublicFieldsFromItems(devmode, context, RecoupleMode::UserInterface);
    // An extent asked for by the record wins over the kept one. The other branch serves sets of
    // other identifiers made while the user size was selected.
    if (row.id == KELM_STATUS_PAPER_SIZE && ValueOf(record).value == kUserPaperSize) {
        SetCustomPaperFromRecord(api, ValueOf(record));
    } else if (userPaper) {
        SetItemValue(context, dmPaperWidth, width);
        SetItemValue(context, dmPaperLength, length);
        // Marks the extent as valid and the paper size as not, so that the DEVMODE describes the
        // paper by its length and width rather than by a size number.
        SetDevmodeFieldBits(devmode, kPaperExtentFields);
        SetDevmodeFieldBits(devmode, DM_PAPERSIZE, false);
    }
}

}  // namespace

// Runs after the handler has written its items. The order matters: rules first, then the public
// DEVMODE, then revalidation, and the bitmap last, because each step can move values that the next
// one reads.
void ComputeStatusChanges(ApiContext& api, const StatusRow& row, const void* record, std::uint8_t* changed) {
    PrinterContext& context = *api.context;
    // Without a saved copy there is nothing to compare with: no rules run and the bitmap stays as
    // the caller passed it.
    if (context.saved == nullptr)
        return;
    // The main item's rules come first, since the follow-up rules read items that they may have
    // changed.
    if (row.mainItem != 0)
        RunItemTransacts(context, row.mainItem);
    RunFollowUpRules(api, row, record);
    StoreSettingItem(context.printer, context, FindItemRow(context, kdmPrnMethod));
    CouplePaperFields(api, row, record);
    if (CurrentApiLevel() < kWideBitmapLevel && row.id == KELM_STATUS_COLOR_PLANES)
        SetItemValue(context, kdmUseUserMacro, 1);
    // Has to come before the marking, so that values moved by the revalidation are reported too.
    RevalidateKeepingFinishing(api);
    // The bitmap is optional; the rules and the revalidation above take effect without it.
    if (changed != nullptr)
        MarkChangedStatuses(api, row, record, changed);
}

}  // namespace kelm
