// Combo boxes, the option pictures that cycle a value, custom-drawn buttons, the tray status
// labels and the built-in page hook.
#pragma once

#include <windows.h>

#include <cstdint>

#include "engine/sheet_work.h"

namespace kelm::ui {

// Activate of the option pictures and value icons: the next value that may be chosen.
bool SelectNextAvailableValue(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                              WPARAM wParam, LPARAM lParam);

void RefreshPictureControl(PrinterContext& context, PageState& page, ControlState& control);

// Init of the combo boxes (plain and owner-drawn).
int InitComboControl(PrinterContext& context, PageState& page, ControlState& control);

void SelectComboCurrentValue(PrinterContext& context, PageState& page, ControlState& control);

bool ComboControlCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                         LPARAM lParam);

void RefreshOwnerDrawnCombo(PrinterContext& context, PageState& page, ControlState& control);

bool DrawOwnerDrawnComboItem(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                             WPARAM wParam, LPARAM lParam);

// Styles of DrawCustomButton: the face in the low four bits; with Corners, which corner picture
// the left and the right half get in the bits above (0: none).
namespace ButtonStyle {
enum : UINT {
    FaceMask = 0xf,
    Flat = 0x1,
    Raised = 0x2,
    Corners = 0x4,
    LeftCornerMask = 0x30,
    RightCornerMask = 0xc0,
};
}

// Draws a button face with its caption; the caption's width (0 without a window).
int DrawCustomButton(PrinterContext& context, HWND button, HDC dc, const RECT& rectangle, UINT style,
                     bool pressed, bool focused);
// A Rectangle with a solid brush and a 1-pixel pen of the colour.
void FillSolidRectangle(HDC dc, const RECT& rectangle, COLORREF colour);

// A tray status label: on WM_ERASEBKGND a WM_PAINT is posted, on WM_PAINT the label is painted
// with the tray's name and, but for the last, the tray's paper and feed picture and its media,
// its paper and feed picture, or nothing more. True when the message was handled.
bool TrayStatusWithMedia(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                         std::uint32_t trayIndex);
bool TrayStatusPaperOnly(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                         std::uint32_t trayIndex);
bool TrayStatusLabelOnly(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                         std::uint32_t trayIndex);
// The dialog-message handler of pages with tray status labels.
INT_PTR TrayStatusLabelHook(PrinterContext& context, PageState* page, ControlState* control, UINT message);
// Offered every message before the page extensions; answers 0.
INT_PTR BuiltInPageHook(PrinterContext& context, PageState* page, ControlState* control, UINT message,
                        WPARAM wParam, LPARAM lParam);

}  // namespace kelm::ui
