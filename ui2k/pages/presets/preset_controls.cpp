// The favourite-settings row of the tab pages and the presets page: which preset the name combos
// offer and apply, the name fields, the maintenance buttons, the icon list's menu and the presets
// page's buttons. The messages of the two dialogs go on to their own handlers.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <array>

#include "controls/control_values.h"
#include "dialogs/sub_dialogs.h"
#include "engine/control_types.h"
#include "engine/page_procedures.h"
#include "engine/page_refresh.h"
#include "engine/rule_interaction.h"
#include "model/items/context_words.h"
#include "model/items/item_access.h"
#include "pages/presets/preset_common.h"
#include "pages/presets/presets_module.h"
#include "platform/ini.h"
#include "settings/environment/settings_paths.h"
#include "settings/resources/resource_libraries.h"
#include "settings/stored_lists/presets.h"

namespace kelm::ui {
namespace {

using namespace presets;

// The favourite-settings row of each page that has one.
struct FavouriteRow {
    // The dialog id that FindFavouriteRow searches for; the other three are control ids on that
    // page.
    std::uint16_t page;
    std::uint16_t combo;
    std::uint16_t nameField;
    std::uint16_t maintenance;
};
// A page missing from this table gets no favourite-settings handling: OnControlMessage answers -1
// for its combo and name field, and an abandoned change has no name field to return to.
constexpr std::array<FavouriteRow, 6> kFavouriteRows{{
    {Dialog::KLX_IDD_BASIC, 2036, 2388, 2037},
    {Dialog::KLX_IDD_EDIT, 2078, 2389, 2079},
    {Dialog::KLX_IDD_FINISH, 2095, 2390, 2096},
    {Dialog::KLX_IDD_OTHERS, 2109, 2391, 2114},
    {Dialog::KLX_IDD_CVRMARK, 2713, 2733, 2714},
    {Dialog::KLX_IDD_MASTERPRINT, 2921, 2924, 2922},
}};

// The icon list's context menu of the language library and its commands.
constexpr std::uint16_t kIconListMenu = 20001;
// The menu's choices are recognised by these command ids but greyed by the positions below, so
// both sets have to agree with the menu resource.
constexpr WORD kMenuMaintenance = 20003;
constexpr WORD kMenuChange = 20002;
constexpr UINT kMenuMaintenancePosition = 0;
constexpr UINT kMenuChangePosition = 1;

// The change button opens the tab pages as one nested sheet, starting on the layout page.
constexpr std::uint32_t kTabPagesSheetMode = 0x10;
constexpr std::uint16_t kChangeSheetStartPage = Dialog::KLX_IDD_EDIT;
// Requests that turn the nested sheet's OK button into the preset buttons.
constexpr std::uint32_t kPresetButtonRequests = PageRequest::SaveAsNewButton | PageRequest::OverwriteButton;
// Another module asks the presets page to run the rules of the control in the low 16 bits.
constexpr std::uint32_t kRunControlRulesRequest = 0x20000000;
// Counts the terminating null, so FillPresetCombo cuts a key to 32 characters.
constexpr std::size_t kKeyChars = 33;

// Null for a page without the row, which callers use as the test for whether the page has one. The
// pointer leads into the constant table and stays valid.
const FavouriteRow* FindFavouriteRow(std::uint16_t pageId) {
    const auto found = std::ranges::find(kFavouriteRows, pageId, &FavouriteRow::page);
    return found != kFavouriteRows.end() ? &*found : nullptr;
}

// The name field that gets the focus back when a change or a preset save was abandoned.
std::uint16_t NameFieldOfPage(std::uint16_t pageId) {
    // The save dialog has a name field but no favourite-settings row, so it is answered before the
    // table is searched. A result of 0 means that the page has no such field.
    if (pageId == Dialog::KLX_IDD_DIALOG_SAVE_PRESET)
        return Control::SaveDialogName;
    const FavouriteRow* row = FindFavouriteRow(pageId);
    return row != nullptr ? row->nameField : 0;
}

// One entry a stored preset, its text the preset's name and its data the preset's value id.
void FillPresetCombo(PrinterContext& context, PageState& page, ControlState& combo) {
    // Rebuilds the combo from nothing, so it can run again after presets were added, removed or
    // renamed. The control's option supplies the candidate value ids and the ini supplies the
    // names.
    HWND window = ControlWindow(page, combo);
    if (window == nullptr)
        return;
    SendMessageW(window, CB_RESETCONTENT, 0, 0);
    const int count = GetPresetCount(context);
    const std::wstring& section = GetPrinterSectionName(context);
    const std::wstring iniPath = GetSettingsIniPath(context);
    const std::size_t valueCount = combo.option != nullptr ? CountValueEntries(context, *combo.option) : 0;
    for (std::size_t index = 0; index < valueCount; ++index) {
        // The option can list more values than there are stored presets. With 3 presets stored,
        // filling stops once the combo holds 3 entries.
        if (SendMessageW(window, CB_GETCOUNT, 0, 0) >= count)
            break;
        // A value id of 0 ends the option's list.
        const std::uint32_t valueId = GetValueEntryId(context, *combo.option, index);
        if (valueId == 0)
            break;
        // The "no preset" value has no entry of its own.
        if (PresetIndexOfValue(valueId) < 0)
            continue;
        // The value's string is the preset's ini key, so PresetList0 leads to the name stored
        // under PresetList0Name. A preset without a stored name still gets an entry, with empty
        // text, which keeps the later positions right.
        std::wstring key = LoadControlString(context, valueId).substr(0, kKeyChars - 1);
        const std::wstring name = ReadIniString(section, (key + L"Name").c_str(), L"", kPathChars, iniPath);
        const LRESULT entry = SendMessageW(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        if (entry >= 0)
            SendMessageW(window, CB_SETITEMDATA, static_cast<WPARAM>(entry), valueId);
    }
    // The preset's index is used directly as the combo position, which holds only while the
    // entries stand in index order. ApplyComboSelection relies on the same match in the other
    // direction.
    const int current = CurrentPresetIndex(context);
    if (current >= 0)
        SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(current), 0);
}

// Carries out a choice in the combo: the preset is applied, the item takes its value id, and then
// the controls that depend on it are brought up to date.
void ApplyComboSelection(PrinterContext& context, PageState& page, ControlState& combo) {
    HWND window = ControlWindow(page, combo);
    // CB_ERR is negative, so a missing window and an empty selection leave by the same test as a
    // position past the last possible preset.
    const LRESULT selected = window != nullptr ? SendMessageW(window, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (selected < 0 || selected >= kPresetLimit)
        return;
    const auto valueId = static_cast<std::uint32_t>(SendMessageW(window, CB_GETITEMDATA, selected, 0));
    // OnPresetCombo passes on every notification of the combo, not just a changed selection.
    // Comparing with the stored value ends those that changed nothing, so the same preset is not
    // applied again over the user's later edits.
    if (valueId == GetRowValueId(context, combo.itemRow))
        return;
    FreePresetValueCache(context);
    ApplyPresetByIndex(context, static_cast<int>(selected));
    // Stored before the list rules run, so that they and the refresh after them meet the new
    // value.
    SetRowValueId(context, combo.itemRow, valueId);
    RunPresetListRules(context, &page);
    ReinitPresetControls(context);
    RefreshPage(context, &page, true);
    TellSheetPageChanged(page);
}

std::intptr_t OnPresetCombo(PrinterContext& context, PageState& page, ControlState& combo, UINT message,
                            WPARAM wParam) {
    if (message == WM_INITDIALOG) {
        // A combo that is bound to no item has no value to show or store and is left unfilled.
        if (combo.itemRow == nullptr)
            return 0;
        FillPresetCombo(context, page, combo);
        return 1;
    }
    // Answers 1 even when ApplyComboSelection found nothing to change, so the combo's commands end
    // here.
    if (message == WM_COMMAND && LOWORD(wParam) == combo.id()) {
        ApplyComboSelection(context, page, combo);
        return 1;
    }
    return 0;
}

// Acts only when the edit loses the focus, so the preset controls are not set up again at each
// typed character.
std::intptr_t OnNameField(PrinterContext& context, PageState& page, ControlState& field, UINT message,
                          WPARAM wParam, LPARAM lParam) {
    if (message != WM_COMMAND || LOWORD(wParam) != field.id() || HIWORD(wParam) != EN_KILLFOCUS)
        return 0;
    // The command is dispatched first so that the preset controls are set up again after the
    // field's own handling. The answer 1 then reports it as dealt with.
    DispatchControlCommand(context, page, field, wParam, lParam);
    ReinitPresetControls(context);
    return 1;
}

// Writes back the item values kept in the sheet's state. The list is emptied afterwards, so each
// saved set is restored once and a second call does nothing.
void RestoreSavedConfiguration(PrinterContext& context) {
    std::vector<SavedConfigurationValue>& saved = Sheet(context).savedConfiguration;
    if (saved.empty())
        return;
    const std::span<const ItemRow> items = context.tables->items;
    for (const SavedConfigurationValue& value : saved) {
        // The saved row is an index into the item table; one past its end is skipped instead of
        // being read out of bounds.
        if (value.row < items.size())
            SetRowValueId(context, &items[value.row], value.valueId);
    }
    saved.clear();
    // The tray and paper size controls are set up again only after all values are back, so none of
    // them is built from a half-restored set.
    ReinitSourceTrayControls(context);
    ReinitOutputTrayControls(context);
    ReinitPaperSizeControls(context);
}

// Wraps the button's own command: the maintenance list's item is matched to the current preset
// before it, and the preset found in that item afterwards becomes the current one.
std::intptr_t OnMaintenanceButton(PrinterContext& context, PageState& page, ControlState& button,
                                  WPARAM wParam, LPARAM lParam) {
    auto [listPage, list] = FindControlOnAnyPage(context, Control::MaintenanceList);
    if (list != nullptr)
        SetRowValueId(context, list->itemRow, GetItemValueId(context, Item::kdmPresetNo));
    ApplyPresetByIndex(context, CurrentPresetIndex(context));
    RunPresetListRules(context, &page);

    // The steps above have to come before this call and those below after it, since the command
    // can change both the stored presets and the list's item.
    DispatchControlCommand(context, page, button, wParam, lParam);
    RestoreSavedConfiguration(context);

    // Read again after the command, because the earlier index may no longer fit. Without the list
    // there is no choice, and -1 makes "none" current.
    int chosen = list != nullptr ? PresetIndexOfValue(GetRowValueId(context, list->itemRow)) : -1;
    // Presets may have been deleted meanwhile. With 3 left, a chosen index of 3 is past the end
    // (the last is 2), and preset 0 is taken instead.
    if (chosen >= GetPresetCount(context)) {
        chosen = 0;
        SetCurrentPresetIndex(context, 0);
    }
    ApplyPresetByIndex(context, chosen);
    SetCurrentPresetIndex(context, chosen);
    RunPresetListRules(context, &page);
    ReinitPresetControls(context);
    RefreshPage(context, &page, true);
    return 1;
}

void ShowIconListMenu(PrinterContext& context, PageState& page, ControlState& list, WPARAM wParam,
                      LPARAM lParam) {
    // A right click does not select by itself. The simulated left click lets the list move its
    // selection to the entry under the pointer first, so the menu acts on that entry. The messages
    // are sent, not posted, so this is finished before the buttons' states are read below.
    SendMessageW(list.window, WM_LBUTTONDOWN, wParam, lParam);
    SendMessageW(list.window, WM_LBUTTONUP, wParam, lParam);
    HMENU menu = LoadMenuW(GetLanguageResourceLibrary(context), MAKEINTRESOURCEW(kIconListMenu));
    if (menu == nullptr)
        return;
    if (HMENU popup = GetSubMenu(menu, 0)) {
        // The menu follows the page's own buttons: a command is greyed when its button is missing
        // or disabled, so the menu offers nothing that the page itself refuses.
        auto greyedUnlessEnabled = [&](std::uint16_t buttonId, UINT position) {
            HWND button = GetDlgItem(page.window, buttonId);
            if (button == nullptr || !IsWindowEnabled(button))
                EnableMenuItem(popup, position, MF_BYPOSITION | MF_GRAYED);
        };
        greyedUnlessEnabled(Control::PresetsPageMaintenance, kMenuMaintenancePosition);
        greyedUnlessEnabled(Control::PresetsPageChange, kMenuChangePosition);
        // The mouse message carries signed 16-bit client coordinates; the casts keep a negative
        // one negative. TrackPopupMenu needs screen coordinates, hence the conversion.
        POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(list.window, &point);
        // The choice arrives at the page window as WM_COMMAND, and OnIconList turns it into a
        // press of the matching button.
        TrackPopupMenu(popup, TPM_LEFTBUTTON, point.x, point.y, 0, page.window, nullptr);
    }
    // Also destroys the popup, which belongs to the loaded menu.
    DestroyMenu(menu);
}

// Every case answers 0, so the list's messages are watched here but not consumed. The button
// presses are posted, which lets the current message finish before a dialog opens.
std::intptr_t OnIconList(PrinterContext& context, PageState& page, ControlState& list, UINT message,
                         WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(wParam) == kMenuChange)
                PostMessageW(page.window, WM_COMMAND, Control::PresetsPageChange, 0);
            else if (LOWORD(wParam) == kMenuMaintenance)
                PostMessageW(page.window, WM_COMMAND, Control::PresetsPageMaintenance, 0);
            return 0;
        case WM_RBUTTONDOWN:
            if (list.window != nullptr && !list.disabled())
                ShowIconListMenu(context, page, list, wParam, lParam);
            return 0;
        case WM_LBUTTONDBLCLK:
            // A double click stands for the change button and does nothing while that button is
            // disabled.
            if (HWND change = GetDlgItem(page.window, Control::PresetsPageChange);
                change != nullptr && IsWindowEnabled(change))
                PostMessageW(page.window, WM_COMMAND, Control::PresetsPageChange, 0);
            return 0;
        default:
            return 0;
    }
}

// A stamp that the cancelled sheet left past the stored stamps, or of no stored kind, is switched
// off.
void CheckStampAfterCancel(PrinterContext& context) {
    ReloadSelectedStamp(context, UnknownStampKind::SwitchOff);
}

// Opens the tab pages for the current preset. The preset count is noted first, because comparing
// it afterwards is how a newly saved preset is noticed.
std::intptr_t OnChangeButton(PrinterContext& context, PageState& page, ControlState& button) {
    const int count = GetPresetCount(context);
    const int current = CurrentPresetIndex(context);
    std::uint32_t requests = PageRequest::SaveAsNewButton;
    // A writable preset with 5 stored gets both buttons; with all 16 places taken only overwriting
    // is left. A preset that cannot be written keeps just the save-as-new button.
    if (IsPresetWritable(context, current))
        requests = count >= kPresetLimit ? PageRequest::OverwriteButton : kPresetButtonRequests;
    PostPageRequest(context, requests);
    auto [listPage, list] = FindControlOnAnyPage(context, Control::PresetsPageList);
    // With no preset current, the list's rules are run before the sheet opens. They are called
    // directly, without applying a control value as RunPresetListRules does.
    if (current < 0 && list != nullptr)
        RunOptionRules(context, &page, list->option, list->record->actionCode);

    OpenSubDialog(context, kTabPagesSheetMode, kChangeSheetStartPage, page.window);
    // The buttons stand for this one sheet only.
    ClearPageRequests(context, kPresetButtonRequests);
    if (!Sheet(context).engine.accepted)
        CheckStampAfterCancel(context);
    const int after = GetPresetCount(context);
    // A new preset goes to the end of the list: with 4 before and 5 after, index 4 is applied and
    // made current. Overwriting leaves the count alone, so the current preset stays as it was.
    if (after == count + 1) {
        ApplyPresetByIndex(context, after - 1);
        SetCurrentPresetIndex(context, after - 1);
        RunPresetListRules(context, &page);
    }
    if (button.window != nullptr)
        InvalidateRect(button.window, nullptr, TRUE);
    return 1;
}

// Goes back to preset 0 in the same order as a choice in the combo. Unlike the change button it
// answers 0, leaving the click unconsumed.
std::intptr_t OnDefaultButton(PrinterContext& context, PageState& page) {
    ApplyPresetByIndex(context, 0);
    SetCurrentPresetIndex(context, 0);
    RunPresetListRules(context, &page);
    ReinitPresetControls(context);
    RefreshPage(context, &page, true);
    return 0;
}

std::intptr_t OnPresetsPageRequest(PrinterContext& context) {
    const std::uint32_t requests = GetPageRequests(context);
    // This runs for every message of the page that belongs to no control, so the flag is tested
    // before anything is searched.
    if ((requests & kRunControlRulesRequest) == 0)
        return 0;
    // A request of 0x200007D1 names control 0x07D1, which is 2001, the presets page's icon list.
    auto [page, control] = FindControlOnAnyPage(context, static_cast<std::uint16_t>(requests & 0xffffu));
    if (control != nullptr)
        RunOptionRules(context, page, control->option, control->record->actionCode);
    // Cleared even when no page holds the control; otherwise the request would be tried again at
    // every later message.
    ClearPageRequests(context, kRunControlRulesRequest);
    return 0;
}

// An answer of -1 means that the control is none of those handled here, and the caller goes on to
// the page's own handler. From 0 upwards the answer is final.
std::intptr_t OnControlMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                               WPARAM wParam, LPARAM lParam) {
    const std::uint16_t id = control.id();
    if (const FavouriteRow* row = FindFavouriteRow(page.id())) {
        if (id == row->combo)
            return OnPresetCombo(context, page, control, message, wParam);
        if (id == row->nameField)
            return OnNameField(context, page, control, message, wParam, lParam);
    }
    const bool fromControl = message == WM_COMMAND && LOWORD(wParam) == id;
    const FavouriteRow* row = FindFavouriteRow(page.id());
    const bool maintenanceButton =
        (row != nullptr && id == row->maintenance) ||
        (page.id() == Dialog::KLX_IDD_PRESET && id == Control::PresetsPageMaintenance);
    // Messages of the button other than its own command are answered with 0 here and never reach
    // the page's handler.
    if (maintenanceButton)
        return fromControl ? OnMaintenanceButton(context, page, control, wParam, lParam) : 0;
    if (page.id() == Dialog::KLX_IDD_PRESET && id == Control::PresetsPageList)
        return OnIconList(context, page, control, message, wParam, lParam);
    return -1;
}

}  // namespace

