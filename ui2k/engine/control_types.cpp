#include "engine/control_types.h"

#include <algorithm>
#include <array>

#include "controls/button_controls.h"
#include "controls/combo_controls.h"
#include "controls/control_window.h"
#include "controls/list_controls.h"
#include "controls/text_controls.h"
#include "engine/control_lookup.h"

namespace kelm::ui {
namespace {

constexpr std::uint16_t kPresetIconList = 2001;

// Types that draw nothing of their own but show their value or caption as text.
constexpr std::uint16_t kStaticKinds[] = {5, 6, 44, 45, 46, 64, 65, 83, 101, 102};

constexpr ControlTypeRow StaticRow(std::uint16_t type) {
    return {.type = type, .refresh = RefreshValueText, .windowProc = ControlSubclassProc};
}

constexpr std::array kControlTypes{
    StaticRow(ControlType::StaticText),
    ControlTypeRow{.type = ControlType::OptionPicture,
                   .activate = SelectNextAvailableValue,
                   .refresh = RefreshPictureControl,
                   .windowProc = ControlSubclassProc},
    ControlTypeRow{.type = ControlType::ValueIcon,
                   .activate = SelectNextAvailableValue,
                   .refresh = RefreshValueIcon,
                   .windowProc = ControlSubclassProc},
    StaticRow(ControlType::GroupBox),
    StaticRow(kStaticKinds[0]),
    StaticRow(kStaticKinds[1]),
    ControlTypeRow{.type = ControlType::PushButton,
                   .init = InitPushButton,
                   .refresh = RefreshValueText,
                   .command = PushButtonCommand,
                   .message = PushButtonMessage,
                   .windowProc = PushButtonWindowProc},
    ControlTypeRow{.type = ControlType::CaptionButton,
                   .init = InitCaptionButton,
                   .refresh = RefreshValueText,
                   .command = PushButtonCommand,
                   .message = PushButtonMessage,
                   .windowProc = PushButtonWindowProc},
    ControlTypeRow{.type = ControlType::CheckBox,
                   .activate = ActivateCheckBox,
                   .refresh = RefreshCheckBox,
                   .command = CheckBoxCommand,
                   .windowProc = ControlSubclassProc},
    ControlTypeRow{.type = ControlType::RadioButton,
                   .activate = ActivateRadioButton,
                   .refresh = RefreshRadioButton,
                   .command = RadioButtonCommand,
                   .windowProc = ControlSubclassProc},
    ControlTypeRow{.type = ControlType::ListBox,
                   .init = InitListBoxControl,
                   .refresh = RefreshListBoxControl,
                   .command = ListBoxControlCommand,
                   .windowProc = ControlSubclassProc},
    ControlTypeRow{.type = ControlType::ComboBox,
                   .init = InitComboControl,
                   .refresh = SelectComboCurrentValue,
                   .command = ComboControlCommand,
                   .windowProc = ControlSubclassProc},
    StaticRow(kStaticKinds[2]),
    StaticRow(kStaticKinds[3]),
    StaticRow(kStaticKinds[4]),
    ControlTypeRow{.type = ControlType::OwnerDrawList,
                   .init = InitOwnerDrawList,
                   .command = ListBoxControlCommand,
                   .message = OwnerDrawListMessage,
                   .windowProc = ControlSubclassProc},
    ControlTypeRow{.type = ControlType::OwnerDrawCombo,
                   .init = InitComboControl,
                   .refresh = RefreshOwnerDrawnCombo,
                   .command = ComboControlCommand,
                   .message = DrawOwnerDrawnComboItem,
                   .windowProc = ControlSubclassProc},
    ControlTypeRow{.type = ControlType::CheckList,
                   .init = InitOwnerDrawList,
                   .command = ListBoxControlCommand,
                   .message = CheckListMessage,
                   .windowProc = ControlSubclassProc},
    ControlTypeRow{.type = ControlType::PresetList,
                   .init = InitPresetList,
                   .command = PresetListCommand,
                   .message = PresetListMessage,
                   .windowProc = ControlSubclassProc},
    ControlTypeRow{.type = ControlType::TextEdit,
                   .init = InitTextEdit,
                   .refresh = RefreshTextEdit,
                   .command = TextEditCommand,
                   .windowProc = ControlSubclassProc},
    ControlTypeRow{.type = ControlType::TextEdit2,
                   .init = InitTextEdit,
                   .refresh = RefreshTextEdit,
                   .command = TextEditCommand,
                   .windowProc = ControlSubclassProc},
    ControlTypeRow{.type = ControlType::NumericEdit,
                   .init = InitNumericEdit,
                   .refresh = RefreshNumericEdit,
                   .command = NumericEditCommand,
                   .message = NumericEditMessage,
                   .windowProc = ControlSubclassProc},
    ControlTypeRow{.type = ControlType::SpinScrollBar,
                   .init = InitSpinScrollBar,
                   .refresh = RefreshSpinScrollBar,
                   .message = SpinScrollBarMessage,
                   .windowProc = ControlSubclassProc},
    StaticRow(kStaticKinds[5]),
    StaticRow(kStaticKinds[6]),
    ControlTypeRow{.type = ControlType::FreeSpinScrollBar,
                   .init = InitSpinScrollBar,
                   .refresh = RefreshSpinScrollBar,
                   .message = SpinScrollBarMessage,
                   .windowProc = ControlSubclassProc},
    ControlTypeRow{.type = ControlType::SliderScrollBar,
                   .init = InitSliderScrollBar,
                   .refresh = RefreshSliderScrollBar,
                   .message = SliderScrollBarMessage,
                   .windowProc = ControlSubclassProc},
    StaticRow(kStaticKinds[7]),
    ControlTypeRow{.type = ControlType::PictureScrollBar,
                   .init = InitSliderScrollBar,
                   .refresh = RefreshPictureScrollBar,
                   .message = SliderScrollBarMessage,
                   .windowProc = ControlSubclassProc},
    ControlTypeRow{.type = ControlType::Trackbar,
                   .init = InitTrackbarControl,
                   .refresh = RefreshTrackbarControl,
                   .message = TrackbarControlMessage,
                   .windowProc = ControlSubclassProc},
    StaticRow(kStaticKinds[8]),
    StaticRow(kStaticKinds[9]),
    ControlTypeRow{.type = ControlType::TabControl,
                   .init = InitTabControl,
                   .message = TabControlMessage,
                   .windowProc = ControlSubclassProc},
    ControlTypeRow{.type = ControlType::TreeView,
                   .init = InitTreeViewControl,
                   .message = TreeViewMessage,
                   .windowProc = ControlSubclassProc},
};

// A handled message repaints the page, except those whose answer is a brush or a drawing.
bool RepaintsPage(UINT message) {
    return message != WM_CTLCOLORLISTBOX && message != WM_CTLCOLORSCROLLBAR && message != WM_DRAWITEM;
}

void PostPagePaint(const PageState& page) {
    if (page.window != nullptr)
        PostMessageW(page.window, WM_PAINT, 0, 0);
}

}  // namespace

const ControlTypeRow* FindControlType(std::uint16_t type) {
    const auto found =
        std::ranges::find_if(kControlTypes, [&](const ControlTypeRow& row) { return row.type == type; });
    return found != kControlTypes.end() ? &*found : nullptr;
}

const ControlSizeRow* FindControlSize(const PrinterContext& context, std::uint16_t controlId) {
    const std::span<const ControlSizeRow> sizes = context.tables->controlSizes;
    const auto found =
        std::ranges::find_if(sizes, [&](const ControlSizeRow& row) { return row.controlId == controlId; });
    return found != sizes.end() ? &*found : nullptr;
}

int InitControl(PrinterContext& context, PageState& page, ControlState& control) {
    if (DispatchDialogMessage(context, &page, &control, WM_INITDIALOG, 0, 0) == 1)
        return 0;
    const ControlTypeRow* row = FindControlType(control.type());
    if (row == nullptr)
        return 0;
    if (row->windowProc != nullptr && control.savedProc == nullptr && control.window != nullptr) {
        control.savedProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(control.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(row->windowProc)));
        SetWindowLongPtrW(control.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&control));
    }
    return row->init != nullptr ? row->init(context, page, control) : 0;
}

