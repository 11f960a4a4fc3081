// The resolution items kept equal, and the DEVMODE's duplex and media type fields written from
// the items.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/printer_context.h"

namespace kelm {

// dmPrintQuality, the source resolution in dots per inch.
std::uint32_t GetSourceResolution(const PrinterContext& context);
// kdmDstResolutionW and kdmDstResolutionH, the destination resolution in dots per inch.
std::uint32_t GetDstResolutionW(const PrinterContext& context);
std::uint32_t GetDstResolutionH(const PrinterContext& context);

void SetSourceResolution(PrinterContext& context, std::uint32_t dpi);
// dmYResolution.
void SetYResolution(PrinterContext& context, std::uint32_t dpi);
void SetDstResolutionW(PrinterContext& context, std::uint32_t dpi);
void SetDstResolutionH(PrinterContext& context, std::uint32_t dpi);

// dmYResolution and the destination resolution take the source resolution, and the colour
// balance set follows it.
void SyncResolutionFromSource(PrinterContext& context, std::span<std::uint8_t> devmode);
// The source resolution, dmYResolution and kdmDstResolutionH take kdmDstResolutionW.
void SyncResolutionFromDevice(PrinterContext& context, std::span<std::uint8_t> devmode);

// dmDuplex from the duplex switch, the binding type and the orientation.
void SetDevmodeDuplex(PrinterContext& context, std::span<std::uint8_t> devmode);
// dmMediaType from kdmMediaType.
void SetDevmodeMediaType(PrinterContext& context, std::span<std::uint8_t> devmode);

}  // namespace kelm
