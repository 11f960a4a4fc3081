// The page-extension hook items 964-1123 of the conditions: sixteen items for each of the ten
// page extensions, id = 964 + 16 x extension + bit. Only those of the colour-profile list and of
// the job type have values. Every library answers them the same.
#pragma once

#include <cstdint>

#include "kelm/model.h"
#include "kelm/printer_context.h"

namespace kelm {

// The value of a hook item from the current settings; 0 for the ids without a rule.
std::uint32_t EvaluatePageDerivedItem(PrinterContext& context, ItemId item);

}  // namespace kelm
