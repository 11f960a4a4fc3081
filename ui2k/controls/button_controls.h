// Value texts, value icons, push buttons, check boxes, radio buttons, tab controls and tree views.
#pragma once

#include <windows.h>

#include <cstdint>

#include "engine/sheet_work.h"

namespace kelm::ui {

// The static kinds: the last shown value of the option whose string is not empty gives the text,
// as a format of the control's value.
void RefreshValueText(PrinterContext& context, PageState& page, ControlState& control);

// The icon of the current value (a single choice without a linked control), else of every shown
// value, drawn over one another.
void RefreshValueIcon(PrinterContext& context, PageState& page, ControlState& control);

// The caption override of the control, when it has one, becomes its caption; answers 1.
int InitPushButton(PrinterContext& context, PageState& page, ControlState& control);

// The two strings of a two-part caption, joined by a blank.
int InitCaptionButton(PrinterContext& context, PageState& page, ControlState& control);

// The option's alert when one is active, else its rules and the control's action code; true.
bool PushButtonCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                       LPARAM lParam);

// Measures and draws owner-drawn buttons, their captions and the pictures of their values.
bool PushButtonMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                       WPARAM wParam, LPARAM lParam);

// The control window procedure once the window carries its control; 0 before.
LRESULT CALLBACK PushButtonWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// One step of an auto-repeat button: at the press and on every repeat tick.
void StepRepeatButtonTargets(PrinterContext& context, PageState& page, ControlState& control);

// Check boxes show value 0 unchecked, 1 checked and 2 indeterminate.
void RefreshCheckBox(PrinterContext& context, PageState& page, ControlState& control);

// Applies the other value when the box's check and the value disagree; true then.
bool CheckBoxCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                     LPARAM lParam);

// Applies 1 to a value of 0, else 0; true.
bool ActivateCheckBox(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                      WPARAM wParam, LPARAM lParam);

// A radio button is checked exactly while the value is its control id.
void RefreshRadioButton(PrinterContext& context, PageState& page, ControlState& control);

// Applies the button's id when its check and the value disagree; true then.
bool RadioButtonCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                        LPARAM lParam);

// Applies the button's id; true.
bool ActivateRadioButton(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                         WPARAM wParam, LPARAM lParam);

// One tab per entry of the control's tab record, then the controls of the first tab shown.
int InitTabControl(PrinterContext& context, PageState& page, ControlState& control);

// A change of tab shows that tab's controls; answers 0.
bool TabControlMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                       WPARAM wParam, LPARAM lParam);

// Shows the controls of tab `tab` of the tab control and hides those of the other tabs.
void ShowTabPageControls(PageState& page, ControlState& control, int tab);

// Lists every page of the context with its controls, each by its symbol's name and value.
int InitTreeViewControl(PrinterContext& context, PageState& page, ControlState& control);

// The tree view answers no message.
bool TreeViewMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                     WPARAM wParam, LPARAM lParam);

}  // namespace kelm::ui
