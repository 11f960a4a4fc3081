// The preset maintenance dialog: the stored presets as icons, renamed, moved, deleted, taken in
// from settings files or listed afresh from what the printer reports; every selection applies the
// preset it shows.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/control_values.h"
#include "controls/control_window.h"
#include "controls/list_rows.h"
#include "engine/control_types.h"
#include "engine/page_refresh.h"
#include "engine/rule_interaction.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "pages/presets/preset_common.h"
#include "pages/presets/preset_list_entries.h"
#include "pages/presets/preset_messages.h"
#include "pages/presets/presets_module.h"
#include "pages/summary/settings_summary.h"
#include "platform/ini.h"
#include "settings/bidi/bidi_client.h"
#include "settings/environment/names.h"
#include "settings/extensions/extension_events.h"
#include "settings/persistence/settings_ini_items.h"
#include "settings/provisioning/default_imports.h"
#include "settings/stored_lists/presets.h"
#include "settings/ui_services/preset_list.h"

namespace kelm::ui {
namespace {

using namespace presets;

// To the maintenance dialog: two presets share a name; wParam the later one's index.
constexpr UINT kDuplicateNameMessage = 0x8004;
constexpr const wchar_t* kCommentKey = L"wdmPresetComment";

ControlState* MaintenanceList(PageState& page) {
    ControlState* list = FindControlState(page, Control::MaintenanceList);
    return list != nullptr && list->window != nullptr ? list : nullptr;
}

void InvalidateSummary(PageState& page) {
    if (const ControlState* summary = FindControlState(page, Control::MaintenanceSummary);
        summary != nullptr && summary->window != nullptr)
        InvalidateRect(summary->window, nullptr, FALSE);
}

void SelectRow(ControlState& list, int row) {
    SendMessageW(list.window, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

void ShowRow(PrinterContext& context, ControlState& list, int row) {
    SetControlString(context, Control::MaintenanceName,
                     ReadPresetEntryText(context, list, row, PresetEntryPart::Name));
    SetControlString(context, Control::MaintenanceComment,
                     ReadPresetEntryText(context, list, row, PresetEntryPart::Comment));
}

void MakeRowCurrent(PrinterContext& context, PageState& page, ControlState& list, int row) {
    ApplyPresetByIndex(context, row);
    SetRowValueId(context, list.itemRow, PresetValueOfIndex(row));
    ApplyControlValue(context, &page, list, 0, false);
}

// Selected, applied and shown.
void GoToRow(PrinterContext& context, PageState& page, ControlState& list, int row) {
    SelectRow(list, row);
    MakeRowCurrent(context, page, list, row);
    ShowRow(context, list, row);
}

std::intptr_t MoveSelectedRow(PrinterContext& context, PageState& page, ControlState& list, int step) {
    const int selected = GetListSelection(list.window);
    const int rows = CountListRows(list.window);
    int target = selected;
    if (step < 0 && selected > 0)
        target = selected - 1;
    else if (step > 0 && selected < rows - 1)
        target = selected + 1;
    // The first preset stays first.
    if (target == selected || selected < 1 || target < 1)
        return 1;
    SwapPresetEntries(context, list, selected, target);
    ReinitPresetControls(context);
    SelectRow(list, target);
    SetRowValueId(context, list.itemRow, PresetValueOfIndex(target));
    ShowRow(context, list, target);
    RefreshPage(context, &page, false);
    return 1;
}

std::intptr_t DeleteSelectedRow(PrinterContext& context, PageState& page, ControlState& list,
                                ControlState& button) {
    int selected = GetListSelection(list.window);
    if (selected < 1 || ShowOptionAlert(context, &page, button.option) != IDOK)
        return 1;
    const int rows = CountListRows(list.window);
    for (int row = selected; row < rows - 1; ++row)
        SwapPresetEntries(context, list, row, row + 1);
    RemoveLastPresetEntry(context, list, rows - 1);
    ReinitPresetControls(context);
    if (selected >= rows - 1)
        selected = rows - 2;
    GoToRow(context, page, list, selected);
    RefreshPage(context, &page, true);
    return 1;
}

// The file's base name: after the last backslash, without what follows its last full stop.
std::wstring BaseName(std::wstring_view path) {
    const std::size_t slash = path.find_last_of(L'\\');
    std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    if (const std::size_t stop = name.find_last_of(L'.'); stop != std::wstring_view::npos)
        name = name.substr(0, stop);
    return std::wstring(name);
}

// Lists the settings file as the last preset and makes it current.
void AddPresetFile(PrinterContext& context, PageState& page, ControlState& list, const std::wstring& path) {
    const std::wstring& section = GetPrinterName(context);
    const wchar_t* nameKey = GetItemKeyName(context, Item::wdmPresetName);
    std::wstring name = nameKey != nullptr ? ReadIniString(section, nameKey, L"", kControlTextChars + 1, path)
                                           : std::wstring();
    const std::wstring comment = ReadIniString(section, kCommentKey, L"", kControlTextChars + 1, path);
    if (name.empty())
        name = BaseName(path);
    AppendPresetEntry(context, path, name, comment);
    const int last = GetPresetCount(context) - 1;
    ApplyPresetByIndex(context, last);
    SetRowValueId(context, list.itemRow, PresetValueOfIndex(last));
    ApplyControlValue(context, &page, list, 0, false);
    ReinitPresetControls(context);
    SetRowValueId(context, list.itemRow, PresetValueOfIndex(last));
}

// The file dialog leaves one full path, or the folder, a blank and the names when several files
// were chosen; a name of one file may hold blanks itself, so only the blank in front of the first
// name tells the two apart.
bool IsMultipleChoice(std::wstring_view choice, std::size_t firstName) {
    return firstName > 0 && firstName <= choice.size() && choice[firstName - 1] == L' ';
}

std::intptr_t LoadPresetFiles(PrinterContext& context, PageState& page, ControlState& list,
                              ControlState& button, WPARAM wParam, LPARAM lParam) {
    if (CountListRows(list.window) >= kPresetLimit)
        return 1;
    DialogState& dialogs = Sheet(context).dialogs;
    dialogs.lastChosenFile.clear();
    DispatchControlCommand(context, page, button, wParam, lParam);
    const std::wstring choice = dialogs.lastChosenFile;
    if (choice.empty())
        return 1;
    if (IsMultipleChoice(choice, dialogs.lastFileOffset))
        AddPresetFiles(context, page, list, choice, dialogs.lastFileOffset);
    else
        AddPresetFile(context, page, list, choice);
    RefreshPage(context, &page, true);
    return 1;
}

// The printer-configuration values the printer reported, so that the presets applied in the dialog
// do not undo them.
void KeepPrinterConfiguration(PrinterContext& context) {
    std::vector<SavedConfigurationValue>& saved = Sheet(context).savedConfiguration;
    saved.clear();
    const std::span<const ItemRow> items = context.tables->items;
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (IsPrinterConfigFileItem(items[index]))
            saved.push_back({static_cast<std::uint32_t>(index), GetRowValueId(context, &items[index])});
    }
}

std::intptr_t RebuildPresetList(PrinterContext& context, PageState& page, ControlState& list) {
    QueryBidiWithProgress(context, page.window);
    TrackBalloonTip(context, nullptr, page.window, 0, 0);
    KeepPrinterConfiguration(context);
    ReimportDefaultPresets(context, true);
    const int duplicate = std::max(ReportDuplicatePresetName(context, page.window), 0);
    ReinitPresetControls(context);
    SelectRow(list, duplicate);
    FocusField(page.window, Control::MaintenanceName, true);
    MakeRowCurrent(context, page, list, duplicate);
    RefreshPage(context, &page, true);
    return 1;
}

// Leaving the name or comment field stores what it shows into the selected preset. A preset whose
// file is protected keeps its file; only its name and comment in the list change.
std::intptr_t OnNameOrComment(PrinterContext& context, PageState& page, ControlState& list,
                              ControlState& field, WPARAM wParam, LPARAM lParam) {
    const WORD notification = HIWORD(wParam);
    if (notification == EN_CHANGE) {
        DispatchControlCommand(context, page, field, wParam, lParam);
        return 1;
    }
    if (notification != EN_KILLFOCUS)
        return 0;
    DispatchControlCommand(context, page, field, wParam, lParam);
    // A dialog on its way out stores the text but asks nothing.
    if (page.window == nullptr || !IsWindowVisible(page.window))
        return 1;
    const int row = GetListSelection(list.window);
    if (row < 1 || CheckPresetNameNotEmpty(context, page, list, row))
        return 1;
    if (IsPresetWritable(context, row))
        SavePresetByIndex(context, row);
    else
        SetPresetNameAndComment(context, list, row, ReadControlText(context, Control::MaintenanceName),
                                ReadControlText(context, Control::MaintenanceComment));
    return 1;
}

// The save button's own command runs first (its option's rules); then the current settings go into
// the selected preset, as leaving its name field stores them. The first preset and a protected one
// are never written.
std::intptr_t SaveIntoSelectedRow(PrinterContext& context, PageState& page, ControlState& list,
                                  ControlState& button, WPARAM wParam, LPARAM lParam) {
    DispatchControlCommand(context, page, button, wParam, lParam);
    const int row = GetListSelection(list.window);
    if (row < 0)
        return 1;
    if (row == 0) {
        ShowPresetWarning(context, page.window, Message::FirstPresetFixed);
        return 1;
    }
    if (!IsPresetWritable(context, row)) {
        ShowPresetWarning(context, page.window, Message::PresetProtected);
        return 1;
    }
    if (!CheckPresetNameNotEmpty(context, page, list, row))
        SavePresetByIndex(context, row);
    return 1;
}

std::intptr_t OnPageMessage(PrinterContext& context, PageState& page, UINT message, WPARAM wParam) {
    if (message == WM_INITDIALOG) {
        Sheet(context).savedConfiguration.clear();
        return 0;
    }
    ControlState* list = MaintenanceList(page);
    if (message != kDuplicateNameMessage || list == nullptr)
        return 0;
    ShowPresetWarning(context, page.window, Message::NameOfAnotherPreset);
    const int row = static_cast<int>(wParam);
    FocusField(page.window, Control::MaintenanceName, true);
    SelectRow(*list, row);
    MakeRowCurrent(context, page, *list, row);
    RefreshPage(context, &page, true);
    return 1;
}

// Enabled exactly when the selected row `selected` of `count` presets allows it.
bool IsMaintenanceButtonEnabled(std::uint16_t controlId, int selected, int count, int rows) {
    switch (controlId) {
        case Control::MaintenanceMoveUp:
            return selected > 1 && selected < count;
        case Control::MaintenanceMoveDown:
            return selected > 0 && selected < count - 1;
        case Control::MaintenanceDelete:
            return selected > 0 && selected < count;
        case Control::MaintenanceLoad:
            return rows < kPresetLimit;
        default:
            return selected >= 0;
    }
}

}  // namespace

std::intptr_t PresetMaintenanceOnDialogMessage(PrinterContext& context, PageState& page,
                                               ControlState* control, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    if (control == nullptr)
        return OnPageMessage(context, page, message, wParam);
    ControlState* list = MaintenanceList(page);
    if (list == nullptr)
        return 0;
    if (control == list) {
        if (message == WM_COMMAND)
            InvalidateSummary(page);
        return 0;
    }
    if (message == WM_PAINT && control->id() == Control::MaintenanceSummary) {
        ShowSettingsSummary(context, *control);
        return 0;
    }
    if (message != WM_COMMAND || LOWORD(wParam) != control->id())
        return 0;
    // Any command may apply another preset; the summary's next paint builds its text again only
    // when the settings it shows have changed.
    InvalidateSummary(page);
    switch (control->id()) {
        case Control::MaintenanceMoveUp:
            return MoveSelectedRow(context, page, *list, -1);
        case Control::MaintenanceMoveDown:
            return MoveSelectedRow(context, page, *list, 1);
        case Control::MaintenanceDelete:
            return DeleteSelectedRow(context, page, *list, *control);
        case Control::MaintenanceLoad:
            return LoadPresetFiles(context, page, *list, *control, wParam, lParam);
        case Control::MaintenanceRefresh:
            return RebuildPresetList(context, page, *list);
        case Control::MaintenanceSave:
            return SaveIntoSelectedRow(context, page, *list, *control, wParam, lParam);
        case Control::MaintenanceName:
        case Control::MaintenanceComment:
            return OnNameOrComment(context, page, *list, *control, wParam, lParam);
        default:
            return 0;
    }
}

bool PresetsOnEvent(PrinterContext& context, std::uint32_t event, void* argument, void*) {
    if (event != ExtensionEvent::ControlStateQuery || argument == nullptr)
        return false;
    auto& query = *static_cast<ControlStateQuery*>(argument);
    if (query.control == nullptr || query.page == nullptr)
        return false;
    const std::uint16_t id = query.control->controlId;
    if (id != Control::MaintenanceMoveUp && id != Control::MaintenanceMoveDown &&
        id != Control::MaintenanceDelete && id != Control::MaintenanceLoad && id != Control::MaintenanceSave)
        return false;
    PageState* page = PageStateOf(context, query.page);
    ControlState* list = page != nullptr ? FindControlState(*page, Control::MaintenanceList) : nullptr;
    ControlState* control = ControlStateOf(context, query.page, query.control);
    if (list == nullptr || list->itemRow == nullptr || control == nullptr)
        return false;
    const int selected = PresetIndexOfValue(GetRowValueId(context, list->itemRow));
    // The list was filled with a row for each stored preset and is filled again whenever the list
    // changes; its rows answer the count, as the settings ini would at every repaint of the page.
    const int count = list->window != nullptr ? CountListRows(list->window) : GetPresetCount(context);
    const int rows = count;
    const bool enabled = IsMaintenanceButtonEnabled(id, selected, count, rows);
    control->state = static_cast<std::uint16_t>((control->state & ~ControlStateBit::DisableMask) |
                                                (enabled ? 0 : ControlStateBit::Disabled));
    query.claimed = 1;
    return true;
}

int ReportDuplicatePresetName(PrinterContext& context, HWND dialog) {
    const int duplicate = FindDuplicatePresetName(context);
    if (duplicate >= 0 && dialog != nullptr)
        PostMessageW(dialog, kDuplicateNameMessage, static_cast<WPARAM>(duplicate), 0);
    return duplicate;
}

bool CheckPresetNameNotEmpty(PrinterContext& context, PageState& page, ControlState& list, int row) {
    if (!ReadControlText(context, Control::MaintenanceName).empty())
        return false;
    ShowPresetWarning(context, page.window, Message::NameMissing);
    FocusField(page.window, Control::MaintenanceName);
    if (list.window != nullptr)
        SelectRow(list, row);
    return true;
}

void AddPresetFiles(PrinterContext& context, PageState& page, ControlState& list, std::wstring_view choice,
                    std::size_t firstName) {
    if (firstName == 0 || firstName > choice.size())
        return;
    std::wstring folder(choice.substr(0, firstName - 1));
    if (folder.empty() || folder.back() != L'\\')
        folder.push_back(L'\\');
    std::wstring_view names = choice.substr(firstName);
    while (!names.empty()) {
        const std::size_t end = std::min(names.find(L' '), names.size());
        if (end > 0) {
            // The list has sixteen places; the names past them are not taken, and the last one
            // taken stays current.
            if (GetPresetCount(context) >= kPresetLimit) {
                ShowPresetWarning(context, page.window, Message::ListFull);
                return;
            }
            AddPresetFile(context, page, list, folder + std::wstring(names.substr(0, end)));
        }
        names.remove_prefix(std::min(end + 1, names.size()));
    }
}

}  // namespace kelm::ui
