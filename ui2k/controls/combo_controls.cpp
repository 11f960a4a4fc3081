// Combo boxes that pick an option's value, and the option pictures that a click moves on to the
// next value.
#include "controls/combo_controls.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <string>

#include "controls/control_values.h"
#include "controls/control_window.h"
#include "engine/control_lookup.h"
#include "engine/control_types.h"
#include "engine/page_refresh.h"
#include "engine/rule_interaction.h"
#include "model/items/item_access.h"
#include "model/options/option_access.h"
#include "model/rules/rule_queries.h"
#include "preview/pictures.h"

namespace kelm::ui {
namespace {

bool IsRowChanged(const PrinterContext& context, const ItemRow* row) {
    const std::span<const ItemRow> rows = context.tables->items;
    if (row == nullptr || row < rows.data() || row >= rows.data() + rows.size())
        return false;
    const auto index = static_cast<std::size_t>(row - rows.data());
    return index < context.itemStates.size() &&
           (context.itemStates[index].flags & ItemStateFlag::ChangeMask) == ItemStateFlag::Changed;
}

int FindComboEntry(HWND combo, std::uint32_t valueId) {
    const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int entry = 0; entry < count; ++entry) {
        if (static_cast<std::uint32_t>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(entry), 0)) ==
            valueId)
            return entry;
    }
    return CB_ERR;
}

// The value is one that the combo shows but will not take: the rules disable it and the combo locks
// disabled values.
bool IsLockedValue(PrinterContext& context, const ControlState& control, std::uint32_t valueId) {
    const ComboLock* lock = GetControlExtra<ComboLock>(control);
    return lock != nullptr && lock->lockSwitch != 0 && IsValueDisabled(context, control.option, valueId);
}

std::uint32_t HighWord(std::uint32_t value) { return value >> 16; }

bool AreEqual(std::uint32_t first, std::uint32_t second) { return first == second; }

}  // namespace

bool SelectNextAvailableValue(PrinterContext& context, PageState&, ControlState& control, UINT, WPARAM,
                              LPARAM) {
    if (control.option == nullptr || control.itemRow == nullptr)
        return false;
    const std::span<const ListValue> values = GetListValues(context, *control.option);
    const std::uint32_t current = GetRowValueId(context, control.itemRow);
    const auto at =
        std::ranges::find_if(values, [&](const ListValue& value) { return value.valueId == current; });
    if (at == values.end())
        return false;
    const auto choosable = [&](const ListValue& value) {
        return value.valueId != 0 && !IsValueHidden(context, control.option, value.valueId);
    };
    auto next = std::find_if(at + 1, values.end(), choosable);
    if (next == values.end()) {
        // From the start again, which may come back to the current value.
        next = std::find_if(values.begin(), at + 1, choosable);
        if (next == at + 1)
            return false;
    }
    SetRowValueId(context, control.itemRow, next->valueId);
    return true;
}

void RefreshPictureControl(PrinterContext&, PageState&, ControlState& control) {
    if (control.window != nullptr)
        InvalidateRect(control.window, nullptr, FALSE);
}

int InitComboControl(PrinterContext& context, PageState& page, ControlState& control) {
    if (control.itemRow == nullptr || control.window == nullptr)
        return 0;
    // While it draws, a list updates its scroll bar for every entry added, also while its page is
    // not on screen yet, and repaints for each on screen: it is laid out once, when full, and one
    // on screen is drawn once then. Turning drawing back on shows a window, so a hidden one is
    // left as it is.
    const bool drawn = IsWindowVisible(control.window) != FALSE;
    const bool quiet = IsShownWindow(control.window);
    if (quiet)
        SendMessageW(control.window, WM_SETREDRAW, FALSE, 0);
    SendMessageW(control.window, CB_RESETCONTENT, 0, 0);
    ForEachShownValue(context, control.option, [&](std::uint32_t valueId) {
        const std::wstring text = LoadControlString(context, valueId);
        const LRESULT entry =
            SendMessageW(control.window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (entry >= 0)
            SendMessageW(control.window, CB_SETITEMDATA, static_cast<WPARAM>(entry), valueId);
        return true;
    });
    if (quiet)
        SendMessageW(control.window, WM_SETREDRAW, TRUE, 0);
    if (drawn)
        InvalidateRect(control.window, nullptr, TRUE);
    SelectComboCurrentValue(context, page, control);
    return 0;
}

void SelectComboCurrentValue(PrinterContext& context, PageState&, ControlState& control) {
    if (control.itemRow == nullptr || control.window == nullptr)
        return;
    const int entry = FindComboEntry(control.window, GetRowValueId(context, control.itemRow));
    if (SendMessageW(control.window, CB_GETCURSEL, 0, 0) != entry)
        SendMessageW(control.window, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

bool ComboControlCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                         LPARAM) {
    if (HighWord(static_cast<std::uint32_t>(wParam)) != CBN_SELCHANGE || context.currentPage != page.id() ||
        control.window == nullptr)
        return false;
    const LRESULT entry = SendMessageW(control.window, CB_GETCURSEL, 0, 0);
    if (entry == CB_ERR)
        return false;
    const auto picked = static_cast<std::uint32_t>(SendMessageW(control.window, CB_GETITEMDATA, entry, 0));
    if (IsLockedValue(context, control, picked) && control.lockMessageId != 0) {
        ShowLockMessage(context, page, control);
        SelectComboCurrentValue(context, page, control);
        return true;
    }
    if (control.itemRow != nullptr && AreEqual(picked, GetRowValueId(context, control.itemRow)))
        ApplyControlValue(context, &page, control, picked, false);
    else
        SetControlValueAndApply(context, &page, control, picked);
    return true;
}

void RefreshOwnerDrawnCombo(PrinterContext& context, PageState&, ControlState& control) {
    if (control.window == nullptr || !IsRowChanged(context, control.itemRow))
        return;
    const int entry = FindComboEntry(control.window, GetRowValueId(context, control.itemRow));
    if (entry != CB_ERR && SendMessageW(control.window, CB_GETCURSEL, 0, 0) != entry)
        SendMessageW(control.window, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

}  // namespace kelm::ui
