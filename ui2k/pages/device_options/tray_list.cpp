// The tray list view of the device options page: one row per tray that the rules show, with the
// size, orientation and kind of the paper loaded in it, and the editing controls of the chosen tray.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <span>
#include <string>

#include "controls/control_values.h"
#include "controls/control_window.h"
#include "controls/list_rows.h"
#include "engine/control_types.h"
#include "engine/page_refresh.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "pages/device_options/device_options_parts.h"
#include "pages/tray_index.h"
#include "preview/pictures.h"
#include "settings/paper/option_actions.h"

namespace kelm::ui {
namespace {

constexpr std::uint32_t kFirstTray = 2;  // IDS_SOURCE_TRAY1
constexpr std::uint16_t kFirstColumnTitle = 6001;
// The feed picture's column is as wide as its title; the tray name, the paper size and the media
// type share the rest of the row by these weights, so that the name column holds "Tray 4 (Large
// Capacity)", the paper column a size with its measures, "A4 (210 x 297 mm)", and the media column
// "Plain Paper".
constexpr int kFeedColumn = 2;
constexpr std::array kColumnWeights{39, 31, 0, 19};
constexpr int kColumns = static_cast<int>(kColumnWeights.size());
constexpr int kTotalWeight = std::accumulate(kColumnWeights.begin(), kColumnWeights.end(), 0);
constexpr int kTitleEdges = 3;  // edges the header keeps free on either side of a title
// Paper lying upright and sideways, as the printer feeds it.
constexpr std::uint16_t kFeedPicture = 6193;
constexpr int kCellInset = 4;  // pixels left of a cell's text

// The items of tray n follow the first tray's item.
ItemId Installed(std::uint32_t tray) { return Item::kdmTrayField0 + tray; }
ItemId Landscape(std::uint32_t tray) { return Item::kdmTrayOrient0 + tray; }
ItemId Paper(std::uint32_t tray) { return Item::kdmTray1Paper + tray; }
ItemId Media(std::uint32_t tray) { return Item::kdmTray1Media + tray; }
ItemId Lock(std::uint32_t tray) { return Item::kdmTrayLock0 + tray; }

ControlState* PageControl(PageState& page, std::uint16_t id) { return FindControlState(page, id); }

int TitleWidth(HWND view, const std::wstring& title) {
    HDC dc = GetDC(view);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(view, WM_GETFONT, 0, 0)));
    const int width = MeasureText(dc, title.c_str()).cx;
    SelectObject(dc, old);
    ReleaseDC(view, dc);
    return width + 2 * kTitleEdges * GetSystemMetrics(SM_CXEDGE);
}

void InsertColumns(PrinterContext& context, HWND view) {
    HWND header = reinterpret_cast<HWND>(SendMessageW(view, LVM_GETHEADER, 0, 0));
    if (header != nullptr && SendMessageW(header, HDM_GETITEMCOUNT, 0, 0) > 0)
        return;
    std::array<std::wstring, kColumns> titles;
    for (int column = 0; column < kColumns; ++column)
        titles[static_cast<std::size_t>(column)] = LoadControlString(context, kFirstColumnTitle + column);
    RECT client{};
    GetClientRect(view, &client);
    // The columns leave the vertical scroll bar its room, so that a longer list needs no
    // horizontal one.
    const int rowWidth = client.right - client.left - GetSystemMetrics(SM_CXVSCROLL);
    const int feedWidth = TitleWidth(view, titles[kFeedColumn]);
    const int shared = std::max(0, rowWidth - feedWidth);
    for (int column = 0; column < kColumns; ++column) {
        std::wstring& title = titles[static_cast<std::size_t>(column)];
        LVCOLUMNW entry{};
        entry.mask = LVCF_TEXT | LVCF_WIDTH;
        entry.cx = column == kFeedColumn
                       ? feedWidth
                       : shared * kColumnWeights[static_cast<std::size_t>(column)] / kTotalWeight;
        entry.pszText = title.data();
        SendMessageW(view, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&entry));
    }
}

void AddTrayRow(PrinterContext& context, HWND view, std::uint32_t tray) {
    std::wstring name = LoadControlString(context, tray);
    LVITEMW row{};
    row.mask = LVIF_TEXT | LVIF_PARAM;
    row.iItem = static_cast<int>(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0));
    row.pszText = name.data();
    row.lParam = static_cast<LPARAM>(tray);
    SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row));
}

std::uint32_t RowTray(HWND view, int index) {
    LVITEMW row{};
    row.mask = LVIF_PARAM;
    row.iItem = index;
    return SendMessageW(view, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&row))
               ? static_cast<std::uint32_t>(row.lParam)
               : 0;
}

void SelectTrayRow(HWND view, std::uint32_t tray) {
    const int count = static_cast<int>(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
        if (RowTray(view, index) != tray)
            continue;
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(view, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&state));
        return;
    }
}

void SetWhenDiffers(PrinterContext& context, ItemId item, std::uint32_t valueId) {
    if (GetItemValueId(context, item) != valueId)
        SetItemValueId(context, item, valueId);
}

void DrawCellText(HDC dc, const RECT& cell, const std::wstring& text) {
    const SIZE extent = MeasureText(dc, text.c_str());
    ExtTextOutW(dc, cell.left + kCellInset, cell.top + (cell.bottom - cell.top - extent.cy) / 2,
                ETO_CLIPPED | ETO_OPAQUE, &cell, text.c_str(), static_cast<UINT>(text.size()), nullptr);
}

}  // namespace

