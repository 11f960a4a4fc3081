// The titles over an owner-drawn list whose rows draw columns at fixed shares of their width: a
// header control of the dialog's template, just above the list, takes one item a column.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "kelm/printer_context.h"

namespace kelm::ui {

struct ListColumn {
    std::uint16_t titleId;  // the column's title, a resource string; 0: the next title covers it too
    int start;              // where the column starts, in `scale`ths of a row's width
};

// Where column `index` ends in a row `width` pixels wide: the next column's start, the last one
// at the row's end.
int ListColumnEnd(std::span<const ListColumn> columns, std::size_t index, int width, int scale);

// Gives `header` one item a titled column, each as wide as the rows of `list` draw it with the
// untitled columns before it; the first item also covers the list's border. Does nothing when
// the header has its items or a window is missing.
void FillColumnHeader(PrinterContext& context, HWND header, HWND list, std::span<const ListColumn> columns,
                      int scale);

}  // namespace kelm::ui
