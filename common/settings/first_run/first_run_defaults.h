// First-run defaults of a printer (display language, default paper and unit, locale class and
// the user-code switches), kept in the printer's section of TK00C170.ini in the machine work
// folder:
//   KelmInstDone  "0": provisioned values not yet taken; "1": taken
//   DispLang      display-language index
//   DefPaper      default paper (1 Letter, 9 A4)
//   DefUnit       default unit (0 millimetres, 1 inches)
// The job-merge keys that the install list gives, and the repair of incomplete stored custom
// sizes and stamps.
#pragma once

#include <cstdint>
#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

// The first digit of the user's country code when it is 1, 2 or 5, else 0. Classes 1, 2 and 5
// use Letter paper and inches, class 0 A4 and millimetres.
std::uint16_t GetUserCountryClass();
void SetLocaleIdFromUserLocale(PrinterContext& context);

void InitFirstRunDefaults(PrinterContext& context);
bool ReadProvisionedFirstRunValues(PrinterContext& context);
void ComputeFirstRunDefaults(PrinterContext& context);
void WriteFirstRunDefaults(PrinterContext& context);  // after a printer rename

enum class JobMergeCopy { FromInstallList = 0, DefaultPackage = 1, FillEmpty = 2 };
bool CopyJobMergeKeys(PrinterContext& context, JobMergeCopy type, std::wstring_view packagePath = {});

// Repairs incomplete stored custom sizes and stamps from the install list.
bool RepairStoredLists(PrinterContext& context);

}  // namespace kelm
