// The replacements count and hand on to the C library's own allocator, so that an operator new
// that calls malloc counts once.
#include "allocation_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

extern "C" {
// The C library's own entry points under their internal names. Calling malloc here instead would
// lead back into the replacement below and recurse without end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}

namespace kelm::bench {
namespace {

// Initialised at compile time, so allocations made by other files' static initialisers are counted
// correctly.
std::atomic<std::uint64_t> allocations{0};

// Relaxed order is enough because only the total matters; it orders no other memory between
// threads.
void Count() { allocations.fetch_add(1, std::memory_order_relaxed); }

void* Allocate(std::size_t size) {
    Count();
    // A request for 0 bytes asks for 1, because operator new must return a real block and a null
    // result would be taken for a failure.
    return __libc_malloc(size == 0 ? 1 : size);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    Count();
    const auto align = static_cast<std::size_t>(alignment);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc may demand: 20 bytes at
    // alignment 16 become 35 / 16 x 16 = 32.
    return std::aligned_alloc(align, (size + align - 1) / align * align);
}

}  // namespace

std::uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }

}  // namespace kelm::bench

using kelm::bench::Allocate;
using kelm::bench::AllocateAligned;

extern "C" void* malloc(std::size_t size) noexcept {
    kelm::bench::Count();
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size) noexcept {
    kelm::bench::Count();
    return __libc_calloc(count, size);
}

// Counts every call, also one that resizes the block in place.
extern "C" void* realloc(void* block, std::size_t size) noexcept {
    kelm::bench::Count();
    return __libc_realloc(block, size);
}

void* operator new(std::size_t size) {
    if (void* block = Allocate(size))
        return block;
    throw std::bad_alloc();
}
// Counts through the single-object form, so it must not count again itself.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* block = AllocateAligned(size, alignment))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}

// All forms can share free, since the blocks of Allocate and AllocateAligned both come from the C
// library's heap. Releases are not counted.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
