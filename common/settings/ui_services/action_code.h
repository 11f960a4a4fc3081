// The built-in functions that a description action on wdmBuiltInFunc names by its value.
#pragma once

#include <cstdint>

#include "kelm/printer_context.h"

namespace kelm {

namespace ActionCode {
enum : std::uint16_t {
    UpdateFitScale = 1,  // recompute the scale that fits the document paper to the output paper
    MarkPresetSave = 2,  // post kPresetSaveRequest
};
}

// Page request: a save of the settings as a new preset is running.
inline constexpr std::uint32_t kPresetSaveRequest = 0x10000000;

// Runs the built-in function of the code; every code but those above goes to the page extensions'
// command callbacks. A null context does nothing.
void RunActionCode(PrinterContext* context, std::uint16_t code);

}  // namespace kelm
