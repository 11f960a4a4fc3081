// The plain list box, the owner-drawn lists of texts or layout pictures and the check list of the
// hidden functions. Every row carries the value id it stands for as its item data.
#include "controls/list_controls.h"

#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>

#include "controls/control_values.h"
#include "controls/control_window.h"
#include "controls/list_rows.h"
#include "engine/control_types.h"
#include "engine/rule_interaction.h"
#include "model/items/item_access.h"
#include "preview/pictures.h"

namespace kelm::ui {
namespace {

// The check marks of the check list, checked or not, each also greyed.
namespace CheckPicture {
enum : std::uint16_t { Unchecked = 7001, UncheckedGrey = 7002, Checked = 7003, CheckedGrey = 7004 };
}

// A row is painted when it is drawn anew or its selection changes; a draw message for the focus
// alone does not pass RowToDraw.
constexpr UINT kRowDrawn = ODA_DRAWENTIRE | ODA_SELECT;

// A row the draw message asks for, of this control, with a value.
const DRAWITEMSTRUCT* RowToDraw(const ControlState& control, LPARAM lParam) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // The item id is -1 when the list is empty and has only a focus to show. Item data of 0 stands
    // for no value, so such a row is not drawn either.
    if (item == nullptr || item->CtlID != control.id() || (item->itemAction & kRowDrawn) == 0 ||
        item->itemID == static_cast<UINT>(-1) || item->itemData == 0)
        return nullptr;
    return item;
}

// Drawing asks with the picture, a pick by the user without it. The first needs a lock picture and
// the second a lock message, so a value can be shown as locked and still be picked when the
// control has no message for it.
bool ValueLocked(PrinterContext& context, const ControlState& control, std::uint32_t valueId,
                 bool withPicture) {
    const ComboLock* lock = GetControlExtra<ComboLock>(control);
    if (lock == nullptr || lock->lockSwitch == 0 ||
        (withPicture ? lock->lockPicture == 0 : control.lockMessageId == 0))
        return false;
    return IsValueDisabled(context, control.option, valueId);
}

void FillRow(HDC dc, const RECT& rectangle, COLORREF colour) {
    const COLORREF previous = SetBkColor(dc, colour);
    // With ETO_OPAQUE and no text the call just fills the rectangle with the background colour, so
    // no brush has to be made.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rectangle, nullptr, 0, nullptr);
    SetBkColor(dc, previous);
}

// The text at `left`, centred in the row's height, clipped and opaque on `background`.
void DrawRowText(HDC dc, const RECT& row, int left, const std::wstring& text, COLORREF colour,
                 COLORREF background) {
    const SIZE extent = MeasureText(dc, text.c_str());
    SetTextColor(dc, colour);
    const COLORREF previousBack = SetBkColor(dc, background);
    // A text 14 high in a row 20 high starts 3 pixels below the row's top.
    const int top = row.top + (row.bottom - row.top - extent.cy) / 2;
    ExtTextOutW(dc, left, top, ETO_CLIPPED | ETO_OPAQUE, &row, text.c_str(), static_cast<UINT>(text.size()),
                nullptr);
    // The text colour is set to the menu colour whatever it was before, while the background
    // colour goes back to its earlier value.
    SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
    SetBkColor(dc, previousBack);
}

// The picture with its alignment point at (x, y) of the rectangle.
void DrawPicture(PrinterContext& context, HDC dc, const RECT& rectangle, std::uint16_t pictureId,
                 std::uint32_t placement, int x = 0, int y = 0) {
    BlitPreviewPicture(context, dc, rectangle, x, y, PictureSource{pictureId}, placement);
}

// DrawFocusRect inverts the pixels under it, so callers paint the whole row first; a second call
// on the same pixels would erase the frame.
void DrawFocus(const DRAWITEMSTRUCT& item) {
    if ((item.itemAction & ODA_FOCUS) != 0 || (item.itemState & ODS_FOCUS) != 0)
        DrawFocusRect(item.hDC, &item.rcItem);
}

// The list's colour answer: the grey brush while the control is disabled, else white.
bool AnswerListColour(PrinterContext& context, PageState& page, ControlState& control, LPARAM lParam) {
    // The message names the list by its window handle; one for another list is left unanswered.
    if (reinterpret_cast<HWND>(lParam) != ControlWindow(page, control))
        return false;
    HBRUSH grey = Sheet(context).engine.buttonFaceBrush;
    HGDIOBJ brush = control.disabled()
                        ? static_cast<HGDIOBJ>(grey != nullptr ? grey : GetSysColorBrush(COLOR_BTNFACE))
                        : GetStockObject(WHITE_BRUSH);
    // The brush travels in the page's message result because the return value only says whether
    // the message was answered. Neither a system nor a stock brush is created here, so nothing has
    // to be deleted.
    SetWindowLongPtrW(page.window, DWLP_MSGRESULT, reinterpret_cast<LONG_PTR>(brush));
    return true;
}

void DrawTextRow(PrinterContext& context, PageState& page, ControlState& control, const DRAWITEMSTRUCT& item,
                 COLORREF background) {
    HWND list = ControlWindow(page, control);
    const auto value = static_cast<std::uint32_t>(item.itemData);
    // A row that no page extension gave a text shows its value's string.
    std::wstring text = GetListRowText(list, static_cast<int>(item.itemID));
    if (text.empty())
        text = LoadControlString(context, value);
    const RECT& row = item.rcItem;
    const ComboLock* lock = GetControlExtra<ComboLock>(control);
    // The lock comes before the selection and disabled colours, so a locked row is grey even while
    // selected. ValueLocked is true only with a ComboLock, so the pointer can be used below
    // without another test.
    if (ValueLocked(context, control, value, true)) {
        const int square = row.bottom - row.top;
        // The text goes first because it paints the whole row opaque and would cover the lock
        // picture. In a row 16 high the text starts 16 pixels in and the lock is centred at 8, 8.
        DrawRowText(item.hDC, row, row.left + square, text, GetSysColor(COLOR_GRAYTEXT), background);
        const RECT lockSquare{row.left, row.top, row.left + square, row.bottom};
        DrawPicture(context, item.hDC, lockSquare, lock->lockPicture,
                    Placement::Transparent | Placement::CentreX | Placement::CentreY, square / 2, square / 2);
        return;
    }
    // Disabled outranks selected, in the same order in which OwnerDrawListMessage picks the
    // background.
    const COLORREF colour = control.disabled()                     ? GetSysColor(COLOR_GRAYTEXT)
                            : (item.itemState & ODS_SELECTED) != 0 ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                                   : GetSysColor(COLOR_MENUTEXT);
    DrawRowText(item.hDC, row, row.left, text, colour, background);
}

// The item that the check-list row of `valueId` switches: the list's items follow the option's
// values, hidden ones included, so the row's value finds it whatever rows are left out.
std::optional<ItemId> CheckListItem(PrinterContext& context, const ControlState& control,
                                    std::uint32_t valueId) {
    const CheckListItems* items = GetControlExtra<CheckListItems>(control);
    if (items == nullptr)
        return std::nullopt;
    // With values A, B, C and B hidden, the second row holds C. Its value gives index 2 and so the
    // third item, where the row number would have given B's.
    const std::optional<std::size_t> index = FindValueEntryIndex(context, control.option, valueId);
    // An item id of 0, or an index past the end of the items, means that the row has nothing to
    // switch.
    if (!index || *index >= items->items.size() || items->items[*index] == 0)
        return std::nullopt;
    return items->items[*index];
}

bool DrawCheckListRow(PrinterContext& context, ControlState& control, const DRAWITEMSTRUCT& item) {
    const auto value = static_cast<std::uint32_t>(item.itemData);
    const std::optional<ItemId> switched = CheckListItem(context, control, value);
    // A row without an item to switch is drawn unchecked.
    const bool checked = switched && GetItemValueId(context, *switched) != 0;
    const bool disabled = control.disabled() || IsValueDisabled(context, control.option, value);
    const COLORREF background = GetSysColor(disabled ? COLOR_BTNFACE : COLOR_WINDOW);
    const RECT& row = item.rcItem;
    FillRow(item.hDC, row, background);
    const std::wstring text = LoadControlString(context, value);
    const SIZE extent = MeasureText(item.hDC, text.c_str());
    // The text starts two text heights in, 26 pixels for a height of 13, which leaves the left of
    // the row to the check mark. The mark is drawn afterwards because the text's opaque background
    // covers the whole row.
    DrawRowText(item.hDC, row, row.left + 2 * extent.cy, text,
                GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_MENUTEXT), background);
    const std::uint16_t mark = checked ? (disabled ? CheckPicture::CheckedGrey : CheckPicture::Checked)
                                       : (disabled ? CheckPicture::UncheckedGrey : CheckPicture::Unchecked);
    DrawPicture(context, item.hDC, row, mark, Placement::Transparent);
    DrawFocus(item);
    return true;
}

