// The parts of the device options page that its dialog-message hook calls: the option list, the tray
// list view and the controls that edit the chosen tray.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>

#include "engine/sheet_work.h"
#include "kelm/model_ids.h"

namespace kelm::ui {

namespace DeviceOptionsControl {
enum : std::uint16_t {
    OptionList = ControlId::KLX_IDC_OPTION_CHOICE_OPTION,
    TrayList = ControlId::KLX_IDC_OPTION_CHOICE_SOURCE,
    PaperSize = ControlId::KLX_IDC_OPTION_CHOICE_PAPERSIZE,
    MediaType = ControlId::KLX_IDC_OPTION_CHOICE_PAPERMEDIA,
    Portrait = 2173,
    Landscape = 2175,
    Defaults = ControlId::KLX_IDC_OPTION_BUTTON_DEFAULT,
    TrayLock = ControlId::KLX_IDC_OPTION_CHOICE_TRAYLOCK,
};
}

// A click or Space on the option list switches the chosen option.
void ClickOptionList(PrinterContext& context, PageState& page, ControlState& control);
bool DrawOptionRow(PrinterContext& context, const ControlState& control, const DRAWITEMSTRUCT& item);

// Fills an empty tray list (outside a refresh) with the trays the rules show, marks each tray
// installed or not and shows the chosen tray in the editing controls. True when it filled it.
bool FillTrayList(PrinterContext& context, PageState& page, ControlState& control);
// Empties the tray list and fills it again.
void RebuildTrayList(PrinterContext& context, PageState& page);
void RedrawTrayList(const PageState& page);
bool DrawTrayRow(PrinterContext& context, const ControlState& control, const DRAWITEMSTRUCT& item);
void TrayItemChanged(PrinterContext& context, PageState& page, ControlState& control,
                     const NMLISTVIEW& change);

// The tray index of the tray the list has chosen.
std::uint32_t ChosenTrayIndex(const PrinterContext& context, PageState& page);
// Shows tray n's paper size, media type, orientation and lock in the editing controls.
void ShowTrayInEditors(PrinterContext& context, PageState& page, std::uint32_t tray);

}  // namespace kelm::ui
