// The editor of the ten stored custom sizes: an owner-drawn list of the sizes, and the name, width,
// length and tray of the size selected in it. The edits show the items wdmFreeSize*; every change
// is stored into the size's row of the context's custom-size table at once, and the table is
// written back when the dialog is accepted.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "controls/list_rows.h"
#include "engine/control_types.h"
#include "engine/page_refresh.h"
#include "engine/sheet_work.h"
#include "kelm/model_ids.h"
#include "kelm/printer_context.h"
#include "pages/custom_sizes/custom_size_page.h"
#include "settings/paper/custom_size_table.h"
#include "settings/resources/resource_libraries.h"
#include "settings/stored_lists/custom_sizes.h"

namespace kelm::ui {
namespace {

constexpr std::uint16_t kTrayCombo = 2217;
constexpr std::uint16_t kDefaultButton = 2227;
constexpr std::uint16_t kEntryList = 2364;
// The edits of the name, the lengths and the widths, and their spins.
constexpr std::array<std::uint16_t, 7> kSizeEdits{2220, 2224, 2365, 2392, 2394, 2398, 2400};
constexpr std::array<std::uint16_t, 6> kSizeSpins{2221, 2225, 2393, 2395, 2399, 2401};
// The list shows stored size n as string kFirstSizeString + n and carries that id as its data.
constexpr std::uint32_t kFirstSizeString = Value::IDS_FREESIZE1;
constexpr WPARAM kInitialNotification = MAKEWPARAM(0, LBN_SELCHANGE);
constexpr std::size_t kNameChars = 128;

bool Contains(std::span<const std::uint16_t> ids, std::uint16_t id) {
    return std::ranges::find(ids, id) != ids.end();
}

std::uint32_t RowCount() { return static_cast<std::uint32_t>(GetFreeSizeCount()); }

void ApplyRow(PrinterContext& context, std::uint32_t row) {
    EnsureFreeSizeTable(context);
    ApplyFreeSizeRow(context, context.work.customSizes[row]);
}

HWND ListWindow(PageState& page) {
    ControlState* list = FindControlState(page, kEntryList);
    return list != nullptr ? list->window : nullptr;
}

void SelectCurrentRow(PageState& page, const CustomSizePrivate& state) {
    if (HWND list = ListWindow(page))
        SendMessageW(list, LB_SETCURSEL, state.currentRow, 0);
}

void RedrawList(PageState& page) {
    if (HWND list = ListWindow(page))
        InvalidateRect(list, nullptr, TRUE);
}

// After an edit or a spin changed the size, its row is stored and the list shows it.
void StoreEditedRow(PrinterContext& context, PageState& page, const CustomSizePrivate& state) {
    SelectCurrentRow(page, state);
    StoreFreeSizeRow(context, state.currentRow);
    RedrawList(page);
}

void FillList(PrinterContext& context, PageState& page, ControlState& list, CustomSizePrivate& state) {
    if (CountListRows(list.window) == static_cast<int>(RowCount()))
        return;
    SendMessageW(list.window, LB_RESETCONTENT, 0, 0);
    for (std::uint32_t row = 0; row < RowCount(); ++row) {
        std::array<wchar_t, kNameChars> name{};
        LoadResourceString(context, kFirstSizeString + row, name, false);
        AddListRow(list.window, name.data(), kFirstSizeString + row);
    }
    state.currentRow = 0;
    SelectCurrentRow(page, state);
    ApplyRow(context, state.currentRow);
    DispatchControlCommand(context, page, list, kInitialNotification, 0);
}

void ResetToDefaults(PrinterContext& context, PageState& page, ControlState& button, WPARAM wParam,
                     LPARAM lParam, CustomSizePrivate& state) {
    LoadDefaultFreeSizeTable(context);
    for (std::uint32_t row = 0; row < RowCount(); ++row) {
        ApplyRow(context, row);
        DispatchControlCommand(context, page, button, wParam, lParam);
        state.currentRow = row;
        StoreFreeSizeRow(context, row);
    }
    state.currentRow = 0;
    SelectCurrentRow(page, state);
    ApplyRow(context, state.currentRow);
    RedrawList(page);
    RefreshPage(context, &page, true);
}

void DrawRow(PrinterContext& context, const DRAWITEMSTRUCT& item, const CustomSizePrivate& state) {
    if (item.itemID == static_cast<UINT>(-1))
        return;
    const bool disabled = !IsWindowEnabled(item.hwndItem);
    const bool current = item.itemData == kFirstSizeString + state.currentRow;
    const auto [background, foreground] = GetRowColours(disabled, current);
    std::array<wchar_t, kNameChars> text{};
    LoadResourceString(context, static_cast<std::uint32_t>(item.itemData), text, true);
    RECT box = item.rcItem;
    FillRect(item.hDC, &box, GetSysColorBrush(background));
    const COLORREF oldBack = SetBkColor(item.hDC, GetSysColor(background));
    const COLORREF oldText = SetTextColor(item.hDC, GetSysColor(foreground));
    DrawTextW(item.hDC, text.data(), -1, &box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(item.hDC, oldText);
    SetBkColor(item.hDC, oldBack);
    if ((item.itemState & ODS_FOCUS) != 0)
        DrawFocusRect(item.hDC, &item.rcItem);
}

std::intptr_t ListCommand(PrinterContext& context, PageState& page, ControlState& list, WPARAM wParam,
                          LPARAM lParam, CustomSizePrivate& state) {
    switch (HIWORD(wParam)) {
        case LBN_SELCHANGE: {
            DispatchControlCommand(context, page, list, wParam, lParam);
            StoreFreeSizeRow(context, state.currentRow);
            const std::uint32_t picked = GetListRowValue(list.window, GetListSelection(list.window));
            if (picked >= kFirstSizeString && picked < kFirstSizeString + RowCount())
                state.currentRow = picked - kFirstSizeString;
            ApplyRow(context, state.currentRow);
            DispatchControlCommand(context, page, list, wParam, lParam);
            RefreshPage(context, &page, false);
            return 1;
        }
        case LBN_SETFOCUS:
            SelectCurrentRow(page, state);
            SendMessageW(page.window, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            SendMessageW(page.window, WM_LBUTTONUP, 0, 0);
            return 1;
        case LBN_KILLFOCUS:
            return 1;
        default:
            return 0;
    }
}

std::intptr_t CommandOf(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                        LPARAM lParam, CustomSizePrivate& state) {
    const std::uint16_t id = control.id();
    if (id == kTrayCombo) {
        // The row takes the tray once the combo has set it.
        DispatchControlCommand(context, page, control, wParam, lParam);
        if (HIWORD(wParam) == CBN_SELCHANGE)
            StoreFreeSizeRow(context, state.currentRow);
        return 1;
    }
    if (Contains(kSizeEdits, id) && (HIWORD(wParam) == EN_KILLFOCUS || HIWORD(wParam) == EN_CHANGE)) {
        DispatchControlCommand(context, page, control, wParam, lParam);
        StoreEditedRow(context, page, state);
        return 1;
    }
    if (id == kDefaultButton) {
        ResetToDefaults(context, page, control, wParam, lParam, state);
        return 1;
    }
    if (id == kEntryList)
        return ListCommand(context, page, control, wParam, lParam, state);
    return 0;
}

}  // namespace

std::intptr_t FreeSizeListMessage(PrinterContext& context, const ControlRecord* control,
                                  std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                  CustomSizePrivate& state) {
    PageState* page = FindPageState(context, Dialog::KLX_IDD_DIALOG_FREESIZE);
    if (page == nullptr || control == nullptr)
        return 0;
    if (message == WM_GETDLGCODE && wParam == VK_RETURN && control->type == ControlType::NumericEdit) {
        FocusOkButton(page->window);
        return 1;
    }
    ControlState* shown = ControlStateOf(context, page->record, control);
    if (shown == nullptr || shown->window == nullptr)
        return 0;
    switch (message) {
        case WM_INITDIALOG:
            if (control->controlId != kEntryList)
                return 0;
            FillList(context, *page, *shown, state);
            return 1;
        case WM_COMMAND:
            return CommandOf(context, *page, *shown, wParam, lParam, state);
        case WM_VSCROLL:
            if (!Contains(kSizeSpins, control->controlId) || reinterpret_cast<HWND>(lParam) != shown->window)
                return 0;
            DispatchControlMessage(context, *page, *shown, message, wParam, lParam);
            StoreEditedRow(context, *page, state);
            return 1;
        case WM_DRAWITEM:
            if (control->controlId != kEntryList || lParam == 0)
                return 0;
            DrawRow(context, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), state);
            return 1;
        default:
            return 0;
    }
}

}  // namespace kelm::ui
