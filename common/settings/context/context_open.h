// Opening and closing printer contexts: the record that every entry point works on.
//
// An open hands out a context that the caller owns; closing gives it back, and it is parked for
// a quick reuse when it may be (parked_contexts.h), else destroyed. A context that the caller
// lets go without closing is destroyed: nothing of it is ever left half-built or shared.
//
// Out of memory is the one failure that an open passes on as std::bad_alloc, to the guard of the
// calling export; nothing is left behind.
#pragma once

#include <cstdint>
#include <memory>

#include "kelm/printer_context.h"

namespace kelm {

// CreatePrinterContext with open flags 0.
std::unique_ptr<PrinterContext> OpenPrinterContext(PrinterHandle printer, PrinterHandle secondPrinter,
                                                   std::uint32_t mode);

// CreatePrinterContext.
std::unique_ptr<PrinterContext> OpenPrinterContextEx(PrinterHandle printer, PrinterHandle secondPrinter,
                                                     std::uint16_t openFlags, std::uint32_t mode);

// A context for the printer, of the kind in the low byte of the open flags (OpenFlag). The mode
// gains ConversionOrEvent while a conversion runs on this thread, and the rendering library's
// Rendering becomes RenderingStored. A parked context of the same printer and mode is taken
// when the flags are 0; otherwise a new one gets the model tables and, for kinds 0-3, the
// printer's option database and settings (the printer's stored DEVMODE or the built defaults),
// which are then saved as the settings it was opened with. Null when, for kinds 0-3, the
// printer's information cannot be read, and when the option database cannot be loaded or the
// settings buffer cannot be had.
std::unique_ptr<PrinterContext> CreatePrinterContext(PrinterHandle printer, PrinterHandle secondPrinter,
                                                     std::uint16_t openFlags, std::uint32_t mode);

// DestroyPrinterContext with close flags 0.
void ClosePrinterContext(std::unique_ptr<PrinterContext> context);

// DestroyPrinterContext.
void ClosePrinterContextEx(std::unique_ptr<PrinterContext> context, std::uint16_t closeFlags);

// Parks the context when it may be parked (only with close flags 0), else destroys it; a
// context that parking displaces is destroyed too. Nothing for a null context.
void DestroyPrinterContext(std::unique_ptr<PrinterContext> context, std::uint16_t closeFlags);

}  // namespace kelm
