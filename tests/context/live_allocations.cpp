// Replaces the global allocation functions of this program with counting ones.
#include "live_allocations.h"

#include <windows.h>

#include <cstdlib>
#include <new>

namespace kelm::test {
namespace {

volatile LONG liveAllocations = 0;

void* Allocate(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    InterlockedIncrement(&liveAllocations);
    return block;
}

void Free(void* block) {
    if (block == nullptr)
        return;
    InterlockedDecrement(&liveAllocations);
    std::free(block);
}

}  // namespace

long LiveAllocations() { return InterlockedCompareExchange(&liveAllocations, 0, 0); }

}  // namespace kelm::test

void* operator new(std::size_t size) { return kelm::test::Allocate(size); }
void* operator new[](std::size_t size) { return kelm::test::Allocate(size); }
void operator delete(void* block) noexcept { kelm::test::Free(block); }
void operator delete[](void* block) noexcept { kelm::test::Free(block); }
void operator delete(void* block, std::size_t) noexcept { kelm::test::Free(block); }
void operator delete[](void* block, std::size_t) noexcept { kelm::test::Free(block); }
