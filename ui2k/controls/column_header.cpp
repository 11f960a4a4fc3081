/*
 * Turns column starts, given as shares of a row's width, into pixel positions and fills a header
 * control with titles to match. ListColumnEnd does the scaling; FillColumnHeader walks the columns
 * with it, shifting each inner edge by the list's border. Starts must ascend, or item widths turn
 * negative.
 */
#include "controls/column_header.h"

#include <commctrl.h>

#include <string>

#include "controls/control_values.h"

namespace kelm::ui {

// Starts of 0, 25 and 60 at scale 100 in a row 200 wide give ends of 50, 120 and 200.
int ListColumnEnd(std::span<const ListColumn> columns, std::size_t index, int width, int scale) {
    return index + 1 < columns.size() ? width * columns[index + 1].start / scale : width;
}

void FillColumnHeader(PrinterContext& context, HWND header, HWND list, std::span<const ListColumn> columns,
                      int scale) {
    if (header == nullptr || list == nullptr || scale <= 0 ||
        SendMessageW(header, HDM_GETITEMCOUNT, 0, 0) != 0)
        return;
    RECT rows{};
    GetClientRect(list, &rows);
    // The rows start inside the list's border; the header's first item starts at its own edge.
    POINT rowOrigin{0, 0};
    ClientToScreen(list, &rowOrigin);
    RECT headerFrame{};
    GetWindowRect(header, &headerFrame);
    const int border = rowOrigin.x - headerFrame.left;
    int left = 0;
    int position = 0;
    for (std::size_t index = 0; index < columns.size(); ++index) {
        // `left` stays put here, so the next titled item also takes this column's width.
        if (columns[index].titleId == 0)
            continue;
        // The last item runs to the header's own right edge, which also covers what lies beyond
        // the rows.
        const int end = index + 1 < columns.size() ? border + ListColumnEnd(columns, index, rows.right, scale)
                                                   : headerFrame.right - headerFrame.left;
        std::wstring title = LoadControlString(context, columns[index].titleId);
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT;
        item.fmt = HDF_LEFT | HDF_STRING;
        item.cxy = end - left;
        item.pszText = title.data();
        SendMessageW(header, HDM_INSERTITEMW, static_cast<WPARAM>(position++),
                     reinterpret_cast<LPARAM>(&item));
        left = end;
    }
}

}  // namespace kelm::ui
