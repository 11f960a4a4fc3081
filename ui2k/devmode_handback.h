// Handing the settings of a context back to the caller of the document properties.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/printer_context.h"

namespace kelm::ui {

// The caller of the document properties as the hand-back sees it: its fMode (DocumentMode bits)
// and its DEVMODEs, each spanning the bytes that its size fields claim; empty for none. The
// input and the output may be one buffer.
struct DocumentCall {
    std::uint32_t mode = 0;
    std::span<const std::uint8_t> input;
    std::span<std::uint8_t> output;
};

// Writes the context's DEVMODE into the caller's output when the call has DM_UPDATE or DM_COPY;
// without either nothing is done. With DM_COPY the shared-settings answer block is built first.
// The output takes the smaller form of the context's and the caller's input DEVMODE, and collate
// fields that say whether collation is offered and chosen (kdmFuncSelectSort); an input that
// carries its own collate fields keeps them when an application called. With DM_UPDATE alone in
// a sheet's context the context's own collate fields are set instead, for the settings saved
// next. Always true.
bool HandBackDevmode(PrinterContext& context, const DocumentCall& call);

}  // namespace kelm::ui
