// How much work the load programs do. A run of the tests does a short form, well within a test
// program's time on a loaded machine; KELM_LOAD_FULL=1 in the environment gives the full counts.
#pragma once

#include <cstdlib>
#include <cstring>

namespace kelm::test {

struct LoadCounts {
    int processes;          // worker programs started side by side
    int threadsPerProcess;  // threads of each worker
    int roundsPerThread;    // print, merge and save, taking turns
    int printRounds;        // open-print-close rounds on one printer
    int loadsPerLibrary;    // LoadLibrary/FreeLibrary of each of the three libraries
    int statusSets;         // status sets through the interface library on one context
};

// The short form keeps each program well inside the test runner's time limit on a busy machine:
// three threads still do each kind of work, on two printers each.
inline constexpr LoadCounts kShortLoad{.processes = 3,
                                       .threadsPerProcess = 3,
                                       .roundsPerThread = 2,
                                       .printRounds = 500,
                                       .loadsPerLibrary = 100,
                                       .statusSets = 1000};
inline constexpr LoadCounts kFullLoad{.processes = 4,
                                      .threadsPerProcess = 8,
                                      .roundsPerThread = 12,
                                      .printRounds = 10000,
                                      .loadsPerLibrary = 1000,
                                      .statusSets = 20000};

inline constexpr char kFullLoadVariable[] = "KELM_LOAD_FULL";

inline const LoadCounts& CurrentLoadCounts() {
    const char* full = std::getenv(kFullLoadVariable);
    return full != nullptr && std::strcmp(full, "1") == 0 ? kFullLoad : kShortLoad;
}

}  // namespace kelm::test
