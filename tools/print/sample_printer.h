// The sample print's printer: "KELM Sample" on the driver installed from this build's package
// under the name its INF gives it, printing to a file.
#pragma once

#include <windows.h>

#include <string>

namespace kelm::print {

inline constexpr wchar_t kSamplePrinterName[] = L"KELM Sample";

// Installs the driver from the package under the INF's model name (once; an installation equal to
// the package is kept), replaces a "KELM Sample" printer left by an earlier run and adds it anew
// with the file `port` as its port, set up as the spooler sets up a new printer. The printer opened
// with PRINTER_ALL_ACCESS, or null with `fault` set.
HANDLE SetUpSamplePrinter(const std::wstring& port, std::string& fault);

}  // namespace kelm::print
