// The scale that fits the document paper to the output paper.
#pragma once

#include <cstdint>

#include "kelm/printer_context.h"

namespace kelm {

namespace FitScaleReason {
enum : std::uint32_t {
    PaperChanged = 1,
};
}

// Recomputes kdmScaleH and kdmScaleV for the fit of the document paper to the output paper, after
// bringing the source and destination paper geometry in line with dmPaperSize and the output
// paper. Only reason PaperChanged does anything, and nothing happens while N-up is on or for a
// duplex type the fit does not serve.
void UpdateFitScale(PrinterContext& context, std::uint32_t reason);

}  // namespace kelm
