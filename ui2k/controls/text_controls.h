// Text and numeric edits, spin and slider scroll bars, picture scroll bars and trackbars.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "controls/display_numbers.h"
#include "engine/sheet_work.h"

namespace kelm::ui {

// The window's text, at most `limit` characters.
std::wstring WindowText(HWND window, std::size_t limit);
// Sets the window's text only when it shows another, so that an unchanged text is not drawn again.
void SetWindowTextIfChanged(HWND window, const std::wstring& text);
std::wstring ReplaceAll(std::wstring text, std::wstring_view from, std::wstring_view to);
bool IsMultiLine(HWND window);

int InitTextEdit(PrinterContext& context, PageState& page, ControlState& control);

void RefreshTextEdit(PrinterContext& context, PageState& page, ControlState& control);

bool TextEditCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                     LPARAM lParam);

int InitNumericEdit(PrinterContext& context, PageState& page, ControlState& control);

void RefreshNumericEdit(PrinterContext& context, PageState& page, ControlState& control);

bool NumericEditCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                        LPARAM lParam);

bool NumericEditMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                        WPARAM wParam, LPARAM lParam);

int InitSpinScrollBar(PrinterContext& context, PageState& page, ControlState& control);

void RefreshSpinScrollBar(PrinterContext& context, PageState& page, ControlState& control);

bool SpinScrollBarMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                          WPARAM wParam, LPARAM lParam);

int InitSliderScrollBar(PrinterContext& context, PageState& page, ControlState& control);

void RefreshSliderScrollBar(PrinterContext& context, PageState& page, ControlState& control);

void RefreshPictureScrollBar(PrinterContext& context, PageState& page, ControlState& control);

bool SliderScrollBarMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                            WPARAM wParam, LPARAM lParam);

int InitTrackbarControl(PrinterContext& context, PageState& page, ControlState& control);

void RefreshTrackbarControl(PrinterContext& context, PageState& page, ControlState& control);

bool TrackbarControlMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                            WPARAM wParam, LPARAM lParam);

// Whether `text` may stand in place of the edit's selection: the one filter of typed characters
// and pasted text (numeric edits take digits and "."; text edits what their item and its character
// classes allow). Defined with the control window procedure, which applies it.
bool AcceptsEditText(PrinterContext& context, ControlState& control, HWND window, std::wstring_view inserted);

// Draws a picture scroll bar.
void PaintPictureScrollBar(PrinterContext& context, PageState& page, ControlState& control);

int GetScrollArrowWidth();
// Takes away the pressed arrow of a drawn slider once the scroll bar's own tracking has ended.
void ReleasePressedArrow();

}  // namespace kelm::ui
