// The spooler's check of a job before it is sent to the printer.
#pragma once

#include <windows.h>

#include "driver_interface.h"

namespace kelm::ui {

// DevQueryPrintEx. A job with a DEVMODE is accepted when a context of its printer opens; FALSE
// only for a null record or a printer whose context cannot be opened; TRUE without a DEVMODE.
// The error text of the record is never written.
BOOL QueryPrintJob(DevQueryPrintInfo* info);

}  // namespace kelm::ui
