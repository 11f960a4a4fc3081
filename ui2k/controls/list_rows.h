// The rows of the list controls: each carries the value id it stands for as its item data.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace kelm::ui {

// Value ids are 16-bit numbers in a row's item data.
inline std::uint32_t RowValueKey(std::uint32_t valueId) { return valueId & 0xffffu; }

// Adds a row with `text` and the value id; its index, or nothing when the list is full.
std::optional<int> AddListRow(HWND list, const std::wstring& text, std::uint32_t valueId);
int CountListRows(HWND list);
// The value id of row `row`; 0 for a row without one.
std::uint32_t GetListRowValue(HWND list, int row);
std::wstring GetListRowText(HWND list, int row);
// The text of a combo box's entry `entry`; empty for an entry that is not there.
std::wstring GetComboRowText(HWND combo, int entry);
// The first row that carries the value id; -1 for none.
int FindListRow(HWND list, std::uint32_t valueId);
int GetListSelection(HWND list);
// The system colours (COLOR_ indexes) of an owner-drawn row of the feature lists.
struct RowColours {
    int background;
    int text;
};
// Greyed while the list is disabled, highlighted for the selected (or current) row, else plain.
RowColours GetRowColours(bool greyed, bool highlighted);

// The row that a list's LBN_SELCHANGE notification (the high word of wParam) picked; nothing for
// another notification, without a list or without a selection.
std::optional<int> PickedListRow(HWND list, WPARAM wParam);

}  // namespace kelm::ui
