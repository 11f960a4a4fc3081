// The one guard of each export of the rendering library. The library runs inside other people's
// programs and the spooler, so no exception may leave it: running out of memory becomes the
// export's failure value.
#pragma once

#include <new>

namespace kelm::rendering {

// The result of `work`, or `failure` when memory ran out on the way.
template <class Result, class Work>
Result Guarded(Result failure, Work&& work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return failure;
    }
}

// For the exports without a result: running out of memory ends the work where it stood.
template <class Work>
void Guarded(Work&& work) {
    try {
        work();
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace kelm::rendering
