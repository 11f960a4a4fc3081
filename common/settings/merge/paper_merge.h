// The paper step of the public-field merge: an explicit user size, a named paper code, an
// orientation change alone, or a form name, in that order of precedence.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/printer_context.h"

namespace kelm {

// Takes over the paper fields that `names` (the incoming dmFields, with a user paper code already
// read as a size) names. The rendering library's build (mergeTakesExplicitCustomSize) also takes
// an explicit size with a custom paper code and keeps custom sizes in landscape order.
void MergePaperFields(PrinterContext& context, std::span<std::uint8_t> current,
                      std::span<const std::uint8_t> incoming, std::uint32_t names);

}  // namespace kelm
