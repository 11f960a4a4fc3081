// Pieces that the control window procedure, the lock pictures, the balloon and the printer picture
// share: where a control window's context, page and state are found, and the hand cursor.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "engine/control_lookup.h"
#include "engine/sheet_work.h"

namespace kelm::ui {

// The context, page and state of a control window: the record in its user data, the context in
// the parent dialog's DWLP_USER, the page by the parent window.
struct ControlWindowParts {
    PrinterContext* context = nullptr;
    PageState* page = nullptr;
    ControlState* control = nullptr;
};
// The record's pointer that the window's user data carries; null without one.
const void* GetWindowRecord(HWND window);
// Null parts where any of them is missing.
std::optional<ControlWindowParts> FindControlWindowParts(HWND window);
// The state on the page whose record (or state) the pointer is; null when none is.
ControlState* FindControlByRecord(PageState& page, const void* record);

// The hand cursors of the language library (the system's hand when it has none).
HCURSOR GetHandCursor(PrinterContext& context, bool pressed);
// True while the hand or the pressed hand shows.
bool IsHandShowing(PrinterContext& context);
// Shows the hand, remembering the cursor it replaces.
void ShowHandCursor(PrinterContext& context);
// From the hand to the pressed hand or back, when the other shows.
void PressHandCursor(PrinterContext& context, bool pressed);
// Puts the remembered cursor back.
void RestoreSavedCursor(PrinterContext& context);

// The point in `window`'s client co-ordinates from screen co-ordinates.
POINT ScreenToClientPoint(HWND window, POINT screen);
// The window's rectangle in its parent's client co-ordinates.
RECT GetChildRect(HWND window);

// The hot region of the printer picture under `point` (relative to the picture): its value and
// the combo that it selects in; nothing where no enabled combo has a region there.
struct PrinterPictureHit {
    const PictureRegion* region = nullptr;
    RECT rectangle{};
    std::uint16_t comboId = 0;
};
std::optional<PrinterPictureHit> HitPrinterPicture(PrinterContext& context, PageState& page, POINT point);
// Selects the trays under `point` (relative to the picture) in the enabled tray combos.
void ClickPrinterPicture(PrinterContext& context, PageState& page, POINT point);

// The control that a click on `control` changes: itself, its linked control, or the next choice of
// the linked symbol; null when there is none. `targetPage` receives the target's page.
ControlState* FindClickTarget(PrinterContext& context, PageState& page, ControlState& control,
                              PageState*& targetPage);

// The text filters of numeric and text edits, shared by typed characters and pasted text.
bool IsNumericEditCharacter(wchar_t character);

// The auto-repeat loop of a step button; returns when the button is released or loses the mouse.
void RunAutoRepeat(PrinterContext& context, PageState& page, ControlState& control, HWND window,
                   UINT startMessage);
// Sets a numeric edit's value one step up or down, within its option's limits.
void StepNumericEdit(PrinterContext& context, PageState& page, ControlState& control, bool up);

}  // namespace kelm::ui
