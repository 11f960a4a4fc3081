// The option list of the device options page: one row per installable option with its check mark.
#include <windows.h>

#include <string>

#include "controls/control_values.h"
#include "controls/control_window.h"
#include "controls/list_rows.h"
#include "engine/control_types.h"
#include "engine/page_refresh.h"
#include "kelm/model_ids.h"
#include "model/items/item_access.h"
#include "pages/device_options/device_options_parts.h"
#include "pages/device_options/installed_options.h"
#include "preview/pictures.h"

namespace kelm::ui {
namespace {

namespace CheckPicture {
enum : std::uint16_t { Unchecked = 7001, UncheckedGrey = 7002, Checked = 7003, CheckedGrey = 7004 };
}

// The fax lines are listed without a row of their own: they stay grey without the fax unit.
constexpr std::uint16_t kFirstFaxLine = 285;
constexpr std::uint16_t kLastFaxLine = 288;

bool IsRowGrey(const PrinterContext& context, const ControlState& control, std::uint16_t option,
               const InstalledOptionRow* row) {
    if (control.disabled())
        return true;
    if (row != nullptr)
        return IsOptionBlocked(context, *row);
    return option >= kFirstFaxLine && option <= kLastFaxLine &&
           GetItemValueId(context, Item::kdmOutputOptionTypeRemote) == 0;
}

std::uint16_t CheckMark(bool on, bool grey) {
    if (on)
        return grey ? CheckPicture::CheckedGrey : CheckPicture::Checked;
    return grey ? CheckPicture::UncheckedGrey : CheckPicture::Unchecked;
}

}  // namespace

void ClickOptionList(PrinterContext& context, PageState& page, ControlState& control) {
    HWND list = ControlWindow(page, control);
    const int selected = GetListSelection(list);
    if (selected >= 0) {
        const auto option = static_cast<std::uint16_t>(GetListRowValue(list, selected));
        const InstalledOptionRow* row = FindInstalledOptionRow(option);
        if (row != nullptr && !control.disabled() && !IsOptionBlocked(context, *row)) {
            const std::uint32_t followUp = ToggleInstalledOption(context, *row);
            if ((followUp & OptionFollowUp::RedrawOptions) != 0)
                InvalidateRect(list, nullptr, TRUE);
            if ((followUp & OptionFollowUp::RefillTrays) != 0)
                RebuildTrayList(context, page);
        }
    }
    // The list holds no choice of its own: its item names the option last clicked, under its rules.
    SetRowValueId(context, control.itemRow, 0);
    DispatchControlCommand(context, page, control, MAKEWPARAM(0, LBN_SELCHANGE), 0);
    TellSheetPageChanged(page);
    RefreshPage(context, &page, false);
}

bool DrawOptionRow(PrinterContext& context, const ControlState& control, const DRAWITEMSTRUCT& item) {
    if ((item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0 || item.itemID == static_cast<UINT>(-1) ||
        item.itemData == 0)
        return false;
    const auto option = static_cast<std::uint16_t>(item.itemData);
    const InstalledOptionRow* row = FindInstalledOptionRow(option);
    const bool grey = IsRowGrey(context, control, option, row);
    const bool on = row != nullptr && IsOptionOn(context, *row);
    const RECT& box = item.rcItem;
    const COLORREF background = GetSysColor(grey ? COLOR_BTNFACE : COLOR_WINDOW);
    SetBkColor(item.hDC, background);
    ExtTextOutW(item.hDC, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
    const std::wstring text = LoadControlString(context, option);
    const SIZE extent = MeasureText(item.hDC, text.c_str());
    SetTextColor(item.hDC, GetSysColor(grey ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
    ExtTextOutW(item.hDC, box.left + 2 * extent.cy, box.top + (box.bottom - box.top - extent.cy) / 2,
                ETO_CLIPPED | ETO_OPAQUE, &box, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    BlitPreviewPicture(context, item.hDC, box, 0, 0, PictureSource{CheckMark(on, grey)},
                       Placement::Transparent);
    if ((item.itemAction & ODA_FOCUS) != 0 || (item.itemState & ODS_FOCUS) != 0)
        DrawFocusRect(item.hDC, &box);
    return true;
}

}  // namespace kelm::ui
