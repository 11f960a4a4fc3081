// The heap memory that one loaded library holds: its calls of malloc, calloc, realloc and free
// and of HeapAlloc, HeapReAlloc and HeapFree go, while a meter lives, through stand-ins that
// pass each call on and keep the bytes live now, their high-water mark and the count of
// allocations.
//
// Blocks that the library allocated before the meter began, and frees it makes of them, are
// not counted: the meter starts on a library whose device is not yet enabled.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "import_patch.h"

namespace kelm::bench {

class LibraryHeapMeter {
public:
    explicit LibraryHeapMeter(HMODULE library);
    ~LibraryHeapMeter();
    LibraryHeapMeter(const LibraryHeapMeter&) = delete;
    LibraryHeapMeter& operator=(const LibraryHeapMeter&) = delete;

    // Whether the library's allocations reach the meter: it imports at least one of the calls.
    bool active() const { return !patches_.empty(); }

    // The bytes of the blocks allocated since the meter began and not yet freed.
    std::size_t LiveBytes() const;
    // The largest LiveBytes since the meter began or since the last ResetHighWater.
    std::size_t HighWater() const;
    // Sets the high-water mark to the bytes live now.
    void ResetHighWater();
    // The blocks allocated since the meter began: every malloc, calloc, HeapAlloc and every
    // realloc or HeapReAlloc that gave a block.
    std::size_t Allocations() const;

private:
    std::vector<std::unique_ptr<test::ImportPatch>> patches_;
};

}  // namespace kelm::bench
