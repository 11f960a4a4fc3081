// The dialog procedure of every property page and sub-dialog: binds the page's controls, routes
// each message to the page extensions and then to the controls, checks the page's rules on Apply
// and OK, saves presets from the frame's extra buttons and shows help.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "engine/sheet_work.h"

namespace kelm::ui {

// Private messages and commands of the pages.
namespace PageMessage {
enum : UINT {
    ShowConflict = 0x8001,  // wParam control id, lParam the alert entry
    StepRepeat = 0x8002,    // to a step button: nonzero wParam starts auto-repeat, 0 ends it
    FitControls = 0x8006,
    ChangeRejected = 0x8007,  // to the page extensions; wParam the alert's message symbol or 0
};
}
namespace PageCommand {
enum : WORD {
    SaveAsNewPreset = 11111,
    OverwritePreset = 22222,
    PressOk = 32771,
};
}

// Bits of the page-request word that the pages use.
namespace PageRequest {
enum : std::uint32_t {
    SaveAsNewButton = 0x80000000,
    OverwriteButton = 0x40000000,
    PresetSaveRunning = 0x10000000,
    CustomSizeReload = 0x4000000,
    FrameButtonsReplaced = 0x800000,
};
}

// Page-extension events of the page engine.
namespace PageEngineEvent {
enum : std::uint32_t {
    HiddenFunctions = 14,   // PageControlNotice: Shift+Ctrl right double-click on such a control
    SubDialogClosing = 25,  // SubDialogClosingNotice: a sub-dialog without closing checks of its own
    DocumentApplied = 28,   // no argument: a document-sheet page committed its settings
};
}

struct PageControlNotice {
    const PageRecord* page;
    const ControlRecord* control;
};

struct SubDialogClosingNotice {
    const PageRecord* page;
    const ControlRecord* control;  // the closing button's row, or null
    std::uint16_t command;
};

// The procedure of every property-sheet page; WM_INITDIALOG carries the PROPSHEETPAGE whose lParam
// is the context.
INT_PTR CALLBACK SheetPageDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The procedure of every page and sub-dialog; WM_INITDIALOG carries the context.
INT_PTR CALLBACK PageDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// OK and Cancel of a page that is also a dialog: on a tab the sheet's own buttons take their place.
bool IsDialogEndButton(HWND child);
// Clears the page's and its controls' window handles.
void ForgetPageWindows(PageState& page);
// Context help for one control that is shown.
void ShowControlHelp(HWND dialog, HWND control, UINT message);
// Fits the page's controls into its client area and finishes its initialisation.
void FitPageControls(PrinterContext& context, HWND dialog);
// The last control of the page, in record order, whose window holds the screen point and is shown.
ControlState* FindControlAtPoint(PageState& page, POINT screenPoint);
void NotifyPageInitialized(PrinterContext& context);

// The page's own rule check, as Apply and OK run it: true when the rules rejected the settings.
bool CheckPageRules(PrinterContext& context, PageState& page);
// PSN_APPLY of one page: the page's rule check and, once every open page of the sheet accepted,
// the sheet's apply. The answer left in DWL_MSGRESULT is PSNRET_NOERROR or
// PSNRET_INVALID_NOCHANGEPAGE; nothing when the notification goes on to the controls.
std::optional<INT_PTR> ApplyPage(PrinterContext& context, PageState& page, HWND window);
// WM_COMMAND of the page itself; nothing when it goes on to the controls.
std::optional<INT_PTR> HandlePageCommand(PrinterContext& context, PageState& page, HWND window, WPARAM wParam,
                                         LPARAM lParam);

}  // namespace kelm::ui
