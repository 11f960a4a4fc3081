// The custom-size dialogs: the editor of the ten stored custom sizes, the entry of the document's
// custom paper (or custom output) size, and the display-unit dialog, which keeps the inch-exact
// copy of the custom paper in step when the unit changes. The windowless half (the inch copy's
// numeric exchange and the DEVMODE coupling) is the core's CustomSizeOnEvent.
#pragma once

#include <windows.h>

#include <cstdint>

#include "kelm/printer_context.h"

namespace kelm::ui {

// Built-in functions 200-205 that the description's actions run for the custom sizes.
namespace CustomSizeCommand {
enum : std::uint16_t {
    BindPaper = 200,        // the entry dialog edits the custom paper (kdmPaperFreeSize*)
    BindOutput = 201,       // the entry dialog edits the custom output size (kdmPrintFreeSize*)
    PortraitOrder = 202,    // every custom length at least its width
    PaperTray = 203,        // the paper source follows the tray of dmPaperSize's custom size
    OutputTray = 204,       // the same for kdmOutPaperSize
    StoreCurrentRow = 205,  // the stored size being edited into its row
};
}

// The module's private data: the stored size (0-9) that the size editor shows.
struct CustomSizePrivate {
    std::uint32_t currentRow = 0;
};

// Handles commands 200-205 and answers true for them; false for any other code.
bool CustomSizeOnCommand(PrinterContext& context, std::uint16_t command, void* privateData);

// The messages of the size editor, the size entry and the unit dialog; 0 for other pages and for
// what the engine handles itself.
std::intptr_t CustomSizeOnDialogMessage(PrinterContext& context, const PageRecord* page,
                                        const ControlRecord* control, std::uint32_t message,
                                        std::uintptr_t wParam, std::intptr_t lParam, void* privateData);

// The size editor's part of the dialog messages (custom_size_list.cpp).
std::intptr_t FreeSizeListMessage(PrinterContext& context, const ControlRecord* control,
                                  std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                  CustomSizePrivate& state);

// Moves the focus to the dialog's OK button and handles what waits, so that a numeric edit takes
// its value before Enter presses OK.
void FocusOkButton(HWND dialog);

}  // namespace kelm::ui
