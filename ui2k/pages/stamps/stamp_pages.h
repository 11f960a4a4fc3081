// The stamp controls of the layout page (the switch, the list of stored stamps and the buttons that
// edit, create and delete one) and the three dialogs that edit one stamp: a text stamp, an image
// stamp and a form overlay. A stamp is saved to the stored list as soon as its dialog is accepted.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "engine/sheet_work.h"
#include "kelm/model_ids.h"

namespace kelm::ui {

// Control ids of the stamp controls and of the stamp dialogs' fields; the fields of items that
// more than one stamp dialog shows have no single generated name.
namespace StampControl {
enum : std::uint16_t {
    Switch = ControlId::KLX_IDC_EDIT_CHOICE_STAMP,
    List = ControlId::KLX_IDC_EDIT_CHOICE_STAMP_TYPE,
    Edit = ControlId::KLX_IDC_EDIT_BUTTON_STAMP,
    NewText = ControlId::KLX_IDC_EDIT_BUTTON_CHARSTAMP,
    NewImage = ControlId::KLX_IDC_EDIT_BUTTON_IMAGESTAMP,
    Delete = ControlId::KLX_IDC_EDIT_BUTTON_STAMP_DEL,
    NewOverlay = ControlId::KLX_IDC_EDIT_BUTTON_OVERLAY,
    TextName = ControlId::KLX_wdmWmCharName,
    Text = ControlId::KLX_wdmWmChar,
    FontPicker = ControlId::KLX_IDC_STAMP_CHAR_CHOICE_FONT,
    TextDefault = ControlId::KLX_IDC_STAMP_CHAR_BUTTON_DEFAULT,
    ImageName = 2339,
    ImageFile = 2341,
    ImageDefault = ControlId::KLX_IDC_STAMP_IMAGE_BUTTON_DEFAULT,
    OverlayDefault = ControlId::KLX_IDC_OVERLAY_BUTTON_DEFAULT,
    OverlayName = 2584,
    OverlayFile = 2586,
};
}

// The stored list holds at most this many stamps; the first few are the driver's own and stay.
inline constexpr LRESULT kMaxStamps = 32;
inline constexpr LRESULT kBuiltInStamps = 5;

// Requests that the stamp buttons post for the dialog they open; the argument (low 16 bits) is a
// string id for the caption, or the id of the control whose rules give a new stamp its defaults.
namespace StampRequest {
enum : std::uint32_t {
    Caption = 0x2000000,
    StartRules = 0x20000000,
    ArgumentMask = 0xffff,
};
}

// Messages of the layout page and the three stamp dialogs; `control` null for the page's own. 1
// when handled.
INT_PTR StampPagesOnDialogMessage(PrinterContext& context, PageState& page, ControlState* control,
                                  UINT message, WPARAM wParam, LPARAM lParam);

// Whether the stamp list on `page` disables a control: the delete button while a built-in stamp
// (or none) is chosen, the new-stamp buttons while the list is full. Unset without a list open.
std::optional<bool> StampControlDisabled(PageState& page, std::uint16_t controlId);

}  // namespace kelm::ui
