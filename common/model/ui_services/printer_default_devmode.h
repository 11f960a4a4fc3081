// The printer's stored DEVMODE (its PRINTER_INFO_2 default) as the context's settings.
#pragma once

#include "kelm/printer_context.h"

namespace kelm {

// Copies the printer's stored DEVMODE, public and private part, to the start of the context's
// settings when it has this driver's sizes (dmSize and dmDriverExtra); true when it was copied.
// Otherwise, and when the printer information cannot be read, the settings stay as they were.
bool CopyPrinterDefaultDevmode(PrinterContext& context);

}  // namespace kelm
