// The stamp controls of the layout page (the switch, the list of stored stamps and the buttons that
// edit, create and delete one) and the three dialogs that edit one stamp: a text stamp, an image
// stamp and a form overlay. A stamp is saved to the stored list as soon as its dialog is accepted.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "engine/sheet_work.h"

namespace kelm::ui {

// Control ids of the stamp controls and of the stamp dialogs' fields.
namespace StampControl {
enum : std::uint16_t {
    Switch = 2088,
    List = 2089,
    Edit = 2090,
    NewText = 2091,
    NewImage = 2092,
    Delete = 2406,
    NewOverlay = 2407,
    TextName = 2310,
    Text = 2312,
    FontPicker = 2314,
    TextDefault = 2330,
    ImageName = 2339,
    ImageFile = 2341,
    ImageDefault = 2347,
    OverlayDefault = 2581,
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
