// Creating, securing and removing the machine work folder.
#pragma once

#include "kelm/printer_context.h"

namespace kelm {

// Creates the printer's machine work folder (an existing one counts as created), makes it hidden
// and gives the folder itself its owner and access list; the result is that of the creation.
bool CreateMachineWorkFolder(PrinterHandle printer);
bool CreateMachineWorkFolderOfContext(const PrinterContext& context);

// Owner and access list on the machine work folder and the files directly in it; the result is
// that of the access list. Does nothing before Windows 2000 and answers false there.
bool ApplyWorkFolderSecurity(const PrinterContext& context);

// Empties and removes the default machine work folder; the result of the removal. The folder
// stays when the context's machine work folder is that folder or lies inside it.
bool DeleteDefaultMachineWorkFolder(const PrinterContext& context);

}  // namespace kelm