// The module's entry for dialog messages. A refused change is looked at first, then the controls
// shared by several pages, and last the handler of the single page.
std::intptr_t PresetsOnDialogMessage(PrinterContext& context, const PageRecord* pageRecord,
                                     const ControlRecord* controlRecord, std::uint32_t message,
                                     std::uintptr_t wParam, std::intptr_t lParam, void*) {
    PageState* page = pageRecord != nullptr ? PageStateOf(context, pageRecord) : nullptr;
    if (page == nullptr)
        return 0;
    ControlState* control =
        controlRecord != nullptr ? ControlStateOf(context, pageRecord, controlRecord) : nullptr;
    if (message == PageMessage::ChangeRejected) {
        // On a page without a name field the refusal is not consumed and goes through the steps
        // below like another message.
        if (const std::uint16_t field = NameFieldOfPage(page->id())) {
            FocusField(page->window, field);
            return 1;
        }
    }
    if (control != nullptr) {
        const std::intptr_t answer = OnControlMessage(context, *page, *control, message, wParam, lParam);
        if (answer >= 0)
            return answer;
    }
    switch (page->id()) {
        case Dialog::KLX_IDD_MAINTENANCE:
            return PresetMaintenanceOnDialogMessage(context, *page, control, message, wParam, lParam);
        case Dialog::KLX_IDD_DIALOG_SAVE_PRESET:
            // Only messages of the dialog itself go to its handler; those of its controls are
            // answered with 0.
            return control == nullptr ? SavePresetDialogMessage(context, *page, message, wParam) : 0;
        case Dialog::KLX_IDD_PRESET:
            if (control == nullptr)
                return OnPresetsPageRequest(context);
            if (message != WM_COMMAND || LOWORD(wParam) != control->id())
                return 0;
            if (control->id() == Control::PresetsPageChange)
                return OnChangeButton(context, *page, *control);
            if (control->id() == Control::PresetsPageDefault)
                return OnDefaultButton(context, *page);
            return 0;
        default:
            return 0;
    }
}

}  // namespace kelm::ui
