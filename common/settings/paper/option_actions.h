// Re-running the description's option actions, and the page-extension events that tell the
// extensions that settings were replaced or merged.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/model.h"
#include "kelm/printer_context.h"

namespace kelm {

// Page-extension events of the paper coupling.
namespace PaperEvent {
enum : std::uint32_t {
    SettingsReplaced = 11,   // settings were loaded from a file or a preset applied
    Merged = 13,             // sent during the coupling after a DEVMODE take-in
    CustomSizeWritten = 45,  // argument CustomSizeEvent: may write the DEVMODE's paper size itself
};
}

// The argument of PaperEvent::CustomSizeWritten. An extension that writes dmPaperLength and
// dmPaperWidth itself sets `answer` to a non-zero value.
struct CustomSizeEvent {
    std::span<std::uint8_t> devmode;
    std::uint32_t answer = 0;
};

// The Transact list of every item with an option node, in item-table order.
void RunAllOptionActions(PrinterContext& context);
// The Transact list of `item`'s option node; nothing without one.
void RunItemActions(PrinterContext& context, ItemId item);

void BroadcastSettingsReplaced(PrinterContext& context);
void BroadcastMergeEvent(PrinterContext& context);

}  // namespace kelm
