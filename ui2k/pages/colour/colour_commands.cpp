// The command codes of the colour module: rebinding the colour controls to the adjustment target,
// and the profile commands that need the pages (the full-list warning, the selection after a
// delete or an add, the refresh of the page). The stored-profile commands that need no window are
// the core's.
#include <windows.h>

#include <algorithm>

#include "engine/control_types.h"
#include "engine/item_marks.h"
#include "engine/page_refresh.h"
#include "kelm/model_ids.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "pages/colour/colour_controls.h"
#include "pages/colour/colour_matching.h"
#include "settings/colour_profiles/colour_profiles.h"
#include "settings/extensions/extension_modules.h"
#include "settings/merge/public_fields.h"
#include "settings/resources/messages.h"

namespace kelm::ui {
namespace {

namespace Command {
// The text, line and photo codes must stay consecutive and in the order of kdmAdjustObject,
// because the object is computed by subtracting the first code of the group. The dialog-message
// code sends 104 to 106 and 108 through constants of its own, which must change along with these.
enum : std::uint16_t {
    ClearQualityMode = 100,
    BindText = 101,
    BindLine = 102,
    BindPhoto = 103,
    SelectText = 104,
    SelectLine = 105,
    SelectPhoto = 106,
    BindAll = 107,
    SelectAll = 108,
    SelectObject = 109,
    BindIntent = 110,
    AddProfile = 111,
    DeleteProfile = 112,
    SaveSelectedThroughTable = 122,
    AddThroughTable = 123,
    // Bounds of the range passed on to the core, not commands themselves. The first has the same
    // value as AddProfile, so the two cannot both be case labels of one switch.
    FirstProfileCommand = 111,
    LastProfileCommand = 124,
};
}

constexpr std::uint32_t kProfileListFull = 10079;
// kdmAdjustObject: text, line art, photographs.
constexpr std::uint32_t kLastObject = 2;
// The quality-mode combo names no set.
constexpr std::int16_t kNoQualityMode = -1;

// Clears the choice in the stored item and, when the dialog is open, in the visible combo too, so
// that the two agree.
void ClearQualityMode(PrinterContext& context) {
    PageState* page = FindPageState(context, Dialog::KLX_IDD_DIALOG_USER_PQC);
    ControlState* combo = page != nullptr ? FindControlState(*page, ColourControl::QualityMode) : nullptr;
    if (combo == nullptr)
        return;
    // A combo that has no row yet falls back to a lookup by item id.
    const ItemRow* row = combo->itemRow != nullptr
                             ? combo->itemRow
                             : FindItemRow(context, Item::KLX_IDC_USER_QUALITY_CHOICE_MODE);
    // The cast turns -1 into 65535, the 16-bit form; sign extension to a wider unsigned type would
    // give 0xFFFFFFFF instead.
    SetRowValue(context, row, static_cast<std::uint16_t>(kNoQualityMode));
    // CB_SETCURSEL with -1 removes the selection and sends no CBN_SELCHANGE, so this does not come
    // back as a user's choice.
    if (combo->window != nullptr)
        SendMessageW(combo->window, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void BindIntent(PrinterContext& context) {
    ClearQualityMode(context);
    BindIntentControls(context);
}

void SelectTarget(PrinterContext& context, AdjustTarget target) {
    BindColourControls(context, target);
    ClearQualityMode(context);
    // The intent must come last: BindColourControls points the intent combos to the target's own
    // column, and this step moves them back to the item for all objects when the driver matches
    // colours. In the reverse order that correction would be lost.
    BindIntent(context);
}

// Adding one steps over AllObjects: 0 gives Text and 2 gives Photo. An object of 7 is first cut to
// 2, which keeps the result within the enum and the table column within its array.
AdjustTarget ObjectTarget(std::uint32_t object) {
    return static_cast<AdjustTarget>(std::min(object, kLastObject) + 1);
}

// The page the user works in shows what changed; a profile combo there is filled again.
void RefreshCurrentPage(PrinterContext& context) {
    PageState* page = FindPageState(context, context.currentPage);
    if (page == nullptr || page->window == nullptr)
        return;
    RefreshPage(context, page, true);
}

// The colour-matching dialog's combo lists the profiles afresh; it stays open under the add and
// modify dialogs.
void RefillProfileCombo(PrinterContext& context) {
    PageState* page = FindPageState(context, Dialog::KLX_IDD_DIALOG_USER_ICMMODE);
    ControlState* combo = page != nullptr ? FindControlState(*page, ColourControl::MatchingMode) : nullptr;
    if (combo != nullptr && combo->window != nullptr)
        InitControl(context, *page, *combo);
}

void AddProfile(PrinterContext& context) {
    // The limit is checked before the core is called, so a full list leads to the warning alone.
    if (GetCmmCount(context) >= GetCmmMax(context)) {
        ShowWarning(context, nullptr, kProfileListFull);
        return;
    }
    ApiColorMatchingOnCommand(context, Command::AddProfile, nullptr);
}

void DeleteSelectedProfile(PrinterContext& context) {
    // The index is read before the deletion, since the comparison below needs the old position
    // against the new count.
    const int index = GetSelectedProfileIndex(context);
    if (index >= 0)
        DeleteProfileEntry(context, index);
    // Deleting the last of three profiles leaves index 2 against a count of 2, so the selection is
    // cleared; deleting index 0 leaves it alone. With no profile selected the index is negative,
    // nothing is deleted and only the refreshing steps below run.
    if (index >= GetCmmCount(context))
        SelectProfileInModeItem(context, -1);
    // Follows the correction above, so that it works on the final selection.
    RememberColorMatchingSelection(context);
    BroadcastPageEvent(context, MergeEvent::ColorMatchingChanged);
    RefillProfileCombo(context);
    RefreshCurrentPage(context);
}

void AddThroughTable(PrinterContext& context) {
    // Goes through the page-extension table with code 111, not by a direct call to AddProfile.
    DispatchPageCommand(context, Command::AddProfile);
    // The count is read after the dispatch: an add that takes it from 2 to 3 selects index 2, the
    // last entry.
    SelectProfileInModeItem(context, GetCmmCount(context) - 1);
    RefillProfileCombo(context);
    RefreshCurrentPage(context);
}

bool RunBindingCommand(PrinterContext& context, std::uint16_t command) {
    switch (command) {
        case Command::ClearQualityMode:
            ClearQualityMode(context);
            return true;
        case Command::BindText:
        case Command::BindLine:
        case Command::BindPhoto:
            // BindPhoto is 103, so the difference is 2 and the target is Photo.
            BindColourControls(context, ObjectTarget(command - Command::BindText));
            return true;
        case Command::SelectText:
        case Command::SelectLine:
        case Command::SelectPhoto:
            SelectTarget(context, ObjectTarget(command - Command::SelectText));
            return true;
        case Command::BindAll:
            BindColourControls(context, AdjustTarget::AllObjects);
            return true;
        case Command::SelectAll:
            SelectTarget(context, AdjustTarget::AllObjects);
            return true;
        case Command::SelectObject:
            // The object is taken from kdmAdjustObject whatever kdmAdjustMode says.
            SelectTarget(context, ObjectTarget(GetItemValue(context, Item::kdmAdjustObject)));
            BindIntent(context);
            return true;
        case Command::BindIntent:
            BindIntent(context);
            return true;
        default:
            return false;
    }
}

}  // namespace

// Works in three stages: the binding commands, then the profile commands that need extra work on
// the pages, then the core for what is left of the range. The order matters because 111 and 112
// also lie in the core's range and must be caught before it.
bool ColorMatchingOnCommand(PrinterContext& context, std::uint16_t command, void* privateData) {
    if (RunBindingCommand(context, command))
        return true;
    switch (command) {
        case Command::AddProfile:
            AddProfile(context);
            return true;
        case Command::DeleteProfile:
            DeleteSelectedProfile(context);
            return true;
        case Command::SaveSelectedThroughTable:
            ApiColorMatchingOnCommand(context, command, privateData);
            RefreshCurrentPage(context);
            return true;
        case Command::AddThroughTable:
            AddThroughTable(context);
            return true;
        default:
            break;
    }
    // Reached by 113 to 121 and 124, whose result is the core's own answer. A code outside the
    // range, such as 125, gives false.
    if (command >= Command::FirstProfileCommand && command <= Command::LastProfileCommand)
        return ApiColorMatchingOnCommand(context, command, privateData);
    return false;
}

}  // namespace kelm::ui
