// What the hostile-input sweeps of the interface library share: their seed and drawn texts.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "own_windows.h"

namespace kelm::test {

// The seed of every sweep, so that a failing round can be run again.
inline constexpr std::uint32_t kInterfaceSweepSeed = 20261230;

// The longest text of drawn bytes that a sweep hands over.
inline constexpr std::uint32_t kLongestDrawnText = 300;

// True once in `times` draws.
inline bool OneIn(std::mt19937& random, std::uint32_t times) { return random() % times == 0; }

// A byte of any value but 0, which would end a text.
inline char NonZeroByte(std::mt19937& random) {
    constexpr std::uint32_t kNonZeroBytes = 255;
    return static_cast<char>(random() % kNonZeroBytes + 1);
}

// Up to kLongestDrawnText bytes of any value but 0.
inline std::string RandomText(std::mt19937& random) {
    std::string text(random() % kLongestDrawnText, ' ');
    for (char& c : text)
        c = NonZeroByte(random);
    return text;
}

}  // namespace kelm::test
