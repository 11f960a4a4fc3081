// The length of the hostile-input sweeps. The test run keeps each sweep short and seeded; the long
// run (./dev sweep) sets KELM_SWEEP_SCALE, and every sweep then runs that many times its rounds,
// drawn on from the same seed, so that the first rounds of a long run are those of the test run.
#pragma once

#include <cstddef>

namespace kelm::test {

// 1, or the positive whole number that KELM_SWEEP_SCALE holds.
std::size_t SweepScale();

// `shortRounds` times the scale.
inline std::size_t SweepRounds(std::size_t shortRounds) { return shortRounds * SweepScale(); }

// Tells the long run how many rounds a sweep ran, on a line "kelm-sweep-rounds: NAME N" of the
// program's output; the test run's output stays as it was.
void ReportSweepRounds(const char* name, std::size_t rounds);

}  // namespace kelm::test
