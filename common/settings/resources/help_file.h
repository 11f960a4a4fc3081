// The printer's help file as the spooler and the printer data name it. Its name also decides the
// display language (display_language.h) and names the help-string library.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

// The text behind the last "\", "/" or ":" of a name: the file name that the driver uses of a
// stored help-file name, whatever folder it carries.
std::wstring_view HelpFileNamePart(std::wstring_view name);

// The file-name part of the printer data "HelpFileName"; nothing when it cannot be read or is
// empty.
std::optional<std::wstring> ReadPrinterHelpFileName(PrinterContext& context);

// The spooler's "Help File" value of the printer's driver; nothing when it cannot be read.
std::optional<std::wstring> ReadSpoolerHelpFileName(PrinterContext& context);

}  // namespace kelm
