// Value texts, value icons, push buttons, check boxes, radio buttons, tab controls and tree views.
#pragma once

#include <windows.h>

#include <cstdint>

#include "engine/sheet_work.h"

namespace kelm::ui {

void RefreshValueText(PrinterContext& context, PageState& page, ControlState& control);

void RefreshValueIcon(PrinterContext& context, PageState& page, ControlState& control);

int InitPushButton(PrinterContext& context, PageState& page, ControlState& control);

int InitCaptionButton(PrinterContext& context, PageState& page, ControlState& control);

bool PushButtonCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                       LPARAM lParam);

bool PushButtonMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                       WPARAM wParam, LPARAM lParam);

LRESULT CALLBACK PushButtonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// One step of an auto-repeat button: at the press and on every repeat tick.
void StepRepeatButtonTargets(PrinterContext& context, PageState& page, ControlState& control);

void RefreshCheckBox(PrinterContext& context, PageState& page, ControlState& control);

bool CheckBoxCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                     LPARAM lParam);

bool ActivateCheckBox(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                      WPARAM wParam, LPARAM lParam);

void RefreshRadioButton(PrinterContext& context, PageState& page, ControlState& control);

bool RadioButtonCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                        LPARAM lParam);

bool ActivateRadioButton(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                         WPARAM wParam, LPARAM lParam);

int InitTabControl(PrinterContext& context, PageState& page, ControlState& control);

bool TabControlMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                       WPARAM wParam, LPARAM lParam);

// Shows the controls of tab `tab` of the tab control and hides those of the other tabs.
void ShowTabPageControls(PageState& page, ControlState& control, int tab);

int InitTreeViewControl(PrinterContext& context, PageState& page, ControlState& control);

// The tree view answers no message.
bool TreeViewMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                     WPARAM wParam, LPARAM lParam);

}  // namespace kelm::ui
