// The one guard of each export of the driver's libraries. They run inside other people's
// programs and the spooler, so no exception may leave them: running out of memory, or a
// container asked for more elements than it can ever hold (a count from the engine or a caller,
// beyond reach of a 32-bit address space), becomes the export's failure value.
#pragma once

#include <new>
#include <stdexcept>

namespace kelm {

// The result of `work`, or `failure` when memory ran out on the way.
template <class Result, class Work>
Result Guarded(Result failure, Work&& work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return failure;
    } catch (const std::length_error&) {
        return failure;
    }
}

// For the exports without a result: running out of memory ends the work where it stood.
template <class Work>
void Guarded(Work&& work) {
    try {
        work();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
}

}  // namespace kelm
