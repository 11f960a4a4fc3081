// The child side of the cut-off test: the user-interface library sees the test's work folder and
// driver folder, and the process ends at its N-th file operation, as a power cut would end it.
#pragma once

#include <windows.h>

#include <string>

namespace kelm::test {

// The exit code of a child that was cut off.
inline constexpr UINT kCutExitCode = 0xc0de;

// What a child is told through its environment.
inline constexpr wchar_t kCutAtVariable[] = L"KELM_CUTOFF_AT";  // 0: never cut
inline constexpr wchar_t kCutPrinterVariable[] = L"KELM_CUTOFF_PRINTER";
inline constexpr wchar_t kCutWorkVariable[] = L"KELM_CUTOFF_WORK";
inline constexpr wchar_t kCutDriversVariable[] = L"KELM_CUTOFF_DRIVERS";  // with its final backslash
inline constexpr wchar_t kCutLogVariable[] = L"KELM_CUTOFF_LOG";

// Reads the environment, points the library's machine work folder and driver folder at the
// test's folders, and counts the library's file operations (opens for writing, writes, moves,
// copies, deletions, profile writes, attribute, size and time changes, folder creation and
// removal, through the wide and the 16-bit file services),
// ending the process with kCutExitCode just before the N-th. Each counted operation is logged
// as a line "<n> <function> <path>". False when the environment names no child run.
bool StartCutPoints();

// Runs the set-up as the spooler runs it for a new printer: the initialise event, then the
// driver-default conversion.
bool RunSpoolerSetup(const std::wstring& printer);

}  // namespace kelm::test