// Space or a released mouse button switches the selected row's item, without rules.
void SwitchCheckListRow(PrinterContext& context, PageState& page, ControlState& control) {
    HWND list = ControlWindow(page, control);
    const int row = GetListSelection(list);
    if (row < 0 || control.disabled())
        return;
    const std::optional<ItemId> switched = CheckListItem(context, control, GetListRowValue(list, row));
    if (!switched)
        return;
    // Any value other than 0 counts as checked and becomes 0; 0 becomes 1.
    SetItemValueId(context, *switched, GetItemValueId(context, *switched) == 0 ? 1 : 0);
    // The background need not be erased, since DrawCheckListRow fills the whole row itself.
    InvalidateRect(list, nullptr, FALSE);
}

}  // namespace

// Empties the list and adds a row for the values shown, up to the limit. False means that there is
// no item row or no list window and nothing was touched; true does not promise that any row was
// added.
bool FillListRows(PrinterContext& context, PageState& page, ControlState& control, bool withText, int limit) {
    HWND list = ControlWindow(page, control);
    if (control.itemRow == nullptr || list == nullptr)
        return false;
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    ForEachShownValue(context, control.option, [&](std::uint32_t value) {
        if (CountListRows(list) >= limit)
            return false;
        // Owner-drawn lists get empty texts here, and DrawTextRow then loads the value's string
        // each time it paints such a row.
        const std::wstring text = withText ? LoadControlString(context, value) : std::wstring();
        return AddListRow(list, text, value).has_value();
    });
    return true;
}

