// Opening a printer by its name for the spooler's entry points, which are given a name and no
// handle, and two questions about a printer asked through such an open.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <initializer_list>

#include "platform/handles.h"

namespace kelm::ui {

// The accesses an entry point asks for, tried in the order given.
namespace PrinterAccess {
inline constexpr ACCESS_MASK All = PRINTER_ALL_ACCESS;    // 0xF000C
inline constexpr ACCESS_MASK Read = PRINTER_READ;         // 0x20008
inline constexpr ACCESS_MASK Server = SERVER_ALL_ACCESS;  // 0xF0003
inline constexpr ACCESS_MASK Use = PRINTER_ACCESS_USE;    // 8
}  // namespace PrinterAccess

// The printer opened with the first access of `accesses` that the spooler grants; holds nothing
// for a null or empty name or when every access is refused.
UniquePrinter OpenPrinterByName(const wchar_t* name, std::initializer_list<ACCESS_MASK> accesses);

// Whether the printer of that name is a connection to a print server, asked through an open for
// reading. False for a null name or a printer that cannot be opened.
bool IsClientPrinterByName(const wchar_t* name);

// The printer opened as the conversion of its DEVMODEs opens it: for reading when it is a
// connection to a print server (whose server keeps its settings), else with all access.
UniquePrinter OpenPrinterForConversion(const wchar_t* name);

// Whether the spooler keeps a default DEVMODE for the printer (PRINTER_INFO_2 pDevMode).
bool HasStoredDefaultDevmode(HANDLE printer);

}  // namespace kelm::ui
