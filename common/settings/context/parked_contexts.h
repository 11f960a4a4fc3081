// The two parking slots of recently closed contexts. Applications and the spooler open and close
// a context for the same printer many times in quick succession; a context closed less than
// kParkMilliseconds ago is handed to the next such open instead of being built again.
//
// The slots are process-wide and kept under a lock: the spooler calls from many threads. A
// context in a slot belongs to the slot; a taken or refused one belongs to the caller again.
// Contexts are destroyed outside the lock.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kelm/printer_context.h"

namespace kelm {

inline constexpr std::uint32_t kParkMilliseconds = 500;

// Destroys the parked contexts that have waited longer than kParkMilliseconds (tick counts
// compared across their wrap), or every parked context when `all` is set (library detach).
void ExpireParkedContexts(bool all);

// After an expiry check, takes the first parked context (slot 0, then slot 1) that was opened on
// the same printer handle with the same mode and still carries the printer's current name. Only
// an open with flags 0 takes one. The context comes as it was parked: with the settings it was
// opened with or last committed. Null when none matches or the name cannot be read.
std::unique_ptr<PrinterContext> TakeParkedPrinterContext(PrinterHandle printer, std::uint16_t openFlags,
                                                         std::uint32_t mode);

// Parks a closed context: it must have been opened completely with flags 0 and be closed with
// flags 0, and its printer's name must be known. Only an open with flags 0 takes a context back,
// and it expects all that such an open builds; any other context would only take a slot from one
// that can be reused. The context is reset to its saved settings first, so that the next caller
// does not start from what the last one merged in or cancelled, and then takes an empty slot,
// or, when both are taken, slot 1, whose occupant is handed back. Gives the context to destroy:
// the refused one, the one it displaced, or null when nothing is.
std::unique_ptr<PrinterContext> ParkPrinterContext(std::unique_ptr<PrinterContext> context,
                                                   std::uint16_t closeFlags);

// The printer's current name (PRINTER_INFO_2 pPrinterName); nothing when the spooler cannot
// give it.
std::optional<std::wstring> CopyCurrentPrinterName(PrinterHandle printer);

}  // namespace kelm
