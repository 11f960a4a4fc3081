// The spooler's DEVMODE conversion: a DEVMODE converted between the forms of driver versions, and
// a printer's default DEVMODE built. This is also where an upgraded driver meets the settings an
// older one stored, so it brings their settings version forward and applies pending provisioning.
#pragma once

#include <windows.h>

namespace kelm::ui {

// DrvConvertDevMode. `size` holds the room of `output` and receives the bytes written or needed
// (ERROR_INSUFFICIENT_BUFFER when the room is short). A conversion (CDM_CONVERT) then classifies
// the incoming settings version and, by it or by pending provisioning, converts in place, sets
// the printer up again or re-imports the driver set's files, and stamps the printer; the
// default DEVMODE (CDM_DRIVER_DEFAULT) is the model's defaults on a printer that is set up and
// has a stored DEVMODE, else the result of a first set-up. Neither DEVMODE is read or written
// beyond the sizes its fields declare, and a DEVMODE of another driver does not set up again a
// printer that is set up already.
BOOL ConvertDevmode(const wchar_t* printerName, const DEVMODEW* input, DEVMODEW* output, LONG* size,
                    DWORD mode);

}  // namespace kelm::ui
