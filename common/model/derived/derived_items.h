// Items that conditions read but no setting stores: the derived items 624-751, computed from
// the current settings each time a condition names one, and the job-type page's hook items (the
// settings layer answers the hook items as a whole, settings/extensions/page_items.h).
//
// Evaluation reads settings only: it writes none and evaluates no further condition, so a
// condition may read any derived item, any number of times and in any order.
#pragma once

#include <cstdint>

#include "kelm/model.h"
#include "kelm/printer_context.h"

namespace kelm {

// The value of a derived item; 0 for an id without a rule.
std::uint32_t EvaluateDerivedItem(ItemId item, const PrinterContext& context);

// The hook items of the job-type page: the first says that the copies are fewer than the
// separation-sheet cycle (both signed 16-bit); the others give 0.
std::uint32_t EvaluateJobTypeItem(const PrinterContext& context, ItemId item);

// Takes a positive copy count over as the separation-sheet cycle; leaves the cycle otherwise.
void SetSeparationCycleFromCopies(PrinterContext& context);

// Whether a text item is probed for an absent ini key before it is read from an ini file.
bool NeedsAbsentKeyProbe(ItemId item);

}  // namespace kelm
