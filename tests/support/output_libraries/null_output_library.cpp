// The null output library. Its job handle is a token of its own; every write succeeds in full.
#include "null_output.h"

#include <vector>

#include "kelm/companion_output.h"

namespace {

std::vector<std::uint32_t> gWriteSizes;
int gJobToken = 0;

HANDLE JobHandle() { return &gJobToken; }

}  // namespace

extern "C" {

__declspec(dllexport) HANDLE WINAPI DrvSplStartDocEx(HANDLE /*printer*/, DWORD /*jobId*/) {
    gWriteSizes.clear();
    return JobHandle();
}

__declspec(dllexport) BOOL WINAPI
    DrvSplWritePrinter(HANDLE job, void* /*bytes*/, DWORD count, DWORD* written) {
    if (job != JobHandle() || written == nullptr)
        return FALSE;
    gWriteSizes.push_back(count);
    *written = count;
    return TRUE;
}

// The sizes are kept for one page at a time, so that a long job needs no more memory than a page.
__declspec(dllexport) BOOL WINAPI DrvSplStartPage(HANDLE job) {
    gWriteSizes.clear();
    return job == JobHandle();
}
__declspec(dllexport) BOOL WINAPI DrvSplEndPage(HANDLE job) { return job == JobHandle(); }
__declspec(dllexport) BOOL WINAPI DrvSplEndDoc(HANDLE job) { return job == JobHandle(); }
__declspec(dllexport) BOOL WINAPI DrvSplClose(HANDLE job) { return job == JobHandle(); }

__declspec(dllexport) void WINAPI NullOutputWriteSizes(const std::uint32_t** sizes, std::size_t* count) {
    *sizes = gWriteSizes.data();
    *count = gWriteSizes.size();
}

}  // extern "C"
