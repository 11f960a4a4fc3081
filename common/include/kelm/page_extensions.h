// Page extensions: the feature modules of a library (presets, stamps, colour profiles, custom
// paper sizes, designated pages and others) hook into the settings engine through a table of
// rows, each with a block of private data and three callbacks. Every context gets its own copy of
// the library's table with zero-filled private data, and the engine calls the rows in table
// order.
#pragma once

#include <cstdint>
#include <vector>

#include "kelm/model.h"

namespace kelm {

struct PrinterContext;

// Each callback answers true to stop the loop that called it. A row's private data is null when
// the row asks for none.
using PageCommandCallback = bool (*)(PrinterContext& context, std::uint16_t command, void* privateData);
// Dialog messages of the pages; the answer of the last row called is the loop's answer.
using PageMessageCallback = std::intptr_t (*)(PrinterContext& context, const PageRecord* page,
                                              const ControlRecord* control, std::uint32_t message,
                                              std::uintptr_t wParam, std::intptr_t lParam, void* privateData);
// Events whose argument is a record answer through a field of that record.
using PageEventCallback = bool (*)(PrinterContext& context, std::uint32_t event, void* argument,
                                   void* privateData);

// A row of a library's static table. Any callback may be null: the row is passed over for it.
struct PageExtensionRow {
    std::uint32_t privateDataSize = 0;
    PageCommandCallback command = nullptr;
    PageMessageCallback message = nullptr;
    PageEventCallback event = nullptr;
};

// A row of a context's copy: the static row and the context's own private data.
struct PageExtensionInstance {
    PageExtensionRow row;
    std::vector<std::uint8_t> privateData;  // privateDataSize zero bytes
};

// Event numbers that the settings engine itself sends. The senders of other events name them.
namespace PageEvent {
enum : std::uint32_t {
    FirstReserved = 1,  // 1 and 2 are never delivered
    LastReserved = 2,
    SnapshotPushed = 26,
    SnapshotRestored = 27,
};
}

}  // namespace kelm
