// The companion output library, which takes the job's record stream. It is loaded from the
// printer's driver folder at the start of a document and freed at its end.
#pragma once

#include <windows.h>

#include <string>

#include "job/output_context.h"

namespace kelm::rendering {

struct DeviceRecord;

// The longest driver path (DRIVER_INFO_2 pDriverPath) whose folder still leaves room for the
// library's name.
inline constexpr std::size_t kLongestDriverPath = 240;

// The full path of the companion library: the folder of the printer's driver file, a backslash
// and the model's library name. The folder is added to the process's PATH when PATH does not hold
// it yet, so that the library finds its own files. Empty when the driver path is missing, longer
// than kLongestDriverPath or without a folder, or the model names no library.
std::wstring BuildCompanionLibraryPath(const DeviceRecord& device, HANDLE printer);

// Loads the library and starts its job for the printer and the job id. Fails, with nothing left
// loaded, when the library does not load, has no write entry point or gives no job handle: a job
// whose stream could not be delivered must not look printed.
bool OpenCompanionLibrary(DeviceRecord& device, DWORD jobId);

// Calls a page or document entry point (DrvSplStartPage, DrvSplEndPage) of the loaded library;
// a library that lacks it is skipped.
void CallCompanionEntry(const OutputContext& output, const char* entryName);

// Ends the library's job (DrvSplEndDoc, DrvSplClose) and frees the library.
void CloseCompanionLibrary(OutputContext& output);

}  // namespace kelm::rendering
