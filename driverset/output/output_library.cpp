// The companion output library of the driver set. It hands the rendering library's record stream
// unchanged to the spooler's job on the printer: the host that prints (GDI) has started that job
// with StartDocPrinterW and ends it with EndDocPrinter, so this library only writes.
#include <windows.h>
#include <winspool.h>

#include <new>

namespace {

// What a job handle of this library points to.
struct OutputJob {
    HANDLE printer;
};

HANDLE StartJob(HANDLE printer) {
    if (printer == nullptr)
        return nullptr;
    void* memory = HeapAlloc(GetProcessHeap(), 0, sizeof(OutputJob));
    if (memory == nullptr)
        return nullptr;
    return new (memory) OutputJob{printer};
}

}  // namespace

// The job handle for a printer handle and job id; null when the job cannot start.
extern "C" HANDLE WINAPI DrvSplStartDocEx(HANDLE printer, DWORD /*jobId*/) { return StartJob(printer); }

// The same as DrvSplStartDocEx, for callers of the older name.
extern "C" HANDLE WINAPI DrvSplStartDoc(HANDLE printer, DWORD /*jobId*/) { return StartJob(printer); }

// Writes the bytes into the printer's job; TRUE only when all of them were taken.
extern "C" BOOL WINAPI DrvSplWritePrinter(HANDLE job, void* bytes, DWORD count, DWORD* written) {
    if (written != nullptr)
        *written = 0;
    if (job == nullptr || written == nullptr || (bytes == nullptr && count != 0))
        return FALSE;
    return WritePrinter(static_cast<OutputJob*>(job)->printer, bytes, count, written);
}

// Pages and the document's end need nothing of the spooler's job: the host frames it.
extern "C" BOOL WINAPI DrvSplStartPage(HANDLE job) { return job != nullptr; }
extern "C" BOOL WINAPI DrvSplEndPage(HANDLE job) { return job != nullptr; }
extern "C" BOOL WINAPI DrvSplEndDoc(HANDLE job) { return job != nullptr; }

// Releases the job handle.
extern "C" BOOL WINAPI DrvSplClose(HANDLE job) {
    if (job == nullptr)
        return FALSE;
    return HeapFree(GetProcessHeap(), 0, job);
}
