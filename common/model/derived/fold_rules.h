// The fold rules of the models with a folding unit.
#pragma once

#include <cstdint>

#include "kelm/printer_context.h"

namespace kelm {

// Fold classes of a paper.
namespace FoldClass {
enum : std::uint8_t {
    NotFolded = 0,  // also every paper of a model without fold tables
    AloneNotDoubled = 1,
    AloneAndDoubled = 2,
    OnlyDoubled = 3,
};
}

std::uint8_t GetFoldClass(const PrinterContext& context, std::int16_t paper);

// Whether a tray of the model's fold trays holds the paper, or paper of the class, with that
// orientation bit; false on a model without fold trays.
bool FoldTrayHoldsPaper(const PrinterContext& context, std::int16_t paper, std::uint32_t orientation);
bool FoldTrayHoldsClass(const PrinterContext& context, std::uint8_t foldClass, std::uint32_t orientation);

// Whether no sheet of the job comes from the manual tray, which cannot feed the folding unit.
bool IsFoldFeedPossible(const PrinterContext& context);

// Whether a fold is possible for the sheet-orientation flag `orientation` (1 folds right or
// left, 0 folds at the bottom).
bool EvaluateFoldItem(const PrinterContext& context, std::uint32_t orientation);

}  // namespace kelm
