// Corrupt DEVMODEs through every export: each byte of the printer's own spoilt in turn.
#include <doctest/doctest.h>

#include <random>

#include "entry_sweep.h"

namespace kelm::test {

TEST_CASE("Every byte of the printer's DEVMODE spoilt in turn") {
    EntrySweep sweep(L"corrupt bytes");
    REQUIRE(sweep.ready());
    const int windows = CountOwnWindows();
    std::mt19937 random(kSweepSeed);
    for (std::size_t offset = 0; offset < sweep.own().size(); ++offset) {
        CAPTURE(offset);
        sweep.Run(Spoilt::OneByte, offset, offset % kNullHandleEvery != 0, random);
    }
    CHECK(CountOwnWindows() == windows);
}

}  // namespace kelm::test
