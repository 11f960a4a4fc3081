// The places of the preset's name and comment in the current settings, where the preset code
// writes the 8-bit texts it saves and reads them back.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/printer_context.h"

namespace kelm {

// The field of wdmPresetName (37 bytes); empty when the context has no settings.
std::span<std::uint8_t> GetPresetNameValue(PrinterContext& context);

// The field of wdmPresetComment (513 bytes); empty when the context has no settings.
std::span<std::uint8_t> GetPresetCommentValue(PrinterContext& context);

}  // namespace kelm