void RefreshControl(PrinterContext& context, PageState& page, ControlState& control) {
    if (DispatchDialogMessage(context, &page, &control, WM_PAINT, 0, 0) == 1)
        return;
    const ControlTypeRow* row = FindControlType(control.type());
    if (row != nullptr && row->refresh != nullptr)
        row->refresh(context, page, control);
}

bool DispatchControlCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                            LPARAM lParam) {
    const ControlTypeRow* row = FindControlType(control.type());
    return row != nullptr && row->command != nullptr && row->command(context, page, control, wParam, lParam);
}

bool RouteControlCommand(PrinterContext& context, PageState& page, ControlState& control, WPARAM wParam,
                         LPARAM lParam) {
    bool handled = DispatchDialogMessage(context, &page, &control, WM_COMMAND, wParam, lParam) != 0;
    if (!handled && LOWORD(wParam) == control.id())
        handled = DispatchControlCommand(context, page, control, wParam, lParam);
    if (handled)
        PostPagePaint(page);
    return handled;
}

bool DispatchControlMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                            WPARAM wParam, LPARAM lParam) {
    // The picture scroll bar takes its clicks in its own window procedure.
    if (message == WM_LBUTTONDOWN && control.type() == ControlType::PictureScrollBar)
        return false;
    const ControlTypeRow* row = FindControlType(control.type());
    return row != nullptr && row->message != nullptr &&
           row->message(context, page, control, message, wParam, lParam);
}

bool RouteControlMessage(PrinterContext& context, PageState& page, ControlState& control, UINT message,
                         WPARAM wParam, LPARAM lParam) {
    // A right click on the preset icons opens nothing of theirs.
    if (message == WM_RBUTTONDOWN && control.id() == kPresetIconList)
        return false;
    if ((control.state & ControlStateBit::HideMask) == ControlStateBit::Hidden)
        return false;
    bool handled = DispatchDialogMessage(context, &page, &control, message, wParam, lParam) != 0;
    if (!handled)
        handled = DispatchControlMessage(context, page, control, message, wParam, lParam);
    if (handled && RepaintsPage(message))
        PostPagePaint(page);
    return handled;
}

void SelectComboEntryByValue(PrinterContext& context, PageState& page, std::uint16_t controlId,
                             LPARAM value) {
    ControlState* control = FindControlState(page, controlId);
    if (control == nullptr || control->window == nullptr)
        return;
    const LRESULT count = SendMessageW(control->window, CB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        if (SendMessageW(control->window, CB_GETITEMDATA, static_cast<WPARAM>(index), 0) != value)
            continue;
        SendMessageW(control->window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        DispatchControlCommand(context, page, *control, MAKEWPARAM(0, CBN_SELCHANGE), 0);
        return;
    }
}

}  // namespace kelm::ui
