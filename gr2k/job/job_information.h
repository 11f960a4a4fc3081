// The settings of a job as they stand when its document starts: the stored device settings read
// again, the application's DEVMODE merged again, the job identification the application set
// kept, and the job-control library's identification of the job on top.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

#include "kelm/printer_context.h"

namespace kelm::rendering {

// Rebuilds the context's settings at the start of a document: keeps the identification texts
// (each only when it fits its item) and the fax line, reloads the stored device settings and the
// user's bidirectional results, takes `savedDevmode` (empty: none) in again with `flags`, applies
// the job-type fix-ups, decides the bidirectional state, puts the kept values back and asks the
// job-control library. Always true.
bool GatherJobInformation(PrinterContext& context, std::span<const std::uint8_t> savedDevmode,
                          std::uint32_t flags, HANDLE printer, std::uint32_t jobId);

// The collation switch from the DEVMODE's collation pair, and the fit of an output paper that
// follows the input to the standard paper, as kdmFrontFunc asks.
void ApplyJobTypeFixups(PrinterContext& context);

// Copies the job identification items and the fax line, byte for byte, from the old context of
// a device into its new one.
void CopyJobControlItems(PrinterContext& to, const PrinterContext& from);

// QueryJobControlItems for the job's identification while the job-control feature is on.
void RunJobControlQuery(PrinterContext& context, HANDLE printer, std::uint32_t jobId);

// Loads the job-control library for this query alone and reads the items of the kind mask that it
// holds for the printer (for the job's user from interface version 0x103 on) into the context.
// True when a library context was opened; every failure leaves the items as they were.
bool QueryJobControlItems(HANDLE printer, PrinterContext& context, std::uint32_t jobId,
                          std::uint32_t kindMask);

}  // namespace kelm::rendering
