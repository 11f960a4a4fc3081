// The controls of the colour dialogs and the binding of the colour controls to the items of the
// adjustment target: all objects, or text, line art or photographs apart.
#pragma once

#include <cstdint>

#include "engine/sheet_work.h"

namespace kelm::ui {

namespace ColourControl {
enum : std::uint16_t {
    UserSetToggle = 2133,  // print-quality page: use a user quality set
    UserSetList = 2134,    // print-quality page: the eight sets
    UserSetButton = 2136,  // print-quality page: edit the chosen set
    UserSetName = 2281,    // user-quality dialog: the set's name
    QualityMode = 2632,    // user-quality dialog: the set the colour controls came from
    Dithering = 2258,
    MatchingMode = 2256,  // user-quality and colour-matching dialogs: the colour-matching combo
    ColourMode = 2260,
    Intent = 2574,
    ColourRevision = 2820,
    Sample = 2249,       // colour-balance dialog: the preview of the six adjustments
    SaveSetName = 2455,  // save dialog: the set's name
    ProfileName = 2823,  // profile dialogs: the profile's name
    ProfilePath = 2825,  // profile dialogs: its file
    ProfileFileButton = 2826,
};
}

// The objects that the colour controls may be bound to, in the order of kdmAdjustObject after the
// first.
enum class AdjustTarget : std::uint8_t { AllObjects = 0, Text = 1, Line = 2, Photo = 3 };

// Binds every colour control of the user-quality dialogs to its item for `target` (the sample
// picture to that target's six items) and marks each item changed.
void BindColourControls(PrinterContext& context, AdjustTarget target);
// Binds the intent combos to the intent item of the current object, or to that of all objects
// when the driver matches colours itself, and marks it changed.
void BindIntentControls(PrinterContext& context);
// The target that kdmAdjustMode and kdmAdjustObject choose now.
AdjustTarget CurrentAdjustTarget(const PrinterContext& context);

}  // namespace kelm::ui
