// The user code, user ID and owner name that an administrator provisions for a printer in its
// section of KELM.ini:
//   SetUserCode=digits  up to 8 decimal digits; an empty value clears the printer's code
//   SetUserID=text      up to 8 ASCII letters and digits
//   SetOwnerID=text     up to 16 bytes of 8-bit text
// Each key is consumed: it is deleted once read, whether its value was taken or not.
#pragma once

#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

// Applies "SetUserCode": eight digits at most (a longer value counts by its first eight) become
// the printer's fixed code, in use, with print logging on; an empty value clears the code and
// releases it in TK00C170.ini; anything else, or no key, switches print logging off and sets
// nothing. A taken or cleared code goes to the job-control library and printer data, and sets
// the context's provisioned-code flag. `handled`, when given, is set when the key held a value
// or was empty. Always true.
bool ApplyProvisionedUserCode(std::wstring_view iniPath, std::wstring_view section, bool* handled,
                              PrinterContext& context);

// Applies "SetUserID" and "SetOwnerID"; values that break their rules are dropped. The taken ones
// go to the job-control library and printer data, and the file loses its read-only attribute.
// True when either key held a value, taken or not.
bool ApplyProvisionedUserIds(std::wstring_view iniPath, std::wstring_view section, PrinterContext& context);

}  // namespace kelm
