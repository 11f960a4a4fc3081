// Paper values that follow from several items: the standard paper of the market (Letter or A4)
// and the output paper that a job really prints on.
#pragma once

#include <cstdint>

#include "kelm/printer_context.h"

namespace kelm {

// Stored values of kdmOutPaperSize besides the DEVMODE paper codes.
namespace OutputPaper {
enum : std::uint32_t {
    SameAsInput = 1024,
    // Two settings that both print on the standard paper.
    StandardPaper1 = 1025,
    StandardPaper2 = 1026,
};
}

// Whether kdmOutPaperSize `output` prints on the standard paper.
bool IsStandardOutputPaper(std::uint32_t output);

// Whether the standard paper is Letter (else A4): an export driver with a locale chooses Letter,
// and the hidden market switch turns the choice round.
bool IsLetterStandard(const PrinterContext& context);

// The DEVMODE paper code of the standard paper.
std::int16_t GetStandardPaperSize(const PrinterContext& context);

// Whether a job whose output paper is "same as input" prints on the standard paper instead: the
// fit is switched on, not scaled otherwise, and the document paper is one the printer replaces.
bool UsesStandardPaperFit(const PrinterContext& context);

// The DEVMODE paper code of the sheet that is printed.
std::uint32_t GetEffectiveOutputPaperSize(const PrinterContext& context);

}  // namespace kelm
