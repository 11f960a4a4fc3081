// The printer's life cycle as the spooler reports it: a printer initialised, a connection to a
// print server's printer added or removed, a connection's cached settings refreshed, and the
// driver upgraded. These run inside the spooler.
#pragma once

#include <windows.h>

#include "driver_interface.h"

namespace kelm::ui {

// The printer events the driver handles.
namespace PrinterEvent {
inline constexpr int AddConnection = 1;
inline constexpr int DeleteConnection = 2;
inline constexpr int Initialize = 3;
inline constexpr int CacheRefresh = 5;
}  // namespace PrinterEvent

// DrvPrinterEvent. A handled event runs as the spooler itself, not as the client it serves:
// adding a connection sets the printer up for a connection and stamps it; initialising sets a
// new printer up unless it is set up already or provisioning is pending; removing a connection
// tells the job-control library and always succeeds; a cache refresh brings the user's settings
// up to date and imports the driver set's files again. Other events succeed with nothing done.
BOOL AnswerPrinterEvent(const wchar_t* printerName, int event);

// DrvUpgradePrinter: brings the user's settings up to date and writes the driver's file names
// into printer data. Another level than 1, no information or a printer that cannot be opened
// with all access fail with ERROR_INVALID_PARAMETER.
BOOL UpgradePrinter(DWORD level, const DriverUpgradeInfo1* info);

}  // namespace kelm::ui
