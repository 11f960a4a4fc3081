// This program replaces the global operator new, so that its tests can count the blocks a call
// asks for and make one allocation fail as an exhausted heap would.
#pragma once

#include <cstddef>

namespace kelm::test {

// Blocks handed out since the program started.
long AllocationsMade();

// The next `count` allocations of at least `size` bytes throw std::bad_alloc.
void FailAllocations(std::size_t size, int count);
// Every allocation succeeds again.
void StopFailingAllocations();

}  // namespace kelm::test
