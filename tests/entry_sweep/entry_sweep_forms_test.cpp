// Corrupt DEVMODEs through every export: the printer's own with drawn sizes and versions.
#include <doctest/doctest.h>

#include <random>
#include <utility>

#include "entry_sweep.h"
#include "sweep_scale.h"

namespace kelm::test {
namespace {

constexpr std::size_t kSizeRounds = 400;
constexpr std::size_t kVersionRounds = 400;

}  // namespace

TEST_CASE("Spoilt sizes and versions of the printer's DEVMODE") {
    EntrySweep sweep(L"corrupt forms");
    REQUIRE(sweep.ready());
    const int windows = CountOwnWindows();
    std::mt19937 random(kSweepSeed);
    for (const auto& [spoilt, rounds] :
         {std::pair{Spoilt::Sizes, kSizeRounds}, std::pair{Spoilt::Versions, kVersionRounds}}) {
        for (std::size_t round = 0; round < SweepRounds(rounds); ++round) {
            CAPTURE(static_cast<int>(spoilt));
            CAPTURE(round);
            sweep.Run(spoilt, 0, round % kNullHandleEvery != 0, random);
        }
    }
    ReportSweepRounds("ui DEVMODE sizes and versions", SweepRounds(kSizeRounds + kVersionRounds));
    CHECK(CountOwnWindows() == windows);
}

}  // namespace kelm::test
