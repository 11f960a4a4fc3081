// Copying the driver set's files from the driver folder into place.
#pragma once

#include <string_view>

#include "kelm/printer_context.h"
#include "platform/files.h"

namespace kelm {

// Copies driver folder + (sourceName, else name) to system folder + "\" + name.
bool InstallDriverFileToSystem(std::wstring_view name, std::wstring_view sourceName, InstallMode mode,
                               PrinterContext& context);

// A target without a drive goes to the system folder (InstallDriverFileToSystem); an absolute
// target is filled from driver folder + (sourceName, else the target's file name).
bool InstallDriverFile(std::wstring_view target, std::wstring_view sourceName, InstallMode mode,
                       PrinterContext& context);

}  // namespace kelm
