// The printer context of a sheet or of the document properties without one: opened, repaired and
// given the printer's first-run values before the settings are taken in.
#pragma once

#include <windows.h>

#include <memory>

#include "kelm/printer_context.h"

namespace kelm::ui {

// A context whose DEVMODE has another size or another driver's private part starts from the
// defaults and the printer's stored device settings.
void RepairContextSettings(PrinterContext& context);

// The first-run values of the printer's section of TK00C170.ini in the machine work folder, when
// the file exists: "KelmInstDone" 1 takes the display language from "DispLang", 0 computes the
// first-run defaults, anything else (also a missing key) leaves the settings as they are.
void TakeFirstRunValues(PrinterContext& context);

// The environment bytes that a DEVMODE take-in may overwrite from the caller's DEVMODE and that
// are put back after it.
struct KeptEnvironment {
    bool companionInstalled = false;
    bool userCodeObtained = false;
};

// Sets the companion-application byte as the application is installed, asks the user-code
// provider, and remembers both for RestoreEnvironment.
KeptEnvironment KeepEnvironment(PrinterContext& context);
// The companion-application byte as remembered, and both user-code bytes on when the code was
// obtained, else off.
void RestoreEnvironment(PrinterContext& context, const KeptEnvironment& kept);

// A context for a sheet on `printer`: opened in the property-sheet mode, repaired, renamed along
// with the printer, given the first-run values and told whether it runs under a terminal server
// and for an administrator. Null when it cannot be opened or the printer
// has no option database (the context is closed then).
std::unique_ptr<PrinterContext> OpenSheetContext(HANDLE printer);

}  // namespace kelm::ui
