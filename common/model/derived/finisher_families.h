// The table of finisher families: each family's options, derived-item ids, paper-size lists and
// the kinds of its staple, punch and feed rules. finishing.cpp reads it with one set of routines.
#pragma once

#include <cstdint>
#include <span>

#include "kelm/model.h"

namespace kelm::finishing {

// Bits for the four groups of punch codes: 1-3, 17-19, 33-35 and 49-51.
namespace PunchGroup {
enum : std::uint8_t {
    Holes2 = 0x1,
    Holes3 = 0x2,
    Holes4 = 0x4,
    Holes4B = 0x8,
    All = 0xf,
};
}

enum class StapleRule : std::uint8_t { Fin2000, Fin1000, FinBF, Type14, Type15, Standard, Dom };
// What the middle double staple (code 68) needs of the standard rule.
enum class MiddleStaple : std::uint8_t { Never, FinMFSizes, FinBFSizes };
enum class PunchRule : std::uint8_t { None, Fin2000, Fin50, FinMF, Fin2, Fin100, Dom };

// The first of these options that is on decides which punch groups are admitted; models 144 and
// 169 admit `wideModelGroups` besides.
struct PunchVariant {
    ItemId option;
    std::uint8_t groups;
    std::uint8_t wideModelGroups = 0;
};

// Papers that a port or land set refuses, on one model (0: every model).
struct SizeException {
    std::uint8_t model;
    std::span<const std::int16_t> papers = {};
};

// Staple codes by the feed they force: `withSheet` the landscape feed on a turned sheet,
// `againstSheet` the reverse, `either` no feed, `portrait` always the portrait feed.
struct FeedStaples {
    std::span<const std::uint16_t> withSheet = {};
    std::span<const std::uint16_t> againstSheet = {};
    std::span<const std::uint16_t> either = {};
    std::span<const std::uint16_t> portrait = {};
};

// Derived-item ids of a family's slots; 0 where it has none.
struct FamilyItems {
    ItemId portSet = 0;
    ItemId landSet = 0;
    ItemId stapleSize = 0;
    ItemId punchType = 0;
    ItemId stapleType = 0;
    ItemId punchSize = 0;
    ItemId naEuPunchSize = 0;
};

struct FinisherFamily {
    std::span<const ItemId> options = {};  // installed when any is on
    FamilyItems items = {};
    std::span<const std::int16_t> sizes = {};
    bool punchesA5 = false;
    std::span<const ItemId> hltOptions = {};  // HLT is punched when any of these is on
    std::span<const std::int16_t> naEuExcluded = {};
    bool noChineseSizesOn146 = false;  // 8K and 16K are never sizes on model 146
    std::span<const SizeException> portExceptions = {};
    std::span<const SizeException> landExceptions = {};
    StapleRule staple = StapleRule::Standard;
    MiddleStaple middleStaple = MiddleStaple::Never;
    PunchRule punch = PunchRule::None;
    std::span<const ItemId> noPunchOptions = {};
    std::span<const ItemId> feedNoPunchOptions = {};  // the no-punch test of the feed rule
    std::uint8_t feedPunchGroups = PunchGroup::All;
    std::span<const PunchVariant> variants = {};
    FeedStaples feed = {};
};

// The families in the order in which the feed rule looks for the installed one.
std::span<const FinisherFamily> FinisherFamilies();

// The long papers: never fed turned on a land set, and the sheets the FinBF unit folds.
std::span<const std::int16_t> LongSizes();
// The papers the FinBF unit takes.
std::span<const std::int16_t> FinBFSizes();

}  // namespace kelm::finishing
