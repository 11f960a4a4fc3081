// The record of the output libraries of the tests, which stand in for the companion output
// library: they take the rendering library's calls as the shipped one does and keep every call
// and every byte written, for the test to read back through their exports.
//
// Shared by the libraries and the tests; plain types only, since the two sides have runtimes of
// their own.
#pragma once

#include <windows.h>

namespace kelm::test {

// The entry point of a recorded call.
namespace OutputEntry {
enum : DWORD {
    SplStartDocEx = 1,
    SplStartDoc = 2,
    SplWritePrinter = 3,
    SplStartPage = 4,
    SplEndPage = 5,
    SplEndDoc = 6,
    SplClose = 7,
};
}

struct RecordedCall {
    DWORD entry;         // OutputEntry
    DWORD streamOffset;  // bytes of the stream taken before the call
    HANDLE printer;      // the start of a document: its printer handle
    DWORD jobId;         // and its job id
    HANDLE job;          // every other call: the job handle it was given
    DWORD count;         // a write: the bytes offered
};

// The job handle that the libraries hand out.
inline HANDLE RecordedJobHandle() { return reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x4B454C4D)); }

// The libraries, in the tests' own folder: every entry point; no DrvSplWritePrinter; a start of
// document that answers null; every entry point with a record for each thread.
inline constexpr wchar_t kRecordingOutputLibrary[] = L"kelm_recording_output.dll";
inline constexpr wchar_t kNoWriteOutputLibrary[] = L"kelm_no_write_output.dll";
inline constexpr wchar_t kNullStartOutputLibrary[] = L"kelm_null_start_output.dll";
inline constexpr wchar_t kThreadRecordingOutputLibrary[] = L"kelm_thread_recording_output.dll";

// Exports of every variant beside the companion library's own.
inline constexpr char kRecordingCallCount[] = "RecordingCallCount";  // DWORD ()
inline constexpr char kRecordingCall[] = "RecordingCall";            // BOOL (DWORD index, RecordedCall*)
inline constexpr char kRecordingBytes[] = "RecordingBytes";  // DWORD (BYTE*, DWORD size): the total size
inline constexpr char kRecordingReset[] = "RecordingReset";  // void (): forgets calls, bytes and limit
// void (DWORD bytes): the write that would take the stream past `bytes` reports one byte short.
inline constexpr char kRecordingLimitWrites[] = "RecordingLimitWrites";

}  // namespace kelm::test
