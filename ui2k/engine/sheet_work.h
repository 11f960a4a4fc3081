// The user-interface library's part of a printer context while sheets or dialogs are open: the
// run-time state of every page and control, and the fields that the pages, controls, dialogs and
// previews share. The constant page and control rows stay in the model tables; a context holds
// only what changes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "controls/balloon_state.h"
#include "dialogs/dialog_state.h"
#include "kelm/option_database.h"
#include "kelm/printer_context.h"
#include "pages/summary/summary_state.h"
#include "preview/preview_state.h"
#include "sheets/sheet_fields.h"

namespace kelm::ui {

// Bits of ControlState::state.
namespace ControlStateBit {
enum : std::uint16_t {
    HideMask = 0x3,
    Hidden = 0x1,
    DisableMask = 0xc,
    Disabled = 0x4,
};
}

// Run-time part of one control on one page.
struct ControlState {
    const ControlRecord* record = nullptr;  // the constant row of the model tables
    SymbolId symbol = 0;                    // rewritten at binding where controls share one item
    std::uint16_t secondId = 0;             // the control id once bound
    std::uint16_t textId = 0;               // balloon text; the printer picture rewrites it
    std::uint16_t lockMessageId = 0;        // cleared for good for a user who may not change anything
    std::uint32_t flags = 0;                // ControlFlag bits, the table's and the binding's
    const OptionNode* option = nullptr;     // set at binding; null without an option database
    const ItemRow* itemRow = nullptr;       // set at binding
    const ControlExtra* extra = nullptr;    // the table's, or a copy filled at binding
    WNDPROC savedProc = nullptr;            // the window's own procedure once subclassed
    std::uint16_t state = 0;                // ControlStateBit bits
    HWND window = nullptr;                  // while its page is open
    HWND lockPicture = nullptr;             // the last lock picture made for it; may be gone

    std::uint16_t id() const { return record->controlId; }
    std::uint16_t type() const { return record->type; }
    bool hidden() const { return (state & ControlStateBit::HideMask) != 0; }
    bool disabled() const { return (state & ControlStateBit::DisableMask) != 0; }
};

// Run-time part of one page or dialog.
struct PageState {
    const PageRecord* record = nullptr;
    HWND window = nullptr;
    std::vector<ControlState> controls;  // in record order
    bool sheetTab = false;               // open as a tab of a property sheet, not as a dialog

    std::uint16_t id() const { return record->dialogId; }
};

// The page engine's own fields.
struct EngineFields {
    std::uint16_t firstPageId = 0;   // the first page that received WM_INITDIALOG; it does the apply
    bool accepted = false;           // the dialog is being accepted; cleared on cancel and by a veto
    bool applying = false;           // PSN_APPLY is being handled
    std::size_t pagesAccepted = 0;   // pages of the sheet that accepted the Apply under way
    bool initialising = false;       // from WM_INITDIALOG until the fit message was handled
    bool refreshing = false;         // a refresh runs; a nested one returns at once
    bool bound = false;              // the controls were bound to the model
    HWND paintingPage = nullptr;     // the page whose BeginPaint is under way
    bool paintErased = false;        // that BeginPaint's erase refreshed the page
    std::uint16_t textOverride = 0;  // caption string of the control being drawn; 0 = none
    HCURSOR handCursor = nullptr;
    HCURSOR pressedHandCursor = nullptr;
    HCURSOR savedCursor = nullptr;  // the cursor the hand replaced; null while no hand shows
    COLORREF buttonFace = 0;
    HBRUSH buttonFaceBrush = nullptr;
    HBRUSH whiteBrush = nullptr;
};

// A printer-configuration value that the printer reported while the preset maintenance dialog was
// open: the item's row index and its value id.
struct SavedConfigurationValue {
    std::uint32_t row;
    std::uint32_t valueId;
};

struct SheetWork {
    std::vector<PageState> pages;  // one per row of the model's page table, in table order
    EngineFields engine;
    SheetFields sheet;
    BalloonState balloon;
    PreviewState preview;
    DialogState dialogs;
    // Put back when the maintenance dialog has closed, so that the presets it applied keep them.
    std::vector<SavedConfigurationValue> savedConfiguration;
    SummaryState summary;

    SheetWork() = default;
    SheetWork(const SheetWork&) = delete;
    SheetWork& operator=(const SheetWork&) = delete;
    ~SheetWork();  // deletes the brushes and destroys the windows it still owns
};

// The context's sheet work, made with a page and control state for every table row on first use.
SheetWork& Sheet(PrinterContext& context);
// Drops the sheet work, so that the next use starts afresh.
void ResetSheet(PrinterContext& context);

// The state of a table row; null when the row is not the context's.
PageState* FindPageState(PrinterContext& context, std::uint16_t dialogId);
PageState* PageStateOf(PrinterContext& context, const PageRecord* page);
ControlState* ControlStateOf(PrinterContext& context, const PageRecord* page, const ControlRecord* control);
// The control with `controlId` on the page; null when the page has none.
ControlState* FindControlState(PageState& page, std::uint16_t controlId);

// Tells the property sheet that the page changed (PSM_CHANGED), so that Apply is offered. A page
// open as a dialog has no sheet: its owner may be the host's own window, which is told nothing.
void TellSheetPageChanged(const PageState& page);

// A control's state and the page that holds it; both null when no page does.
struct ControlOnPage {
    PageState* page = nullptr;
    ControlState* control = nullptr;
};
// The control with `controlId` on the first page, in page order, that has one.
ControlOnPage FindControlOnAnyPage(PrinterContext& context, std::uint16_t controlId);
// The state of the control row `record`, on whichever page holds the row.
ControlOnPage FindControlOnAnyPage(PrinterContext& context, const ControlRecord* record);

}  // namespace kelm::ui
