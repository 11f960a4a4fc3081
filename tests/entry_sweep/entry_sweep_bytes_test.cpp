// Corrupt DEVMODEs through every export: each byte of the printer's own spoilt in turn.
#include <doctest/doctest.h>

#include <random>

#include "entry_sweep.h"
#include "sweep_scale.h"

namespace kelm::test {

TEST_CASE("Every byte of the printer's DEVMODE spoilt in turn") {
    EntrySweep sweep(L"corrupt bytes");
    REQUIRE(sweep.ready());
    const int windows = CountOwnWindows();
    std::mt19937 random(kSweepSeed);
    const std::size_t size = sweep.own().size();
    const std::size_t rounds = SweepRounds(size);
    // A long run goes over the bytes again, other bits flipped, the handle's turn moved on.
    for (std::size_t round = 0; round < rounds; ++round) {
        const std::size_t offset = round % size;
        CAPTURE(round);
        CAPTURE(offset);
        sweep.Run(Spoilt::OneByte, offset, (offset + round / size) % kNullHandleEvery != 0, random);
    }
    ReportSweepRounds("ui DEVMODE bytes", rounds);
    CHECK(CountOwnWindows() == windows);
}

}  // namespace kelm::test
