// The record of the printer's bidirectional query results: the printer-data values "BidiFlag"
// and "BidiFunc", and, for a user who may not change the printer's data, the printer's section of
// TK00C171.ini in the machine work folder ("BidiFlag", "BidiFunc" and the configuration items).
#pragma once

#include "kelm/printer_context.h"

namespace kelm {

// Bit 0 of the printer-data "BidiFlag" (4 bytes): the printer's configuration holds valid
// results. False when the value cannot be read.
bool IsPrinterBidiFlagOn(PrinterHandle printer);

// Whether the printer's section of the per-user record has the key "BidiFlag", and whether that
// key is nonzero. Both false without a machine work folder.
bool HasUserBidiFlag(PrinterContext& context);
bool IsUserBidiFlagOn(PrinterContext& context);

// Takes the printer-configuration items that the per-user record keeps (a settings-file section
// under the printer's name) and its "BidiFunc" (default 0) into KLX_kdmBidiFunc.
void LoadUserBidiResults(PrinterContext& context);

}  // namespace kelm