int InitListBoxControl(PrinterContext& context, PageState& page, ControlState& control) {
    FillListRows(context, page, control, true);
    return 0;
}

void RefreshListBoxControl(PrinterContext& context, PageState& page, ControlState& control) {
    HWND list = ControlWindow(page, control);
    if (control.itemRow == nullptr || list == nullptr)
        return;
    const int row = FindListRow(list, ShownValueId(context, control));
    // Setting the selection scrolls the list to it, so an unchanged selection is left alone. A row
    // of -1 clears the selection.
    if (row != GetListSelection(list))
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

bool ListBoxControlCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                           LPARAM) {
    HWND list = ControlWindow(page, control);
    const std::optional<int> row = PickedListRow(list, wParam);
    if (!row)
        return false;
    const std::uint32_t oldValue = ShownValueId(context, control);
    const std::uint32_t newValue = GetListRowValue(list, *row);
    // Picking the row that is already shown changes nothing, so the value is not applied again.
    if (RowValueKey(oldValue) == newValue)
        return false;
    if (ValueLocked(context, control, newValue, false)) {
        ShowLockMessage(context, page, control);
        // The list has already moved its selection to the locked row, so it is put back to the old
        // value's row. LB_SETCURSEL sends no selection notification, so this does not come back
        // here as a new pick.
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(FindListRow(list, oldValue)), 0);
        return true;
    }
    SetControlValueAndApply(context, &page, control, newValue);
    return true;
}

int InitOwnerDrawList(PrinterContext& context, PageState& page, ControlState& control) {
    // The selection is set only after the rows exist, because it is found by looking for the
    // current value among them.
    if (FillListRows(context, page, control, false))
        RefreshListBoxControl(context, page, control);
    return 0;
}

bool OwnerDrawListMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                          WPARAM, LPARAM lParam) {
    if (message == WM_CTLCOLORLISTBOX)
        return AnswerListColour(context, page, control, lParam);
    if (message != WM_DRAWITEM)
        return false;
    const DRAWITEMSTRUCT* item = RowToDraw(control, lParam);
    if (item == nullptr)
        return false;
    const COLORREF background = GetSysColor(control.disabled()                      ? COLOR_BTNFACE
                                            : (item->itemState & ODS_SELECTED) != 0 ? COLOR_HIGHLIGHT
                                                                                    : COLOR_WINDOW);
    FillRow(item->hDC, item->rcItem, background);
    if ((control.flags & ControlFlag::LayoutPictureList) != 0) {
        // The preview state belongs to the whole sheet, so the row's background colour is lent to
        // it for this one picture and the former colour is put back straight after.
        PreviewState& preview = Sheet(context).preview;
        const COLORREF kept = preview.backgroundColour;
        preview.backgroundColour = background;
        // In a layout picture list the row's value id is itself the picture's id, cut to 16 bits.
        DrawPicture(context, item->hDC, item->rcItem, static_cast<std::uint16_t>(item->itemData),
                    Placement::Transparent);
        preview.backgroundColour = kept;
    } else {
        DrawTextRow(context, page, control, *item, background);
    }
    DrawFocus(*item);
    return true;
}

bool CheckListMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                      WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DRAWITEM: {
            if (LOWORD(wParam) != control.id())
                return false;
            const DRAWITEMSTRUCT* item = RowToDraw(control, lParam);
            return item != nullptr && DrawCheckListRow(context, control, *item);
        }
        case WM_CTLCOLORLISTBOX:
            return AnswerListColour(context, page, control, lParam);
        case WM_CHAR:
            // Characters other than a space are passed on; a space goes through the same steps as
            // a released mouse button.
            if (wParam != L' ')
                return false;
            [[fallthrough]];
        case WM_LBUTTONUP:
            // The list selects a row when the button goes down, so by the time it is released the
            // selection names the row to switch.
            SwitchCheckListRow(context, page, control);
            // Only a page of a sheet has a frame that takes the change mark.
            if (page.window != nullptr && (GetWindowLongPtrW(page.window, GWL_STYLE) & WS_CHILD) != 0)
                SendMessageW(GetParent(page.window), PSM_CHANGED, reinterpret_cast<WPARAM>(page.window), 0);
            // False even after a switch, so the mouse button or key is not reported as handled.
            return false;
        default:
            return false;
    }
}

}  // namespace kelm::ui
