// The answers of a bidirectional query turned into the printer-configuration items: the trays
// with their papers, media, locks and default-tray candidates, the installed options, the
// memory and the device's identification blocks.
#pragma once

#include <cstdint>

#include "kelm/printer_context.h"
#include "settings/bidi/bidi_binding.h"

namespace kelm::bidi {

// The full query: on a copy of the printer-configuration area, with the source, output and tray
// groups cleared first; every answer applied, then the device data, then the area saved to printer
// data. On failure the area is put back as it was. True on success.
bool ApplyBidiResults(Session& session, PrinterContext& context);
// The quick query: the device information and the emulation block. Only the first counts.
bool ApplyQuickBidiResults(Session& session, PrinterContext& context);

bool ApplyBidiTrays(Session& session, PrinterContext& context);
bool ApplyBidiOptions(Session& session, PrinterContext& context);
bool ApplyBidiMemory(Session& session, PrinterContext& context);
bool ApplyBidiDeviceInfo(Session& session, PrinterContext& context);
// Never fails the query that runs it.
void ApplyBidiDeviceData(Session& session, PrinterContext& context);
void ApplyQuickDeviceData(Session& session, PrinterContext& context);

}  // namespace kelm::bidi
