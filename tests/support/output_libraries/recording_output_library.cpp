// An output library of the tests (see recording_output.h). The variants are this source built
// with KELM_OUTPUT_NO_WRITE (no DrvSplWritePrinter) or KELM_OUTPUT_NULL_START (no job starts).
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "recording_output.h"

namespace OutputEntry = kelm::test::OutputEntry;
using kelm::test::RecordedCall;

namespace {

constexpr DWORD kNoLimit = 0xFFFFFFFF;

std::vector<RecordedCall> gCalls;
std::vector<BYTE> gBytes;
DWORD gWriteLimit = kNoLimit;

void Record(DWORD entry, HANDLE job, DWORD count = 0) {
    gCalls.push_back({entry, static_cast<DWORD>(gBytes.size()), nullptr, 0, job, count});
}

HANDLE StartJob(DWORD entry, HANDLE printer, DWORD jobId) {
    gCalls.push_back({entry, static_cast<DWORD>(gBytes.size()), printer, jobId, nullptr, 0});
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
    DWORD taken = count;
    if (gWriteLimit != kNoLimit && count > 0 && gBytes.size() + count > gWriteLimit)
        taken = count - 1;
    const auto* data = static_cast<const BYTE*>(bytes);
    gBytes.insert(gBytes.end(), data, data + taken);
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
    return static_cast<DWORD>(gCalls.size());
}

extern "C" __declspec(dllexport) BOOL WINAPI RecordingCall(DWORD index, RecordedCall* call) {
    if (index >= gCalls.size() || call == nullptr)
        return FALSE;
    *call = gCalls[index];
    return TRUE;
}

extern "C" __declspec(dllexport) DWORD WINAPI RecordingBytes(BYTE* buffer, DWORD size) {
    if (buffer != nullptr)
        std::memcpy(buffer, gBytes.data(), std::min<std::size_t>(size, gBytes.size()));
    return static_cast<DWORD>(gBytes.size());
}

extern "C" __declspec(dllexport) void WINAPI RecordingReset() {
    gCalls.clear();
    gBytes.clear();
    gWriteLimit = kNoLimit;
}

extern "C" __declspec(dllexport) void WINAPI RecordingLimitWrites(DWORD bytes) { gWriteLimit = bytes; }
