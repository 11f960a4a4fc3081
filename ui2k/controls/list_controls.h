// List boxes, owner-drawn picture lists, check lists and the preset icon lists.
#pragma once

#include <windows.h>

#include <cstdint>

#include "engine/sheet_work.h"

namespace kelm::ui {

int InitListBoxControl(PrinterContext& context, PageState& page, ControlState& control);

void RefreshListBoxControl(PrinterContext& context, PageState& page, ControlState& control);

bool ListBoxControlCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                           LPARAM lParam);

int InitOwnerDrawList(PrinterContext& context, PageState& page, ControlState& control);

bool OwnerDrawListMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                          WPARAM wParam, LPARAM lParam);

bool CheckListMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                      WPARAM wParam, LPARAM lParam);

int InitPresetList(PrinterContext& context, PageState& page, ControlState& control);

bool PresetListCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                       LPARAM lParam);

bool PresetListMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                       WPARAM wParam, LPARAM lParam);

}  // namespace kelm::ui
