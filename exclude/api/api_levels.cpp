/*
 * Tells which status and capability identifiers an interface level reaches and which identifiers
 * are supported. The levels and both support bitmaps sit in one shared block.
 * BuildSupportedIdBitmaps fills the bitmaps from the record tables and the built-in masks, and
 * IsIdSupported reads only them, so the build has to come first. The identifier counts come from a
 * constant table instead.
 */
#include "api/api_levels.h"

#include <algorithm>
#include <array>

#include "capabilities/capability_table.h"
#include "status/status_table.h"

namespace kelm {
namespace {

// Both numbers of a pair are equal up to level 5, so no separate high range exists there; at level
// 6 the status ranges end at 45 and 264.
struct LevelCounts {
    IdentifierCounts status;
    IdentifierCounts capability;
};

// Levels 0 to 10: the highest status and capability identifiers of the low and the high range.
constexpr std::array<LevelCounts, kNewestApiLevel + 1> kLevelCounts{{
    {{0, 0}, {0, 0}},
    {{35, 35}, {55, 55}},
    {{35, 35}, {56, 56}},
    {{35, 35}, {56, 56}},
    {{36, 36}, {57, 57}},
    {{36, 36}, {57, 57}},
    {{45, 264}, {69, 275}},
    {{46, 264}, {70, 275}},
    {{47, 264}, {71, 275}},
    {{47, 264}, {71, 275}},
    {{54, 269}, {83, 282}},
}};

// The identifiers that BuildSupportedIdBitmaps looks at.
constexpr std::uint32_t kLastStatusIdentifier = 269;
constexpr std::uint32_t kLastCapabilityIdentifier = 282;
constexpr std::uint32_t kLastBitmapIdentifier = kSupportMaskBytes * 8;

// 32 bytes hold identifiers 1 to 256. Level 6 brings status identifiers up to 264, which no longer
// fit, so from there on the bitmap has 64 bytes, enough for 512.
constexpr std::uint32_t kShortBitmapBytes = 32;
constexpr std::uint32_t kLongBitmapBytes = 64;
constexpr std::int32_t kLongBitmapLevel = 6;

const SupportMask& Bitmap(IdentifierSide side) {
    const ApiLevelBlock& block = ApiLevels();
    return side == IdentifierSide::Status ? block.statuses : block.capabilities;
}

bool IsRecordSupported(IdentifierSide side, std::uint32_t id) {
    if (side == IdentifierSide::Status) {
        const StatusRow* row = FindStatusRecord(id);
        return row != nullptr && row->supported;
    }
    const CapabilityRow* row = FindCapabilityRecord(id);
    return row != nullptr && row->supported;
}

// A bit is set only when the identifier's table row is supported and the built-in mask has it too;
// identifiers without a row stay 0. Clearing first lets a repeated build drop old bits.
void BuildBitmap(IdentifierSide side, SupportMaskKind maskKind, std::uint32_t lastId, SupportMask& bitmap) {
    bitmap.fill(0);
    const SupportMask& builtIn = BuiltInSupportMasks(static_cast<std::uint32_t>(maskKind));
    for (std::uint32_t id = 1; id <= lastId; ++id) {
        if (IsRecordSupported(side, id) && HasIdentifierBit(builtIn.data(), id))
            SetIdentifierBit(bitmap.data(), id);
    }
}

}  // namespace

ApiLevelBlock& ApiLevels() {
    static ApiLevelBlock block;
    return block;
}

// Levels outside the table take its nearest end: -1 gives the zero counts of level 0.
IdentifierCounts IdentifierCountsAt(IdentifierSide side, std::int32_t level) {
    const LevelCounts& counts = kLevelCounts[static_cast<std::size_t>(std::clamp(level, 0, kNewestApiLevel))];
    return side == IdentifierSide::Status ? counts.status : counts.capability;
}

IdentifierCounts CurrentIdentifierCounts(IdentifierSide side) {
    return IdentifierCountsAt(side, CurrentApiLevel());
}

// Nested scopes must end in reverse order, since each puts back the level it found.
GrantedLevelScope::GrantedLevelScope() : kept_(ApiLevels().current) {
    ApiLevels().current = ApiLevels().granted;
}

GrantedLevelScope::~GrantedLevelScope() { ApiLevels().current = kept_; }

void BuildSupportedIdBitmaps() {
    ApiLevelBlock& block = ApiLevels();
    BuildBitmap(IdentifierSide::Capability, SupportMaskKind::Capabilities, kLastCapabilityIdentifier,
                block.capabilities);
    BuildBitmap(IdentifierSide::Status, SupportMaskKind::Status, kLastStatusIdentifier, block.statuses);
}

bool IsIdSupported(IdentifierSide side, std::uint32_t id) {
    if (id < 1 || id > kLastBitmapIdentifier)
        return false;
    return HasIdentifierBit(Bitmap(side).data(), id);
}

std::uint32_t StatusBitmapBytes() {
    return CurrentApiLevel() < kLongBitmapLevel ? kShortBitmapBytes : kLongBitmapBytes;
}

}  // namespace kelm
