// The capability table: one row per capability identifier, with the handler that answers it.
#pragma once

#include <cstdint>

#include "api/api_context.h"
#include "kelm/model.h"

namespace kelm {

struct CapabilityRow;

// A handler answers a flag, a value or a list's entry count, or -1; with a buffer it also writes
// the entries.
using CapabilityHandler = std::int32_t (*)(ApiContext& api, const CapabilityRow& row, void* buffer);

struct CapabilityRow {
    std::uint32_t id = 0;
    bool supported = false;
    // The setting of the status identifier that the capability describes; the dispatch tests its
    // usability for the ids that need it.
    ItemId testItem = 0;
    // The item a general handler answers about (the list's item, the item whose availability is
    // the answer), and a further argument of the handler.
    ItemId item = 0;
    std::uint32_t argument = 0;
    CapabilityHandler handler = nullptr;
};

// The row of `id` when the current level has it: ids 1 to the low count and 257 to the high
// count; null for any other id.
const CapabilityRow* FindCapabilityRecord(std::uint32_t id);

}  // namespace kelm
