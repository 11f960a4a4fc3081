// Interface levels: the driver ini grants a level from 0 to 10, the program asks for one, and the
// current level decides which status and capability identifiers exist.
//
// The level block is process-wide and has no lock: a program uses the interface from one thread.
#pragma once

#include <cstdint>

#include "status/support_masks.h"

namespace kelm {

inline constexpr std::int32_t kNewestApiLevel = 10;
inline constexpr std::int32_t kDefaultApiLevel = 3;

// The highest identifier of the low range (from 1) and of the high range (from 257) at a level;
// the high bound equals the low one when the level has no high range.
struct IdentifierCounts {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
};

inline constexpr std::uint32_t kFirstHighIdentifier = 257;

enum class IdentifierSide : std::uint32_t { Capability = 0, Status = 1 };

struct ApiLevelBlock {
    SupportMask capabilities{};
    SupportMask statuses{};
    std::int32_t current = kDefaultApiLevel;
    std::int32_t granted = kNewestApiLevel;
};

ApiLevelBlock& ApiLevels();
inline std::int32_t CurrentApiLevel() { return ApiLevels().current; }

// The counts of `side` at the current level (a level above 10 counts as 10, below 0 as 0).
IdentifierCounts CurrentIdentifierCounts(IdentifierSide side);
IdentifierCounts IdentifierCountsAt(IdentifierSide side, std::int32_t level);

// The current level set to the granted one until the scope ends.
class GrantedLevelScope {
public:
    GrantedLevelScope();
    ~GrantedLevelScope();
    GrantedLevelScope(const GrantedLevelScope&) = delete;
    GrantedLevelScope& operator=(const GrantedLevelScope&) = delete;

private:
    std::int32_t kept_;
};

// Rebuilds both bitmaps at the current level: an id gets its bit when its record exists, is
// marked supported and is in the built-in mask.
void BuildSupportedIdBitmaps();
// The id's bit in the side's bitmap; ids outside 1 to 512 are not supported.
bool IsIdSupported(IdentifierSide side, std::uint32_t id);

// The bit of identifier n in an interface bitmap: 0x80 >> ((n - 1) % 8) of byte (n - 1) / 8.
inline void SetIdentifierBit(std::uint8_t* bitmap, std::uint32_t id) {
    bitmap[(id - 1) / 8] |= static_cast<std::uint8_t>(0x80u >> ((id - 1) % 8));
}
inline bool HasIdentifierBit(const std::uint8_t* bitmap, std::uint32_t id) {
    return (bitmap[(id - 1) / 8] & (0x80u >> ((id - 1) % 8))) != 0;
}
inline void ClearIdentifierBit(std::uint8_t* bitmap, std::uint32_t id) {
    bitmap[(id - 1) / 8] &= static_cast<std::uint8_t>(~(0x80u >> ((id - 1) % 8)));
}

// Bytes of a changed-identifier or supported-status bitmap at the current level: 32 below
// level 6, 64 from level 6.
std::uint32_t StatusBitmapBytes();

}  // namespace kelm
