// What Apply and the close of a sheet commit: the device settings, or the document settings into
// the caller's DEVMODE and the printer's defaults.
#pragma once

#include <cstdint>

#include "kelm/printer_context.h"

namespace kelm::ui {

// When the document settings are committed.
enum class CommitMode : std::uint32_t { SheetClosed = 3, Apply = 4 };

// Apply while the sheet stays open. Always 1.
int ApplySheetSettings(PrinterContext& context);
// The commit of the sheet's kind. Always 1.
int CommitSheetSettings(PrinterContext& context);
int CommitDeviceSettings(PrinterContext& context);
int CommitDocumentSettings(PrinterContext& context, CommitMode mode);
// The printer's default DEVMODE copied to the caller's; 1 when done.
int CopyPrinterDefaultDevmode(PrinterContext& context);

}  // namespace kelm::ui
