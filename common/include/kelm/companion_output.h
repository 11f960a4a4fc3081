// The entry points of the companion output library, which takes the rendering library's record
// stream for a job. The library is found by the model record's file name in the printer's driver
// folder; its entry points are looked up by these names and called with the stdcall convention.
#pragma once

#include <windows.h>

namespace kelm {

// DrvSplStartDocEx and DrvSplStartDoc (printer handle, job id) -> the library's job handle, which
// every later call receives unchanged; null when the job cannot start.
using SplStartDocFunction = HANDLE WINAPI(HANDLE printer, DWORD jobId);
// DrvSplWritePrinter: a write succeeds only when it answers TRUE and reports every byte written.
using SplWritePrinterFunction = BOOL WINAPI(HANDLE job, void* bytes, DWORD count, DWORD* written);
// DrvSplStartPage, DrvSplEndPage, DrvSplEndDoc and DrvSplClose; their results are not used.
using SplJobFunction = BOOL WINAPI(HANDLE job);

inline constexpr char kSplStartDocEx[] = "DrvSplStartDocEx";
inline constexpr char kSplStartDoc[] = "DrvSplStartDoc";
inline constexpr char kSplWritePrinter[] = "DrvSplWritePrinter";
inline constexpr char kSplStartPage[] = "DrvSplStartPage";
inline constexpr char kSplEndPage[] = "DrvSplEndPage";
inline constexpr char kSplEndDoc[] = "DrvSplEndDoc";
inline constexpr char kSplClose[] = "DrvSplClose";

}  // namespace kelm
