// A DEVMODE with one thing spoilt, as the hostile-input sweeps feed it to the libraries.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace kelm::test {

// What is spoilt in a round.
enum class Spoilt { OneByte, Sizes, Versions };
inline constexpr int kSpoiltKinds = 3;
// The largest DEVMODE that its two size fields can claim.
inline constexpr std::size_t kLargestClaim = 2 * std::size_t{0xffff};

// The bytes a DEVMODE's size fields claim, at least the fields themselves.
std::size_t ClaimOf(std::span<const std::uint8_t> bytes);

// `own` spoilt (for OneByte, the byte at `offset`: some of its bits flipped; the size
// fields or the versions, public and private, drawn from `random`), holding exactly the bytes
// its size fields then claim: cut there, or filled up with noise.
std::vector<std::uint8_t> Spoil(const std::vector<std::uint8_t>& own, Spoilt spoilt, std::size_t offset,
                                std::mt19937& random);

}  // namespace kelm::test
