// What the process holds of the system's resources, for the checks that many rounds of work give
// back all they take.
#pragma once

#include <cstddef>
#include <string>

namespace kelm::test {

struct ProcessUsage {
    std::size_t heapBytes = 0;      // bytes of busy blocks in every heap of the process
    std::size_t heapBlocks = 0;     // and their count
    unsigned long handles = 0;      // open handles
    std::size_t gdiObjects = 0;     // CountGdiObjects
    unsigned long userObjects = 0;  // GetGuiResources (Wine answers 0)
    // The lowest free thread-local storage slot: it climbs when a library takes slots that it
    // never gives back.
    unsigned long firstFreeTlsSlot = 0;
};

ProcessUsage MeasureProcessUsage();

std::string Describe(const ProcessUsage& usage);

}  // namespace kelm::test
