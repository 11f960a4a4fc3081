#include "process_usage.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "gdi_object_count.h"

namespace kelm::test {
namespace {

// The runtime library's allocations live in a heap of its own, so every heap is walked.
void AddHeap(HANDLE heap, ProcessUsage& usage) {
    if (!HeapLock(heap))
        return;
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heap, &entry)) {
        if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
            usage.heapBytes += entry.cbData;
            ++usage.heapBlocks;
        }
    }
    HeapUnlock(heap);
}

// Wine answers GetProcessHandleCount with 0; there the handle values in use are counted
// instead. Its handles are multiples of 4 from 4 up, handed out lowest first.
unsigned long CountHandles() {
    DWORD counted = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &counted) && counted != 0)
        return counted;
    constexpr std::uintptr_t kHandleStep = 4;
    constexpr std::uintptr_t kHandleValues = 0x10000;
    for (std::uintptr_t value = kHandleStep; value < kHandleValues; value += kHandleStep) {
        DWORD flags = 0;
        counted += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) ? 1 : 0;
    }
    return counted;
}

}  // namespace

ProcessUsage MeasureProcessUsage() {
    ProcessUsage usage;
    // Room for a few heaps more than there were a moment ago, made meanwhile.
    constexpr DWORD kSpareHeaps = 8;
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + kSpareHeaps);
    const DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    heaps.resize(std::min<std::size_t>(count, heaps.size()));
    for (HANDLE heap : heaps)
        AddHeap(heap, usage);
    usage.handles = CountHandles();
    usage.gdiObjects = CountGdiObjects();
    usage.userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    usage.firstFreeTlsSlot = TlsAlloc();
    if (usage.firstFreeTlsSlot != TLS_OUT_OF_INDEXES)
        TlsFree(usage.firstFreeTlsSlot);
    return usage;
}

std::string Describe(const ProcessUsage& usage) {
    return "heap " + std::to_string(usage.heapBytes) + " bytes in " + std::to_string(usage.heapBlocks) +
           " blocks, " + std::to_string(usage.handles) + " handles, " + std::to_string(usage.gdiObjects) +
           " GDI objects, " + std::to_string(usage.userObjects) + " USER objects, first free TLS slot " +
           std::to_string(usage.firstFreeTlsSlot);
}

}  // namespace kelm::test
