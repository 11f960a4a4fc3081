// The spooler's check of a job before it is sent to the printer.
#pragma once

#include <windows.h>

#include "driver_interface.h"

namespace kelm::ui {

// DevQueryPrintEx. The job's DEVMODE is taken into a context of the printer, which checks and
// repairs it, and every job so taken in is accepted. FALSE only for a null record, a printer
// whose context cannot be opened or a DEVMODE that cannot be taken in; TRUE without a DEVMODE.
// The error text of the record is never written.
BOOL QueryPrintJob(DevQueryPrintInfo* info);

}  // namespace kelm::ui
