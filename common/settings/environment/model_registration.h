// Registering the model in the machine's model database and starting the installer programs
// that the install list names; both run in the printer set-up.
#pragma once

#include <optional>
#include <string>

#include "kelm/printer_context.h"

namespace kelm {

// "LoadDll32" and "Version32" of the model's section in the installer ini.
struct ModelInstallerEntries {
    std::wstring loadLibrary;
    std::wstring version;
};

// Empty when the printer's driver has no model name.
std::optional<ModelInstallerEntries> ReadModelInstallerEntries(PrinterContext& context);

// Writes the model's section of tvkdb.ini in the Windows folder: "LoadDll" and "Version" from the
// installer ini (each only when set) and "ResDll" = the model record's data library. A model
// record without a data library writes nothing. False only without a model name.
bool RegisterModelInDatabaseIni(PrinterContext& context);

// Starts the programs of the install list's section "Expand File", hidden and one after another,
// each waited for until it has ended: first SystemDir1..n (current folder: the system folder),
// then DriverDir1..n (current folder: the driver folder), each a path in the driver folder.
void RunInstallerPrograms(PrinterContext& context);

}  // namespace kelm
