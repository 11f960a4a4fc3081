// Counts the memory allocations of the bench program: every operator new and every malloc,
// calloc and realloc, wherever they come from (our code, the C++ library, the reference).
#pragma once

#include <cstdint>

namespace kelm::bench {

// The allocations made so far.
std::uint64_t AllocationCount();

}  // namespace kelm::bench
