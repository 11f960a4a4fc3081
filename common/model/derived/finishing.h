// What the installed finisher can do with the printed sheet: the derived items of the finisher
// families (which sizes it staples and punches, at which positions, in which feed) and the feed
// direction that the chosen finishing forces on the sheet.
#pragma once

#include <cstdint>
#include <optional>

#include "kelm/model.h"
#include "kelm/printer_context.h"

namespace kelm {

// Results of GetForcedFeedDirection.
namespace ForcedFeed {
enum : std::uint32_t {
    NotFinishable = 0,  // no finisher installed, or the paper is not one it takes
    Portrait = 1,
    Landscape = 2,
    Either = 3,
};
}

// The value of a finishing derived item, 0 or 1; nullopt for an id that is not one.
std::optional<std::uint32_t> EvaluateFinishingItem(const PrinterContext& context, ItemId item);

// The feed the chosen punch or staple position needs on the first installed finisher family.
std::uint32_t GetForcedFeedDirection(const PrinterContext& context);

}  // namespace kelm
