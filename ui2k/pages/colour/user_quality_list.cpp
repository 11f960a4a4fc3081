#include "pages/colour/user_quality_list.h"

#include <string>

#include "controls/control_values.h"
#include "controls/list_rows.h"
#include "engine/control_types.h"
#include "engine/rule_interaction.h"
#include "kelm/model_ids.h"
#include "model/extensions/page_extension_dispatch.h"
#include "model/extensions/settings_snapshots.h"
#include "model/items/item_access.h"
#include "model/items/item_lookup.h"
#include "model/items/item_text.h"
#include "model/options/option_access.h"
#include "pages/colour/colour_controls.h"
#include "platform/ini.h"
#include "preview/pictures.h"
#include "settings/environment/settings_paths.h"
#include "settings/merge/public_fields.h"
#include "settings/resources/resource_libraries.h"
#include "settings/stored_lists/presets.h"
#include "settings/stored_lists/quality_sets.h"
#include "settings/ui_services/action_code.h"

namespace kelm::ui {
namespace {

// The rows' value ids: the strings of IDS_QUALITY_KEY1-8 are the sets' keys in the settings ini.
constexpr std::uint32_t kFirstSetValue = Value::IDS_QUALITY_KEY1;
// The slots of the save dialog; they are also the pictures of the rows.
constexpr std::uint32_t kFirstSlotValue = Value::IDB_QUALITY_SET1;
constexpr std::uint16_t kFirstSetPicture = 6137;
constexpr std::uint16_t kFirstGreyedSetPicture = 6152;
// The print-mode radio buttons whose own rules stand when a user set is switched off; any other
// mode runs the rules of the radio list.
constexpr std::uint16_t kPrintModeList = 2122;
constexpr std::uint16_t kPrintModesWithRules[] = {2126, 2127, 2128};
constexpr int kPictureMargin = 10;
constexpr std::size_t kKeyChars = 64;
// The files of sets saved into empty slots: "quality<n>.kst" in the user's settings folder.
constexpr const wchar_t* kNewSetFileStem = L"quality";
constexpr const wchar_t* kNewSetFileExtension = L".kst";
constexpr int kNewSetFileNumbers = 1000;
constexpr const wchar_t* kQualityCountKey = L"QualityCount";

// The set a row stands for: its value id's place among IDS_QUALITY_KEY1-8, else its place in the
// list.
std::optional<std::size_t> SetOfRow(HWND list, int row) {
    if (row < 0)
        return std::nullopt;
    const std::uint32_t value = GetListRowValue(list, row);
    if (value >= kFirstSetValue && value < kFirstSetValue + kUserQualitySets)
        return value - kFirstSetValue;
    return static_cast<std::size_t>(row) < kUserQualitySets ? std::optional<std::size_t>(row) : std::nullopt;
}

void ApplySet(PrinterContext& context, std::size_t set) {
    ApplyQualitySetByIndex(context, static_cast<int>(set));
}

// The name of each set, read by applying it on a snapshot of the settings.
void ReadSetNames(PrinterContext& context, UserQualityNames& names) {
    const ItemRow* nameRow = FindItemRowBySymbol(context, Symbol::KLX_IDC_USER_QUALITY_EDIT_NAME);
    const auto listed = static_cast<std::size_t>(GetQualitySetCount(context));
    for (std::size_t set = 0; set < kUserQualitySets; ++set) {
        names.names[set].fill(L'\0');
        if (set >= listed)
            continue;
        std::array<wchar_t, kKeyChars> key{};
        LoadResourceString(context, kFirstSetValue + static_cast<std::uint32_t>(set), key, false);
        PushSettingsSnapshot(context);
        ApplyQualitySet(context, key.data());
        GetRowString(context, nameRow, names.names[set]);
        PopSettingsSnapshot(context, true);
    }
}

void DrawRow(PrinterContext& context, const ControlState& control, const DRAWITEMSTRUCT& item,
             const UserQualityNames& names) {
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const auto [background, foreground] = GetRowColours(control.disabled(), selected);
    HBRUSH brush = GetSysColorBrush(background);
    FillRect(item.hDC, &item.rcItem, brush);

    const auto row = static_cast<std::uint16_t>(item.itemID);
    const int side = item.rcItem.bottom - item.rcItem.top + kPictureMargin;
    const RECT square{item.rcItem.left, item.rcItem.top, item.rcItem.left + side, item.rcItem.bottom};
    PreviewState& preview = Sheet(context).preview;
    const COLORREF kept = preview.backgroundColour;
    preview.backgroundColour = GetSysColor(background);
    const std::uint16_t picture =
        static_cast<std::uint16_t>((control.disabled() ? kFirstGreyedSetPicture : kFirstSetPicture) + row);
    BlitPreviewPicture(context, item.hDC, square, side / 2, (square.bottom - square.top) / 2,
                       PictureSource{picture},
                       Placement::Transparent | Placement::CentreX | Placement::CentreY);
    preview.backgroundColour = kept;

    const std::optional<std::size_t> set = SetOfRow(item.hwndItem, static_cast<int>(item.itemID));
    if (set) {
        const wchar_t* name = names.names[*set].data();
        RECT text{square.right, item.rcItem.top, item.rcItem.right, item.rcItem.bottom};
        SetTextColor(item.hDC, GetSysColor(foreground));
        SetBkColor(item.hDC, GetSysColor(background));
        DrawTextW(item.hDC, name, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if ((item.itemState & ODS_FOCUS) != 0)
        DrawFocusRect(item.hDC, &item.rcItem);
}

HWND ListWindow(PageState& page) {
    ControlState* list = FindControlState(page, ColourControl::UserSetList);
    return list != nullptr ? list->window : nullptr;
}

// A slot past the list, or one without a file, gets a settings file of its own beside the user's
// other settings files, so that a set saved there is kept; the list then reaches the slot.
void PrepareSlotFile(PrinterContext& context, int slot) {
    const std::wstring key = FormatQualitySetKey(slot);
    const std::wstring& section = GetPrinterSectionName(context);
    const std::wstring& iniPath = GetSettingsIniPath(context);
    if (!ReadIniString(section, key.c_str(), L"", kPathChars, iniPath).empty())
        return;
    const std::wstring settingsFile = MakeNewUserSettingsFileName(context);
    const std::wstring folder = settingsFile.substr(0, settingsFile.find_last_of(L'\\') + 1);
    for (int number = 1; number < kNewSetFileNumbers; ++number) {
        const std::wstring file = folder + kNewSetFileStem + std::to_wstring(number) + kNewSetFileExtension;
        if (GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES)
            continue;
        WriteStoredListKey(context, key, file);
        if (GetQualitySetCount(context) <= slot)
            WriteStoredListKey(context, kQualityCountKey, std::to_wstring(slot + 1));
        return;
    }
}

std::optional<std::size_t> SelectedSet(PageState& page) {
    HWND list = ListWindow(page);
    if (list == nullptr)
        return std::nullopt;
    return SetOfRow(list, GetListSelection(list));
}

// The print mode's own rules stand again once no user set is in use.
void RerunPrintModeRules(PrinterContext& context, PageState& page) {
    const std::uint32_t mode = GetItemValueId(context, Item::kdmPrintMacro);
    std::uint16_t radio = kPrintModeList;
    for (std::uint16_t id : kPrintModesWithRules)
        if (mode == id)
            radio = id;
    if (ControlState* control = FindControlState(page, radio))
        RunOptionRules(context, &page, control->option, control->record->actionCode);
}

std::intptr_t ToggleUserSet(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                            LPARAM lParam) {
    if (control.window == nullptr)
        return 0;
    const bool checked = SendMessageW(control.window, BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (checked == (GetItemValue(context, Item::kdmUseUserMacro) != 0))
        return 0;
    if (checked) {
        if (const std::optional<std::size_t> set = SelectedSet(page))
            ApplySet(context, *set);
    } else {
        RerunPrintModeRules(context, page);
    }
    DispatchControlCommand(context, page, control, wParam, lParam);
    BroadcastPageEvent(context, MergeEvent::ColorMatchingChanged);
    return 1;
}

std::intptr_t ChooseSet(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam) {
    if (HIWORD(wParam) != LBN_SELCHANGE || control.window == nullptr)
        return 0;
    const int row = GetListSelection(control.window);
    const std::optional<std::size_t> set = SetOfRow(control.window, row);
    if (!set)
        return 0;
    ApplySet(context, *set);
    SetRowValueId(context, control.itemRow, GetListRowValue(control.window, row));
    RunOptionRules(context, &page, control.option, control.record->actionCode);
    BroadcastPageEvent(context, MergeEvent::ColorMatchingChanged);
    return 1;
}

// The set is edited in the user-quality dialogs and, once they are accepted, saved into the slot
// that the save dialog chose, which the list then shows.
std::intptr_t EditSet(PrinterContext& context, PageState& page, ControlState& button, WPARAM wParam,
                      LPARAM lParam, UserQualityNames& names) {
    const std::optional<std::size_t> set = SelectedSet(page);
    if (!set)
        return 0;
    ApplySet(context, *set);
    DispatchControlCommand(context, page, button, wParam, lParam);
    if (!Sheet(context).engine.accepted)
        return 1;
    RunActionCode(&context, ActionCode::UpdateFitScale);
    const std::uint32_t slot = GetItemValueId(context, Item::wdmUserSetType);
    if (slot < kFirstSlotValue || slot >= kFirstSlotValue + kUserQualitySets)
        return 1;
    if (ControlState* list = FindControlState(page, ColourControl::UserSetList))
        SetRowValueId(context, list->itemRow, kFirstSetValue + (slot - kFirstSlotValue));
    PrepareSlotFile(context, static_cast<int>(slot - kFirstSlotValue));
    SaveQualitySetByIndex(context, static_cast<int>(slot - kFirstSlotValue));
    ReadSetNames(context, names);
    if (HWND list = ListWindow(page))
        InvalidateRect(list, nullptr, TRUE);
    return 1;
}

}  // namespace

std::intptr_t FillQualityModeCombo(PrinterContext& context, PageState& page, ControlState& control,
                                   UserQualityNames& names) {
    if (control.window == nullptr || control.option == nullptr)
        return 0;
    ReadSetNames(context, names);
    SendMessageW(control.window, CB_RESETCONTENT, 0, 0);
    for (const ListValue& value : GetListValues(context, *control.option)) {
        if (value.valueId < kFirstSetValue || value.valueId >= kFirstSetValue + kUserQualitySets)
            continue;
        std::wstring text = names.names[value.valueId - kFirstSetValue].data();
        if (text.empty())
            text = LoadControlString(context, kFirstSlotValue + (value.valueId - kFirstSetValue));
        const LRESULT entry =
            SendMessageW(control.window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (entry < 0)
            break;
        SendMessageW(control.window, CB_SETITEMDATA, static_cast<WPARAM>(entry), value.valueId);
    }
    RefreshControl(context, page, control);
    return 1;
}

std::optional<std::intptr_t> HandleUserQualityMessage(PrinterContext& context, PageState& page,
                                                      ControlState& control, UINT message, WPARAM wParam,
                                                      LPARAM lParam, UserQualityNames& names) {
    switch (control.id()) {
        case ColourControl::UserSetToggle:
            if (message == WM_COMMAND)
                return ToggleUserSet(context, page, control, wParam, lParam);
            return std::nullopt;
        case ColourControl::UserSetList:
            if (message == WM_INITDIALOG) {
                ReadSetNames(context, names);
                return 0;
            }
            if (message == WM_DRAWITEM && lParam != 0) {
                const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                if (item.itemID == static_cast<UINT>(-1) || item.CtlID != control.id())
                    return std::nullopt;
                DrawRow(context, control, item, names);
                return 1;
            }
            if (message == WM_COMMAND)
                return ChooseSet(context, page, control, wParam);
            return std::nullopt;
        case ColourControl::UserSetButton:
            if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
                return EditSet(context, page, control, wParam, lParam, names);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace kelm::ui
