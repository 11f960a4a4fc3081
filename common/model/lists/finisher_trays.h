// The output trays of the finishers: which tray ids a finisher adds as its proof and shift trays.
#pragma once

#include <cstdint>
#include <optional>

#include "kelm/model.h"

namespace kelm {

struct PrinterContext;

// One finisher, named by a run of output-option items, and the output trays it adds.
struct FinisherTrays {
    ItemId firstOption;
    ItemId lastOption;
    std::optional<std::uint16_t> proofTray;  // some finishers have none
    std::uint16_t shiftTray;
};

// Selectors of IsFinisherOutputTray: a shift tray, or (any other selector) a proof tray.
inline constexpr std::uint32_t kShiftTraySelector = 0x20;
inline constexpr std::uint32_t kProofTraySelector = 0x40;

// The trays of the first finisher in table order with an installed output option, or null when
// the context has none.
const FinisherTrays* FindInstalledFinisherTrays(const PrinterContext& context);

// True when some finisher adds the tray as a shift tray (the selector's low byte is
// kShiftTraySelector), or as a proof tray (any other selector).
bool IsFinisherOutputTray(std::uint16_t trayId, std::uint32_t selector);

}  // namespace kelm
