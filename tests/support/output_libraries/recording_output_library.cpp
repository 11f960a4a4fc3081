// An output library of the tests (see recording_output.h). The variants are this source built
// with KELM_OUTPUT_NO_WRITE (no DrvSplWritePrinter), KELM_OUTPUT_NULL_START (no job starts) or
// KELM_OUTPUT_PER_THREAD (a record for each thread, which its exports read and reset: jobs
// printed on several threads at once each keep their own stream).
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "recording_output.h"

namespace OutputEntry = kelm::test::OutputEntry;
using kelm::test::RecordedCall;

namespace {

constexpr DWORD kNoLimit = 0xFFFFFFFF;

struct Recording {
    std::vector<RecordedCall> calls;
    std::vector<BYTE> bytes;
    DWORD writeLimit = kNoLimit;
};

#ifdef KELM_OUTPUT_PER_THREAD
// The records by thread id. A thread's own record is only ever touched by that thread, so the
// lock guards the map alone.
struct ThreadRecordings {
    ThreadRecordings() { InitializeCriticalSection(&lock); }
    CRITICAL_SECTION lock;
    std::map<DWORD, Recording> byThread;
};

ThreadRecordings& AllRecordings() {
    static ThreadRecordings recordings;
    return recordings;
}

Recording& Current() {
    ThreadRecordings& all = AllRecordings();
    EnterCriticalSection(&all.lock);
    Recording& recording = all.byThread[GetCurrentThreadId()];
    LeaveCriticalSection(&all.lock);
    return recording;
}

void Forget() {
    ThreadRecordings& all = AllRecordings();
    EnterCriticalSection(&all.lock);
    all.byThread.erase(GetCurrentThreadId());
    LeaveCriticalSection(&all.lock);
}
#else
Recording& Current() {
    static Recording recording;
    return recording;
}

void Forget() { Current() = Recording{}; }
#endif

void Record(DWORD entry, HANDLE job, DWORD count = 0) {
    Recording& recording = Current();
    recording.calls.push_back({entry, static_cast<DWORD>(recording.bytes.size()), nullptr, 0, job, count});
}

HANDLE StartJob(DWORD entry, HANDLE printer, DWORD jobId) {
    Recording& recording = Current();
    recording.calls.push_back(
        {entry, static_cast<DWORD>(recording.bytes.size()), printer, jobId, nullptr, 0});
#ifdef KELM_OUTPUT_NULL_START
    return nullptr;
#else
    return kelm::test::RecordedJobHandle();
#endif
}

}  // namespace

extern "C" __declspec(dllexport) HANDLE WINAPI DrvSplStartDocEx(HANDLE printer, DWORD jobId) {
    return StartJob(OutputEntry::SplStartDocEx, printer, jobId);
}

extern "C" __declspec(dllexport) HANDLE WINAPI DrvSplStartDoc(HANDLE printer, DWORD jobId) {
    return StartJob(OutputEntry::SplStartDoc, printer, jobId);
}

#ifndef KELM_OUTPUT_NO_WRITE
extern "C" __declspec(dllexport) BOOL WINAPI
    DrvSplWritePrinter(HANDLE job, void* bytes, DWORD count, DWORD* written) {
    Record(OutputEntry::SplWritePrinter, job, count);
    Recording& recording = Current();
    DWORD taken = count;
    if (recording.writeLimit != kNoLimit && count > 0 &&
        recording.bytes.size() + count > recording.writeLimit)
        taken = count - 1;
    const auto* data = static_cast<const BYTE*>(bytes);
    recording.bytes.insert(recording.bytes.end(), data, data + taken);
    *written = taken;
    return TRUE;
}
#endif

extern "C" __declspec(dllexport) BOOL WINAPI DrvSplStartPage(HANDLE job) {
    Record(OutputEntry::SplStartPage, job);
    return TRUE;
}

extern "C" __declspec(dllexport) BOOL WINAPI DrvSplEndPage(HANDLE job) {
    Record(OutputEntry::SplEndPage, job);
    return TRUE;
}

extern "C" __declspec(dllexport) BOOL WINAPI DrvSplEndDoc(HANDLE job) {
    Record(OutputEntry::SplEndDoc, job);
    return TRUE;
}

extern "C" __declspec(dllexport) BOOL WINAPI DrvSplClose(HANDLE job) {
    Record(OutputEntry::SplClose, job);
    return TRUE;
}

extern "C" __declspec(dllexport) DWORD WINAPI RecordingCallCount() {
    return static_cast<DWORD>(Current().calls.size());
}

extern "C" __declspec(dllexport) BOOL WINAPI RecordingCall(DWORD index, RecordedCall* call) {
    const Recording& recording = Current();
    if (index >= recording.calls.size() || call == nullptr)
        return FALSE;
    *call = recording.calls[index];
    return TRUE;
}

extern "C" __declspec(dllexport) DWORD WINAPI RecordingBytes(BYTE* buffer, DWORD size) {
    const Recording& recording = Current();
    if (buffer != nullptr)
        std::memcpy(buffer, recording.bytes.data(), std::min<std::size_t>(size, recording.bytes.size()));
    return static_cast<DWORD>(recording.bytes.size());
}

extern "C" __declspec(dllexport) void WINAPI RecordingReset() { Forget(); }

extern "C" __declspec(dllexport) void WINAPI RecordingLimitWrites(DWORD bytes) {
    Current().writeLimit = bytes;
}
