// What Apply and the close of a sheet commit: the device settings, or the document settings into
// the caller's DEVMODE and the printer's stored settings.
#pragma once

#include <cstdint>

#include "kelm/printer_context.h"
#include "sheets/sheet_fields.h"

namespace kelm::ui {

// When the document settings are committed; the values are also how the public fields are
// re-derived from the items.
enum class CommitMode : std::uint32_t { SheetClosed = 3, Apply = 4 };

// Apply while the sheet stays open: commits the sheet's settings, makes them the baseline a later
// Cancel returns to and tells the service the settings changed (document sheets only when the
// caller takes a result). A device sheet opened without permission commits nothing. Always 1.
int ApplySheetSettings(PrinterContext& context);
// The commit of the sheet's kind; nothing for a device sheet opened without permission. Always 1.
int CommitSheetSettings(PrinterContext& context);
// The device settings into the user code's ini, the DEVMODE's public fields and the printer's
// stored device settings. Always 1.
int CommitDeviceSettings(PrinterContext& context);
// The document settings into the DEVMODE's public fields, the caller's output DEVMODE (as its
// fMode asks) and the printer's stored document settings. Always 1.
int CommitDocumentSettings(PrinterContext& context, CommitMode mode);

}  // namespace kelm::ui