bool FillTrayList(PrinterContext& context, PageState& page, ControlState& control) {
    HWND view = ControlWindow(page, control);
    if (view == nullptr || SendMessageW(view, LVM_GETITEMCOUNT, 0, 0) != 0 ||
        Sheet(context).engine.refreshing)
        return false;
    InsertColumns(context, view);
    SetRowValueId(context, control.itemRow, kFirstTray);
    bool first = true;
    if (control.option != nullptr) {
        const std::size_t count = CountValueEntries(context, *control.option);
        for (std::size_t index = 0; index < count; ++index) {
            std::span<const ValueRule> valueRules;
            const std::uint32_t tray = GetValueEntryId(context, *control.option, index, &valueRules);
            if (tray == 0)
                break;
            const bool hidden = !valueRules.empty() && IsValueHidden(context, control.option, tray);
            SetWhenDiffers(context, Installed(GetTrayIndex(tray)), hidden ? 0 : 1);
            if (hidden)
                continue;
            AddTrayRow(context, view, tray);
            if (first)
                SetRowValueId(context, control.itemRow, tray);
            first = false;
        }
    }
    const std::uint32_t chosen = ShownValueId(context, control);
    SelectTrayRow(view, chosen);
    ShowTrayInEditors(context, page, GetTrayIndex(chosen));
    return true;
}

void RebuildTrayList(PrinterContext& context, PageState& page) {
    ControlState* list = PageControl(page, DeviceOptionsControl::TrayList);
    if (list == nullptr || list->window == nullptr)
        return;
    SendMessageW(list->window, LVM_DELETEALLITEMS, 0, 0);
    InitControl(context, page, *list);
}

void RedrawTrayList(const PageState& page) {
    if (page.window != nullptr)
        InvalidateRect(GetDlgItem(page.window, DeviceOptionsControl::TrayList), nullptr, TRUE);
}

bool DrawTrayRow(PrinterContext& context, const ControlState& control, const DRAWITEMSTRUCT& item) {
    if ((item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0 || item.itemID == static_cast<UINT>(-1))
        return false;
    const auto trayValue = static_cast<std::uint32_t>(item.itemData);
    const std::uint32_t tray = GetTrayIndex(trayValue);
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const RowColours colours = GetRowColours(control.disabled(), selected);
    HDC dc = item.hDC;
    SetBkColor(dc, GetSysColor(colours.background));
    SetTextColor(dc, GetSysColor(colours.text));
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &item.rcItem, nullptr, 0, nullptr);
    // The feed picture shows the paper upright when its lie agrees with the printer's feed.
    const bool landscape = GetItemValue(context, Landscape(tray)) != 0;
    const bool sidewaysFeed = GetItemValue(context, Item::kdmMachineTypeFeed) == 1;
    const auto feedPicture = static_cast<std::uint16_t>(kFeedPicture + (landscape == sidewaysFeed ? 1 : 0));
    RECT cell = item.rcItem;
    for (int column = 0; column < kColumns; ++column) {
        cell.right = cell.left + static_cast<int>(SendMessageW(item.hwndItem, LVM_GETCOLUMNWIDTH, column, 0));
        switch (column) {
            case 0:
                DrawCellText(dc, cell, LoadControlString(context, trayValue));
                break;
            case 1:
                DrawCellText(dc, cell, LoadControlString(context, GetItemValueId(context, Paper(tray))));
                break;
            case 2:
                BlitPreviewPicture(context, dc, cell, (cell.right - cell.left) / 2,
                                   (cell.bottom - cell.top) / 2, PictureSource{feedPicture},
                                   Placement::Transparent | Placement::CentreX | Placement::CentreY);
                break;
            default:
                DrawCellText(dc, cell, LoadControlString(context, GetItemValueId(context, Media(tray))));
                break;
        }
        cell.left = cell.right;
    }
    if ((item.itemAction & ODA_FOCUS) != 0 || (item.itemState & ODS_FOCUS) != 0)
        DrawFocusRect(dc, &item.rcItem);
    return true;
}

void TrayItemChanged(PrinterContext& context, PageState& page, ControlState& control,
                     const NMLISTVIEW& change) {
    BroadcastSettingsReplaced(context);
    const bool selected = (change.uNewState & LVIS_SELECTED) != 0 && (change.uOldState & LVIS_SELECTED) == 0;
    if (!selected || change.iItem < 0)
        return;
    const std::uint32_t tray = RowTray(change.hdr.hwndFrom, change.iItem);
    if (tray == 0 || tray == ShownValueId(context, control))
        return;
    SetRowValueId(context, control.itemRow, tray);
    ShowTrayInEditors(context, page, GetTrayIndex(tray));
    RefreshPage(context, &page, false);
}

std::uint32_t ChosenTrayIndex(const PrinterContext& context, PageState& page) {
    const ControlState* list = FindControlState(page, DeviceOptionsControl::TrayList);
    return list != nullptr ? GetTrayIndex(ShownValueId(context, *list)) : 0;
}

void ShowTrayInEditors(PrinterContext& context, PageState& page, std::uint32_t tray) {
    const auto show = [&](std::uint16_t controlId, std::uint32_t valueId) {
        if (const ControlState* control = FindControlState(page, controlId))
            SetRowValueId(context, control->itemRow, valueId);
    };
    show(DeviceOptionsControl::PaperSize, GetItemValueId(context, Paper(tray)));
    show(DeviceOptionsControl::MediaType, GetItemValueId(context, Media(tray)));
    show(DeviceOptionsControl::Portrait, GetItemValue(context, Landscape(tray)) != 0
                                             ? DeviceOptionsControl::Landscape
                                             : DeviceOptionsControl::Portrait);
    show(DeviceOptionsControl::TrayLock, GetItemValueId(context, Lock(tray)));
}

}  // namespace kelm::ui
