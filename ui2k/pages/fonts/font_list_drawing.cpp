// The owner-drawn rows of the two font lists, in the colours of the pages' other owner-drawn lists:
// button face while the list is greyed, highlight for the selected row, else the window colour.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/list_rows.h"
#include "pages/fonts/font_substitution.h"

namespace kelm::ui {
namespace {

constexpr UINT kTextFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

void DrawPart(HDC dc, std::wstring_view text, RECT box) {
    const std::wstring shown(text);
    ExtTextOutW(dc, box.left, box.top, ETO_OPAQUE | ETO_CLIPPED, &box, L"", 0, nullptr);
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &box, kTextFormat);
}

}  // namespace

void DrawFontListRow(const DRAWITEMSTRUCT& item, bool trueTypeList) {
    if (item.itemID == static_cast<UINT>(-1) || (item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0) {
        if ((item.itemAction & ODA_FOCUS) != 0)
            DrawFocusRect(item.hDC, &item.rcItem);
        return;
    }
    const bool disabled = !IsWindowEnabled(item.hwndItem);
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const auto [background, foreground] = GetRowColours(disabled, selected);
    const COLORREF oldBack = SetBkColor(item.hDC, GetSysColor(background));
    const COLORREF oldText = SetTextColor(item.hDC, GetSysColor(foreground));
    const std::wstring line = GetListRowText(item.hwndItem, static_cast<int>(item.itemID));
    RECT box = item.rcItem;
    if (trueTypeList) {
        const LONG middle =
            box.left + ListColumnEnd(kSubstitutionColumns, 0, box.right - box.left, kSubstitutionColumnScale);
        DrawPart(item.hDC, FacePartOf(line), RECT{box.left, box.top, middle - 1, box.bottom});
        DrawPart(item.hDC, DevicePartOf(line), RECT{middle, box.top, box.right, box.bottom});
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
        HGDIOBJ oldPen = SelectObject(item.hDC, pen);
        MoveToEx(item.hDC, middle - 1, box.top, nullptr);
        LineTo(item.hDC, middle - 1, box.bottom);
        MoveToEx(item.hDC, box.left, box.bottom - 1, nullptr);
        LineTo(item.hDC, box.right, box.bottom - 1);
        SelectObject(item.hDC, oldPen);
        DeleteObject(pen);
    } else {
        DrawPart(item.hDC, std::wstring_view(line).substr(0, kFacePartChars), box);
    }
    SetTextColor(item.hDC, oldText);
    SetBkColor(item.hDC, oldBack);
    if ((item.itemState & ODS_FOCUS) != 0)
        DrawFocusRect(item.hDC, &item.rcItem);
}

}  // namespace kelm::ui
