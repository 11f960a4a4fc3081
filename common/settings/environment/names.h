// Names of the printer, its driver and its model.
//
// The context forms cache what they read in the context's work area and hand out references
// that stay valid while the context lives. The handle forms, for callers without a context,
// read the spooler each time and take the model record they are given (the compiled-in one).
#pragma once

#include <string>
#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

inline constexpr std::size_t kPrinterNameChars = 261;  // with the terminator
inline constexpr std::size_t kModelNameChars = 33;     // with the terminator

// The printer's name (PRINTER_INFO_2 pPrinterName), read while the cache is empty; empty when
// the spooler cannot give it or it is too long.
const std::wstring& GetPrinterName(PrinterContext& context);
std::wstring CopyPrinterName(PrinterHandle printer);

// The printer's driver name (PRINTER_INFO_2 pDriverName), or the model record's default
// driver-name text when the spooler gives none. Read once per context.
const std::wstring& GetDriverName(PrinterContext& context);
std::wstring CopyDriverName(PrinterHandle printer, const ModelRecord& model);

// The model name of the printer's driver: the key named after the driver name in the section
// "Models" of the install list, at most 32 characters; empty when there is none. Read each call.
// Callers step over leading blanks (SkipLeadingSpaces).
const std::wstring& GetModelName(PrinterContext& context);

// The key name "BatchInstallDone".
std::wstring_view GetBatchInstallDoneKey();

}  // namespace kelm
