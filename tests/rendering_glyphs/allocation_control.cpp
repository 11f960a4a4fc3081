/*
 * Replaces the program's global operator new and delete with malloc and free, counts the blocks
 * handed out, and throws std::bad_alloc while armed. Both forms of new go through one function,
 * which shares the counters with the controls by interlocked operations.
 */
#include "allocation_control.h"

#include <windows.h>

#include <cstdlib>
#include <new>

namespace kelm::test {
namespace {

volatile LONG allocationsMade = 0;
volatile LONG failuresLeft = 0;
std::size_t failureSize = 0;

void* Allocate(std::size_t size) {
    if (size >= failureSize && InterlockedCompareExchange(&failuresLeft, 0, 0) > 0 &&
        InterlockedDecrement(&failuresLeft) >= 0)
        throw std::bad_alloc();
    // Zero bytes are asked for as one, since malloc(0) may return null, which would read as
    // exhaustion.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    InterlockedIncrement(&allocationsMade);
    return block;
}

}  // namespace

long AllocationsMade() { return InterlockedCompareExchange(&allocationsMade, 0, 0); }

void FailAllocations(std::size_t size, int count) {
    // The size is stored before the count, because the count arms the failures.
    failureSize = size;
    InterlockedExchange(&failuresLeft, count);
}

void StopFailingAllocations() { InterlockedExchange(&failuresLeft, 0); }

}  // namespace kelm::test

void* operator new(std::size_t size) { return kelm::test::Allocate(size); }
void* operator new[](std::size_t size) { return kelm::test::Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
