// The control types of the property pages: one row per type with its handlers, and the small
// dispatch functions through which the page procedure, the control window procedure and the
// refresh reach them. A type without a row has no handlers.
#pragma once

#include <windows.h>

#include <cstdint>

#include "engine/sheet_work.h"

namespace kelm::ui {

// Run when the user clicks or presses Space on the control or on a picture linked to it; true
// when it changed the value.
using ActivateHandler = bool (*)(PrinterContext& context, PageState& page, ControlState& control,
                                 UINT message, WPARAM wParam, LPARAM lParam);
// Fills the control: lists, limits, captions.
using InitHandler = int (*)(PrinterContext& context, PageState& page, ControlState& control);
// Shows the current value.
using RefreshHandler = void (*)(PrinterContext& context, PageState& page, ControlState& control);
// WM_COMMAND from the control; true when handled.
using CommandHandler = bool (*)(PrinterContext& context, PageState& page, ControlState& control,
                                WPARAM wParam, LPARAM lParam);
// Any other message routed to the control; true when handled.
using MessageHandler = bool (*)(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                                WPARAM wParam, LPARAM lParam);

struct ControlTypeRow {
    std::uint16_t type;
    ActivateHandler activate = nullptr;
    InitHandler init = nullptr;
    RefreshHandler refresh = nullptr;
    CommandHandler command = nullptr;
    MessageHandler message = nullptr;
    WNDPROC windowProc = nullptr;  // installed on the control window at init
};

// Control type numbers of the table.
namespace ControlType {
enum : std::uint16_t {
    StaticText = 1,
    OptionPicture = 2,
    ValueIcon = 3,
    GroupBox = 4,
    PushButton = 21,
    CheckBox = 22,
    SpinScrollBar = 23,
    CaptionButton = 24,
    RadioButton = 41,
    ListBox = 42,
    ComboBox = 43,
    OwnerDrawList = 47,
    OwnerDrawCombo = 48,
    CheckList = 49,
    PresetList = 50,
    TextEdit = 61,
    TextEdit2 = 62,
    NumericEdit = 63,
    FreeSpinScrollBar = 81,
    SliderScrollBar = 82,
    PictureScrollBar = 84,
    Trackbar = 85,
    TabControl = 104,
    TreeView = 105,
};
}

// The row of `type`, or null.
const ControlTypeRow* FindControlType(std::uint16_t type);

// The control's extra record when it is of kind T, else null.
template <typename T>
const T* GetControlExtra(const ControlState& control) {
    return control.extra != nullptr ? std::get_if<T>(control.extra) : nullptr;
}

// The size the sheets give the control themselves, or null.
const ControlSizeRow* FindControlSize(const PrinterContext& context, std::uint16_t controlId);

// Offers WM_INITDIALOG for the control to the page extensions, subclasses the window and runs the
// type's init handler; 0 when a page extension took it or the type has no row.
int InitControl(PrinterContext& context, PageState& page, ControlState& control);
// Offers WM_PAINT for the control to the page extensions, then runs the type's refresh handler.
void RefreshControl(PrinterContext& context, PageState& page, ControlState& control);
bool DispatchControlCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                            LPARAM lParam);
// The page extensions first, then the control's own handler for its own id; a handled command
// repaints the page.
bool RouteControlCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                         LPARAM lParam);
bool DispatchControlMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                            WPARAM wParam, LPARAM lParam);
bool RouteControlMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                         WPARAM wParam, LPARAM lParam);
// Selects the combo entry that carries `value` and runs the combo's selection change; no entry
// carries it: nothing changes.
void SelectComboEntryByValue(PrinterContext& context, PageState& page, std::uint16_t controlId, LPARAM value);

}  // namespace kelm::ui
