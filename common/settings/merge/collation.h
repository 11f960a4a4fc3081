// The collation pair of the public DEVMODE (dmCollate and DM_COLLATE): it follows what the
// printer can collate, and the driver's own collation switch where the DEVMODE says nothing.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/printer_context.h"

namespace kelm {

// A default DEVMODE: a named collation stays while the printer collates; an unnamed one takes
// the driver's switch; without collation the pair is off and unnamed.
void RepairCollation(PrinterContext& context, std::span<std::uint8_t> devmode);

// A merge: named while the printer collates, with the incoming dmCollate when the incoming
// DEVMODE names it and the driver's switch when not; off and unnamed without collation.
void MergeCollation(PrinterContext& context, std::span<std::uint8_t> current,
                    std::span<const std::uint8_t> incoming);

}  // namespace kelm
