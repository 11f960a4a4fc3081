// What the load test and its workers agree on: the worker program and the environment through
// which the test hands each worker its part.
#pragma once

#include <array>
#include <cstddef>

namespace kelm::test {

// The worker program, beside the test programs.
inline constexpr wchar_t kLoadWorkerProgram[] = L"kelm_load_worker.exe";

// The printers' names, each ended by kLoadPrinterSeparator but the last.
inline constexpr wchar_t kLoadPrintersVariable[] = L"KELM_LOAD_PRINTERS";
inline constexpr wchar_t kLoadPrinterSeparator = L'|';
// The worker's own folder, for its settings files.
inline constexpr wchar_t kLoadFolderVariable[] = L"KELM_LOAD_FOLDER";
// The event the worker sets once it has done each piece of work alone, and the one it then
// waits for before its threads go.
inline constexpr wchar_t kLoadReadyVariable[] = L"KELM_LOAD_READY";
inline constexpr wchar_t kLoadGoVariable[] = L"KELM_LOAD_GO";

// The file in the worker's folder that holds what its work gave before its threads went: for
// each printer the merge's answer, the job's stream and the settings after the save, each as
// its size in 4 bytes and its bytes. Workers that did their work at the same time as others
// are held to the one that did it alone.
inline constexpr wchar_t kLoadFirstResults[] = L"first results.bin";

// The threads of a worker take turns at the pieces of work and the printers: a thread moves to
// the next printer each round and to the next piece of work after a round on every printer, each
// thread starting one piece and one printer on from the one before it. A short run may so give a
// piece of work to no thread at all.
enum class LoadWork { Print, Merge, Save };
inline constexpr std::array kLoadWorks{LoadWork::Print, LoadWork::Merge, LoadWork::Save};

struct LoadRound {
    LoadWork work;
    std::size_t printer;
};

inline constexpr LoadRound LoadRoundOf(std::size_t thread, std::size_t round, std::size_t printers) {
    return {kLoadWorks[(thread + round / printers) % kLoadWorks.size()], (thread + round) % printers};
}

}  // namespace kelm::test
