// The printer's stored DEVMODE (its PRINTER_INFO_2 default) as the context's settings.
#pragma once

#include <cstdint>

#include "kelm/printer_context.h"

namespace kelm {

// What became of the printer's stored DEVMODE. A printer without one, or with another driver's,
// is answered with the defaults; a spooler that could not be asked says nothing of the printer,
// and settings built from the defaults then would silently differ from the printer's.
enum class StoredDevmodeCopy : std::uint8_t { Copied, NotTaken, Unreadable };

// Copies the printer's stored DEVMODE, public and private part, to the start of the context's
// settings when it has this driver's sizes (dmSize and dmDriverExtra). Otherwise, and when the
// printer information cannot be read, the settings stay as they were.
StoredDevmodeCopy CopyPrinterDefaultDevmode(PrinterContext& context);

}  // namespace kelm
