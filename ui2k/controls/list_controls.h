// List boxes, owner-drawn picture lists, check lists and the preset icon lists. Every row carries
// the value id it stands for as its item data.
#pragma once

#include <windows.h>

#include <cstdint>
#include <limits>

#include "engine/sheet_work.h"

namespace kelm::ui {

// Empties the list and adds a row for each shown value of the control's option, the value's string
// as its text when `withText`, at most `limit` rows; false without an item or a window.
bool FillListRows(PrinterContext& context, PageState& page, ControlState& control, bool withText,
                  int limit = std::numeric_limits<int>::max());

// One row per shown value, its string as the text; nothing without an item.
int InitListBoxControl(PrinterContext& context, PageState& page, ControlState& control);

// Selects the first row of the current value; no row carries it: no selection.
void RefreshListBoxControl(PrinterContext& context, PageState& page, ControlState& control);

// A picked row applies its value; a locked value is refused with the lock message and the row of
// the current value selected again. True when the pick was handled.
bool ListBoxControlCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                           LPARAM lParam);

// One row without text per shown value, then the current one selected.
int InitOwnerDrawList(PrinterContext& context, PageState& page, ControlState& control);

// Draws a row as its value's picture or as its text, and answers the list's background brush.
bool OwnerDrawListMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                          WPARAM wParam, LPARAM lParam);

// Draws the rows with their check marks; Space and a released mouse button switch the item of the
// selected row's value, without rules.
bool CheckListMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                      WPARAM wParam, LPARAM lParam);

// One row per stored preset, the preset's key as the text.
int InitPresetList(PrinterContext& context, PageState& page, ControlState& control);

// Applies the picked preset under its rules; a refused one gives way to preset 0.
bool PresetListCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                       LPARAM lParam);

// Draws a preset's thumbnail with its name below, on settings that are put back afterwards; it
// writes nothing and asks nothing.
bool PresetListMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                       WPARAM wParam, LPARAM lParam);

}  // namespace kelm::ui
