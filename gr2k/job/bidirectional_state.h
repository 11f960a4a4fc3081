// Whether a job may use bidirectional communication with the printer, decided from the stored
// record of the printer's query results.
#pragma once

#include "kelm/printer_context.h"

namespace kelm::rendering {

// Sets kdmBiDirect from the printer-data "BidiFlag" on a printer connection or when the user has
// no record of his own, else from the user's record. No query is run and nothing else changes.
void DecideBidirectionalState(PrinterContext& context);

}  // namespace kelm::rendering
