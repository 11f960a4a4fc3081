// The status table: one row per status identifier, with the handlers that set, check and get its
// record. Most identifiers share a few general handlers that read what they need from the row.
#pragma once

#include <array>
#include <cstdint>

#include "api/api_context.h"
#include "kelm/model.h"

namespace kelm {

struct StatusRow;

// A set or an after-set: the caller's record (never null here), the changed-identifier bitmap or
// null, and the mode of KELMDrvSetStatus. Answers 1 when done; anything else refuses.
struct StatusSetCall {
    ApiContext& api;
    const StatusRow& row;
    void* record;
    std::uint8_t* changed;
    std::uint32_t mode;
};
using StatusSetHandler = std::int32_t (*)(const StatusSetCall& call);

// A get: the caller's record or null (only the size is asked) and the resolved record version.
// Answers the record size for that version, or -1. Never writes the version field.
struct StatusGetCall {
    ApiContext& api;
    const StatusRow& row;
    void* record;
    std::uint32_t version;
};
using StatusGetHandler = std::int32_t (*)(const StatusGetCall& call);

struct StatusRow {
    std::uint32_t id = 0;
    bool supported = false;
    std::uint32_t recordVersion = 1;  // the newest record version this driver knows
    ItemId mainItem = 0;              // the setting the id stands for; its option decides availability
    StatusSetHandler set = nullptr;
    StatusSetHandler afterSet = nullptr;
    StatusGetHandler get = nullptr;
    // The items whose change makes the id count as changed, ended by the first 0.
    std::array<ItemId, kStatusRelatedItems> related{};
    // What the general handlers need beyond the main item.
    std::uint32_t devmodeField = 0;  // a dmFields bit the set raises (DM_COPIES, ...)
    bool storesAction = false;       // the set stores the action word (ids 29 to 33)
};

// The row of `id` when the current level has it: ids 1 to the low count and 257 to the high
// count; null for any other id.
const StatusRow* FindStatusRecord(std::uint32_t id);

// Record versions of the identifiers whose row knows more than version 1: {size, lowest level}
// per version; version 0 is {0, 0}. Null for the other identifiers.
struct StatusRecordVersion {
    std::uint32_t size = 0;
    std::int32_t level = 0;
};
const StatusRecordVersion* FindStatusRecordVersion(std::uint32_t id, std::uint32_t version);
// True when the record version exists and its level is not above the current level; an
// identifier without versions serves 0 and 1.
bool IsRecordVersionServed(std::uint32_t id, std::uint32_t version);

}  // namespace kelm
