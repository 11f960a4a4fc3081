// Turning what a printer reports about its installed options into configuration items: the punch
// variants of the finishers, the number of one-step feed units and the tray settings.
#pragma once

#include <cstdint>

#include "kelm/model.h"

namespace kelm {

struct PrinterContext;

// True for the option codes a printer reports for a finisher's punch unit.
bool IsPunchVariantCode(std::uint32_t code);

// Replaces the generic finisher options (kdmOutputOption2TypeFinMF, kdmOutputOption2TypeFin100)
// by the variant that the punch code names: 0 no punch, 132, 133 or 134 one of the punch units.
// Each installed generic option sets its own variant and clears the same variant of the other
// finisher; other codes change no variant. Both generic options end cleared.
void ResolveFinisherPunchVariant(PrinterContext& context, std::uint32_t punchCode);

// Counts the one-step feed units as their option codes arrive: for kdmSourceOptionType1Step, a
// code naming a larger unit count than `state` (a counter the caller starts at 0) stores that
// count in kdm1StepOptionNum and in `state`. Any other item or code changes nothing.
void SetOneStepUnitCount(PrinterContext& context, ItemId optionItem, std::uint32_t code,
                         std::uint32_t& state);

// Writes the stored value of a tray setting item; the tray id is not needed for that.
void SetTrayItemValue(PrinterContext& context, std::uint16_t trayId, ItemId item, std::uint32_t value);

}  // namespace kelm
