// The bidirectional-communication client: asks the printer, through the driver set's library
// tk4manNT.dll, which trays, papers, media, options, memory and firmware it has, and turns the
// answers into the context's printer-configuration items. The library is bound for each query
// and freed at its end.
#pragma once

#include <windows.h>

#include <cstdint>

#include "kelm/printer_context.h"

namespace kelm {

// Flags of QueryBidi, CanOpenBidiPrinter and RunBidiQuery.
namespace BidiQueryFlag {
enum : std::uint32_t {
    Progress = 0x1,   // the progress window is shown while the library works
    Quick = 0x2,      // only the two identification blocks
    Shared = 0x4,     // asked for the shared-settings block; no further effect
    Interface = 0x8,  // asked by the interface library's restore of the state; no further effect
};
}

// The full query. Records the outcome (RecordBidiResults) and switches KLX_kdmBiDirect on after a
// success, off after a failure. True when it succeeded or bidirectional communication is off in
// the settings ini.
bool QueryBidi(PrinterContext& context, HWND parent, std::uint32_t flags);
bool QueryBidiWithProgress(PrinterContext& context, HWND parent);
bool QueryBidiQuiet(PrinterContext& context);
// The quick query with the progress window; touches neither KLX_kdmBiDirect nor the record.
bool QueryBidiDeviceData(PrinterContext& context, HWND parent);

// Binds the library and opens and closes the printer once.
bool CanOpenBidiPrinter(PrinterContext& context, std::uint32_t flags);
// Binds the library, opens the printer, checks its model and applies the query's answers.
bool RunBidiQuery(PrinterContext& context, std::uint32_t flags);

// The warning shown after a query that the user interface started failed.
void ShowBidiQueryFailed(PrinterContext& context, HWND parent);

// KLX_kdmBiDirect on when IsBidiIniEnabled, else off.
void UpdateBidiAvailable(PrinterContext& context);
// "bIsBIDISupportForKELM" and "bIsBIDISupportForKELMModel" of the settings ini's language
// section: on when exactly 1 or missing; off when the ini has no drive path.
bool IsBidiIniEnabled(PrinterContext& context);
bool IsBidiModelCheckOn(PrinterContext& context);

// The paper-source value (dmDefaultSource code) of a device tray code; 0 when unknown.
std::uint32_t MapBidiTrayCode(std::uint32_t deviceTrayCode);

}  // namespace kelm
