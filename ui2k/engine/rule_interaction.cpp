#include "engine/rule_interaction.h"

#include "controls/control_window.h"
#include "dialogs/sub_dialogs.h"
#include "engine/control_lookup.h"
#include "engine/control_types.h"
#include "engine/page_procedures.h"
#include "engine/page_refresh.h"
#include "kelm/model_ids.h"
#include "model/extensions/item_table_copy.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/items/item_access.h"
#include "model/rules/action_lists.h"
#include "model/rules/rule_queries.h"
#include "settings/extensions/extension_events.h"
#include "settings/resources/messages.h"
#include "settings/stored_lists/presets.h"
#include "settings/ui_services/action_code.h"

namespace kelm::ui {
namespace {

// A dialog that a Transact list names opens in the sub-dialog mode of the pages.
constexpr std::uint32_t kRuleDialogMode = 4;
constexpr std::uint16_t kPresetIconList = 2001;  // the presets page's icon list

// The stored-print warnings never undo the change that raised them.
constexpr std::uint16_t kStoredPrintMessages[] = {10011, 10012};

// kdmPresetNo holds value id index + 119 for presets 0-15 and 118 for none.
constexpr std::int32_t PresetIndexOf(std::uint32_t valueId) {
    return static_cast<std::int32_t>(valueId) - Value::IDS_PRESETLIST0;
}

HWND WindowOf(const PageState* page) { return page != nullptr ? page->window : nullptr; }

// Runs the alert's reaction to the button; the control that the reaction names then takes the
// keyboard focus, when its page is open.
void ReactToAlert(PrinterContext& context, const Alert* alert, std::uint16_t button) {
    const AlertReaction* reaction = RunAlertButtonReaction(context, alert, button);
    if (reaction == nullptr)
        return;
    const PageState* page = FindPageState(context, reaction->dialogId);
    if (page == nullptr || page->window == nullptr)
        return;
    if (HWND control = GetDlgItem(page->window, reaction->controlId))
        SetFocus(control);
}

SymbolId FindActiveAlertMessage(PrinterContext& context, const OptionNode* option) {
    if (!Sheet(context).engine.applying)
        return GetActiveAlert(context, option);
    // During Apply the check leaves the change marks as they were.
    const ItemTableCopy copy = CopyItemTable(context);
    const SymbolId message = GetActiveAlert(context, option);
    RestoreItemTable(context, &copy);
    return message;
}

// The rules moved kdmPresetNo: the preset it names is applied and the presets page follows.
void FollowPresetChange(PrinterContext& context, PageState* page) {
    const std::int32_t index = PresetIndexOf(GetItemValueId(context, Item::kdmPresetNo));
    ApplyPresetByIndex(context, index);
    const bool isPreset = index >= 0 && index < kPresetSlots;
    SetItemValueId(context, Item::kdmPresetNo,
                   isPreset ? index + Value::IDS_PRESETLIST0 : Value::IDS_PRESET_NONE);
    if (page == nullptr)
        return;
    ControlState* list = FindControlState(*page, kPresetIconList);
    if (list == nullptr || list->window == nullptr)
        return;
    SendMessageW(list->window, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    RefreshPage(context, page, true);
}

bool IsStoredPrintMessage(PrinterContext& context, const Alert& alert) {
    if (GetItemValueId(context, Item::kdmPrnMethod) != Value::IDS_PRNMETHOD_STORED)
        return false;
    const MessageRow* row = FindMessage(&context, alert.message);
    if (row == nullptr)
        return false;
    for (std::uint16_t id : kStoredPrintMessages) {
        if (row->stringId == id)
            return true;
    }
    return false;
}

// An OK-Cancel question answered OK and an information keep the change; every other answer
// undoes it.
bool KeepsChange(const Alert& alert, int answer) {
    if (alert.buttons == MB_OKCANCEL)
        return answer == IDOK;
    return alert.buttons == MB_OK && alert.icon == MB_ICONINFORMATION;
}

}  // namespace

bool ApplyControlValue(PrinterContext& context, PageState* page, ControlState& control, std::uint32_t valueId,
                       bool write) {
    UpdateBalloonTip(context, nullptr, WindowOf(page), 0, 0, -1);
    std::uint32_t previous = 0;
    if (write) {
        previous = GetRowValueId(context, control.itemRow);
        SetRowValueId(context, control.itemRow, valueId);
    }
    if (control.option == nullptr)
        return false;
    const std::uint32_t presetBefore = GetItemValueId(context, Item::kdmPresetNo);

    const SymbolId message = FindActiveAlertMessage(context, control.option);
    if (message == 0) {
        RunOptionRules(context, page, control.option, control.record->actionCode);
        if (GetItemValueId(context, Item::kdmPresetNo) != presetBefore)
            FollowPresetChange(context, page);
        return false;
    }
    const Alert* alert = FindAlertEntry(context, GetRuleRecord(context, control.option), message);
    if (alert == nullptr)
        return false;

    int answer = IDOK;
    if (control.type() == ControlType::NumericEdit) {
        // The edit is still handling its own message: the page shows the box once that is done.
        if (page != nullptr && page->window != nullptr)
            PostMessageW(page->window, PageMessage::ShowConflict, control.id(),
                         reinterpret_cast<LPARAM>(alert));
    } else {
        answer = ShowAlertBox(context, *alert, WindowOf(page));
    }
    const auto button = static_cast<std::uint16_t>(answer);
    if (IsStoredPrintMessage(context, *alert) || KeepsChange(*alert, answer)) {
        ReactToAlert(context, alert, button);
        return false;
    }
    if (write)
        SetRowValueId(context, control.itemRow, previous);
    ReactToAlert(context, alert, button);
    BroadcastPageEvent(context, ExtensionEvent::ConflictResolved);
    DispatchDialogMessage(context, page, &control, PageMessage::ChangeRejected, message, 0);
    return true;
}

void SetControlValueAndApply(PrinterContext& context, PageState* page, ControlState& control,
                             std::uint32_t valueId) {
    ApplyControlValue(context, page, control, valueId, true);
}

bool RunOptionRules(PrinterContext& context, PageState* page, const OptionNode* option,
                    std::int16_t actionCode) {
    if (option == nullptr)
        return false;
    const std::uint16_t dialogId = RunOptionTransact(context, option);
    RunActionCode(&context, static_cast<std::uint16_t>(actionCode));
    if (dialogId == 0)
        return false;
    if (page != nullptr && OpenSubDialog(context, kRuleDialogMode, dialogId, page->window) == IDCANCEL)
        RefreshPage(context, page, true);
    return true;
}

int ShowAlertBox(PrinterContext& context, const Alert& alert, HWND owner) {
    const MessageRow* row = FindMessage(&context, alert.message);
    if (row == nullptr)
        return 0;
    if (owner != nullptr)
        PostMessageW(owner, WM_PAINT, 0, 0);
    // The message table names no caption strings: every alert carries the printer's name.
    return ShowMessageBox(context, {.textId = row->stringId, .icon = alert.icon, .buttons = alert.buttons},
                          owner);
}

int ShowOptionAlert(PrinterContext& context, PageState* page, const OptionNode* option) {
    const SymbolId message = GetActiveAlert(context, option);
    if (message == 0)
        return 0;
    const Alert* alert = FindAlertEntry(context, GetRuleRecord(context, option), message);
    if (alert == nullptr)
        return 0;
    const int answer = ShowAlertBox(context, *alert, WindowOf(page));
    ReactToAlert(context, alert, static_cast<std::uint16_t>(answer));
    return answer;
}

}  // namespace kelm::ui
