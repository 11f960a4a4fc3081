// The entries of owner-drawn combo boxes: the value's picture and text, a locked value greyed
// beside the lock picture.
#include <windows.h>

#include <string>

#include "controls/combo_controls.h"
#include "controls/control_window.h"
#include "controls/list_rows.h"
#include "engine/control_lookup.h"
#include "engine/control_types.h"
#include "model/rules/rule_queries.h"
#include "preview/pictures.h"

namespace kelm::ui {
namespace {

// The picture centred in the square at the entry's left.
void DrawEntryPicture(PrinterContext& context, HDC dc, const RECT& item, std::uint16_t pictureId) {
    // The entry's height is also the picture square's width, and the two centring flags make side
    // / 2 the middle: an entry 20 high gets a 20 by 20 square with the picture centred on 10, 10.
    const int side = item.bottom - item.top;
    const RECT square{item.left, item.top, item.left + side, item.bottom};
    BlitPreviewPicture(context, dc, square, side / 2, side / 2, PictureSource{pictureId},
                       Placement::Transparent | Placement::CentreX | Placement::CentreY);
}

// ETO_OPAQUE fills the whole entry with the current background colour, so the caller sets the
// colours first and draws any picture afterwards; the other way round, the fill would wipe the
// picture out. Text 14 high in an entry 20 high starts 3 below its top.
void DrawEntryText(HDC dc, const RECT& item, int left, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    const int top = item.top + (item.bottom - item.top - size.cy) / 2;
    ExtTextOutW(dc, left, top, ETO_CLIPPED | ETO_OPAQUE, &item, text.c_str(), static_cast<UINT>(text.size()),
                nullptr);
}

void MoveBalloonToEntry(PrinterContext& context, PageState& page, ControlState& control,
                        const DRAWITEMSTRUCT& item) {
    // The rectangle goes from screen to page co-ordinates as two points. The entry's own top is
    // then added to the combo's bottom edge, so an entry at 40 in the list puts the balloon 40
    // below the combo.
    RECT combo{};
    GetWindowRect(control.window, &combo);
    MapWindowPoints(nullptr, page.window, reinterpret_cast<POINT*>(&combo), 2);
    UpdateBalloonTip(context, &control, page.window, combo.right, combo.bottom + item.rcItem.top,
                     static_cast<int>(item.itemID));
}

}  // namespace

bool DrawOwnerDrawnComboItem(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                             WPARAM, LPARAM lParam) {
    if (message != WM_DRAWITEM || lParam == 0)
        return false;
    const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // A change of focus alone is answered with false before anything is drawn.
    if ((item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0)
        return false;
    HDC dc = item.hDC;
    const bool enabled = control.window == nullptr || IsWindowEnabled(control.window);
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    int background = COLOR_BTNFACE;
    if (enabled) {
        background = selected ? COLOR_HIGHLIGHT : COLOR_WINDOW;
        // The closed combo's own field can also be drawn as selected; the balloon follows the
        // entry just while the list is dropped down.
        if (selected && control.window != nullptr && SendMessageW(control.window, CB_GETDROPPEDSTATE, 0, 0))
            MoveBalloonToEntry(context, page, control, item);
    }
    const COLORREF oldBackground = SetBkColor(dc, GetSysColor(background));
    // An item id of -1 means there is no entry to draw, as in an empty combo, so the else branch
    // just fills the rectangle.
    if (item.itemID != static_cast<UINT>(-1)) {
        const std::wstring text = GetComboRowText(item.hwndItem, static_cast<int>(item.itemID));
        const auto valueId = static_cast<std::uint32_t>(item.itemData);
        const int side = item.rcItem.bottom - item.rcItem.top;
        const ComboLock* lock = GetControlExtra<ComboLock>(control);
        // A locked value shows the lock picture in place of its own, so its text is indented even
        // when the value has no picture.
        if (lock != nullptr && lock->lockSwitch != 0 && lock->lockPicture != 0 &&
            IsValueDisabled(context, control.option, valueId)) {
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
            DrawEntryText(dc, item.rcItem, item.rcItem.left + side, text);
            DrawEntryPicture(context, dc, item.rcItem, lock->lockPicture);
        } else {
            const std::uint16_t pictureId = GetListEntryPictureId(control, valueId);
            int colour = selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
            if (!enabled)
                colour = COLOR_GRAYTEXT;
            SetTextColor(dc, GetSysColor(colour));
            DrawEntryText(dc, item.rcItem, item.rcItem.left + (pictureId != 0 ? side : 0), text);
            if (pictureId != 0)
                DrawEntryPicture(context, dc, item.rcItem, pictureId);
        }
    } else {
        ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &item.rcItem, L"", 0, nullptr);
    }
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, oldBackground);
    // This comes after the text because the opaque fill would cover a focus rectangle drawn
    // earlier.
    if ((item.itemAction & ODA_FOCUS) != 0 || (item.itemState & ODS_FOCUS) != 0)
        DrawFocusRect(dc, &item.rcItem);
    return true;
}

}  // namespace kelm::ui
