// The stand-ins of the heap meter. They learn a block's size from the allocator itself
// (_msize, HeapSize), so that they keep no table of blocks.
#include "library_heap_meter.h"

#include <malloc.h>

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace kelm::bench {
namespace {

struct Totals {
    std::size_t live = 0;
    std::size_t highWater = 0;
    std::size_t allocations = 0;
    // The blocks allocated while metering; a free of another block leaves the totals alone.
    std::unordered_set<const void*> blocks;
};

Totals* gTotals = nullptr;

void Allocated(const void* block, std::size_t size) {
    if (block == nullptr || gTotals == nullptr)
        return;
    gTotals->blocks.insert(block);
    ++gTotals->allocations;
    gTotals->live += size;
    gTotals->highWater = std::max(gTotals->highWater, gTotals->live);
}

// Forgets a block before it is freed or moved; its size is read while it is still valid.
template <class SizeOf>
void Released(const void* block, SizeOf sizeOf) {
    if (block == nullptr || gTotals == nullptr || gTotals->blocks.erase(block) == 0)
        return;
    gTotals->live -= sizeOf(block);
}

using Malloc = void* __cdecl(std::size_t);
using Calloc = void* __cdecl(std::size_t, std::size_t);
using Realloc = void* __cdecl(void*, std::size_t);
using Free = void __cdecl(void*);
using HeapAllocCall = decltype(HeapAlloc);
using HeapReAllocCall = decltype(HeapReAlloc);
using HeapFreeCall = decltype(HeapFree);

Malloc* gMalloc = nullptr;
Calloc* gCalloc = nullptr;
Realloc* gRealloc = nullptr;
Free* gFree = nullptr;
HeapAllocCall* gHeapAlloc = nullptr;
HeapReAllocCall* gHeapReAlloc = nullptr;
HeapFreeCall* gHeapFree = nullptr;

std::size_t CrtSize(const void* block) { return _msize(const_cast<void*>(block)); }

void* __cdecl MeteredMalloc(std::size_t size) {
    void* block = gMalloc(size);
    Allocated(block, block ? CrtSize(block) : 0);
    return block;
}

void* __cdecl MeteredCalloc(std::size_t count, std::size_t size) {
    void* block = gCalloc(count, size);
    Allocated(block, block ? CrtSize(block) : 0);
    return block;
}

void* __cdecl MeteredRealloc(void* old, std::size_t size) {
    const bool metered = old != nullptr && gTotals != nullptr && gTotals->blocks.contains(old);
    const std::size_t oldSize = metered ? CrtSize(old) : 0;
    void* block = gRealloc(old, size);
    if (block == nullptr && size != 0)
        return nullptr;
    if (metered) {
        gTotals->blocks.erase(old);
        gTotals->live -= oldSize;
    }
    Allocated(block, block ? CrtSize(block) : 0);
    return block;
}

void __cdecl MeteredFree(void* block) {
    Released(block, CrtSize);
    gFree(block);
}

LPVOID WINAPI MeteredHeapAlloc(HANDLE heap, DWORD flags, SIZE_T size) {
    void* block = gHeapAlloc(heap, flags, size);
    Allocated(block, block ? HeapSize(heap, 0, block) : 0);
    return block;
}

LPVOID WINAPI MeteredHeapReAlloc(HANDLE heap, DWORD flags, LPVOID old, SIZE_T size) {
    const bool metered = old != nullptr && gTotals != nullptr && gTotals->blocks.contains(old);
    const std::size_t oldSize = metered ? HeapSize(heap, 0, old) : 0;
    void* block = gHeapReAlloc(heap, flags, old, size);
    if (block == nullptr)
        return nullptr;
    if (metered) {
        gTotals->blocks.erase(old);
        gTotals->live -= oldSize;
    }
    Allocated(block, HeapSize(heap, 0, block));
    return block;
}

BOOL WINAPI MeteredHeapFree(HANDLE heap, DWORD flags, LPVOID block) {
    Released(block, [heap](const void* b) { return HeapSize(heap, 0, b); });
    return gHeapFree(heap, flags, block);
}

template <class Function>
void Patch(std::vector<std::unique_ptr<test::ImportPatch>>& patches, HMODULE library, std::string_view dll,
           std::string_view name, Function* replacement, Function*& original) {
    auto patch = std::make_unique<test::ImportPatch>(library, dll, name, replacement);
    if (!patch->active())
        return;
    original = patch->template original<Function>();
    patches.push_back(std::move(patch));
}

}  // namespace

LibraryHeapMeter::LibraryHeapMeter(HMODULE library) {
    static Totals totals;
    totals = Totals{};
    gTotals = &totals;
    Patch(patches_, library, "msvcrt.dll", "malloc", &MeteredMalloc, gMalloc);
    Patch(patches_, library, "msvcrt.dll", "calloc", &MeteredCalloc, gCalloc);
    Patch(patches_, library, "msvcrt.dll", "realloc", &MeteredRealloc, gRealloc);
    Patch(patches_, library, "msvcrt.dll", "free", &MeteredFree, gFree);
    Patch(patches_, library, "kernel32.dll", "HeapAlloc", &MeteredHeapAlloc, gHeapAlloc);
    Patch(patches_, library, "kernel32.dll", "HeapReAlloc", &MeteredHeapReAlloc, gHeapReAlloc);
    Patch(patches_, library, "kernel32.dll", "HeapFree", &MeteredHeapFree, gHeapFree);
}

LibraryHeapMeter::~LibraryHeapMeter() {
    while (!patches_.empty())
        patches_.pop_back();
    gTotals = nullptr;
}

std::size_t LibraryHeapMeter::LiveBytes() const { return gTotals != nullptr ? gTotals->live : 0; }

std::size_t LibraryHeapMeter::HighWater() const { return gTotals != nullptr ? gTotals->highWater : 0; }

void LibraryHeapMeter::ResetHighWater() {
    if (gTotals != nullptr)
        gTotals->highWater = gTotals->live;
}

std::size_t LibraryHeapMeter::Allocations() const { return gTotals != nullptr ? gTotals->allocations : 0; }

}  // namespace kelm::bench
