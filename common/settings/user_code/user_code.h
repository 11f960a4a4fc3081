// The printer's user code in its stores: the per-machine ini TK00C170.ini in the machine work
// folder, the printer's data and the settings items kdmLogCodeUse, kdmLogCode, kdmDllLogCode and
// the fixed-code environment byte.
//
// TK00C170.ini, section = the printer's name:
//   UserCode=0|1          a user code is in use
//   UserCodeFIX=0|1       the code is fixed
//   UserCodeString=digits the code, as it stands
// and section "TOVEK UserCode", key MRUUserCode: the code last used on this machine, offered to a
// printer that has none yet.
#pragma once

#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

inline constexpr wchar_t kUserCodeIniName[] = L"TK00C170.ini";
// The user-code keys of a printer's section of TK00C170.ini.
inline constexpr wchar_t kUserCodeUseKey[] = L"UserCode";           // 1 a user code is in use
inline constexpr wchar_t kUserCodeFixedKey[] = L"UserCodeFIX";      // 1 the code is fixed
inline constexpr wchar_t kUserCodeStringKey[] = L"UserCodeString";  // the code, up to 8 digits

// What WriteUserCodeIni writes.
enum class UserCodeIniForm : int {
    Reset = 0,    // everything off and the code emptied, then as Current without the machine's last code
    Current = 1,  // the items' code when one is in use, with the machine's last code
    Release = 2,  // use and fix off; the code text stays
};

// Writes the user-code keys of the section `printerName` of TK00C170.ini. Reset and Current give
// true only when kdmLogCodeUse is set and kdmLogCode is not empty (and then write the code as in
// use and fixed); Release always gives true.
bool WriteUserCodeIni(std::wstring_view printerName, UserCodeIniForm form, PrinterContext& context);

// Reads the printer's code from TK00C170.ini into kdmLogCodeUse, kdmLogCode, kdmDllLogCode and the
// fixed-code byte. A missing file is created with an empty code; a printer without a "UserCode"
// key takes the machine's last code, not in use, and has it written into its section.
bool LoadUserCodeFromIni(PrinterContext& context);

// The printer's code for the job-control library: false, changing nothing, on a printer
// connection; from printer data when the print server keeps the code ("ServerUse"), else from
// TK00C170.ini.
bool LoadUserCodeForJobControl(PrinterContext& context);

// The entry points of the user-code provider. The provider is switched off in every library, so
// these change nothing; the two with a result give true.
bool ReconcileUserCodeState(PrinterContext& context);
bool LoadUserCodeState(PrinterContext& context);
void QueryUserCodeProvider(PrinterContext& context);
void SaveUserCodeToIni(PrinterContext& context);

}  // namespace kelm
