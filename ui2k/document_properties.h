// The document properties: the settings of one document, shown in the document sheets or merged
// from a caller's DEVMODE into the printer's and handed back without a sheet.
#pragma once

#include <windows.h>

#include "driver_interface.h"

namespace kelm::ui {

// DrvDocumentProperties. fMode 0 or no output DEVMODE answers the size of the whole DEVMODE;
// otherwise the document sheets (DM_PROMPT) or the merge without a sheet run, answering IDOK for
// a positive result, IDCANCEL for 0 and a negative result as it stands.
LONG AnswerDocumentProperties(HWND owner, HANDLE printer, wchar_t* deviceName, DEVMODEW* output,
                              DEVMODEW* input, DWORD mode);

// DrvAdvancedDocumentProperties: the document sheets with DM_COPY | DM_PROMPT | DM_ADVANCED. No
// output DEVMODE answers the size of the whole DEVMODE; else 1 for a positive result, 0 otherwise.
LONG AnswerAdvancedDocumentProperties(HWND owner, HANDLE printer, wchar_t* deviceName, DEVMODEW* output,
                                      DEVMODEW* input);

// Fills a header from the arguments; with DM_PROMPT shows the document sheets and answers their
// result (1 changed, 0 unchanged, -1 when they cannot be shown), otherwise merges without a sheet.
LONG ShowOrMergeDocumentProperties(HWND owner, HANDLE printer, wchar_t* deviceName, DEVMODEW* output,
                                   DEVMODEW* input, DWORD mode);

// The merge without a sheet. Sets the header's cbOut to the size of the whole DEVMODE, which is
// the answer for fMode 0 or no output DEVMODE. Otherwise takes the input DEVMODE in with
// DM_MODIFY and hands the settings back with DM_UPDATE or DM_COPY: 1 when done, -1 when the
// printer, its context or the take-in fails. A null printer handle opens the printer by the
// header's name for the call.
LONG MergeDocumentPropertiesWithoutUI(DocumentPropertyHeader& header);

}  // namespace kelm::ui
