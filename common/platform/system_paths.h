// The Windows and system folders and the paths built on them.
//
// Every path is at most kPathChars characters including its terminator; a path that would be
// longer is given as an empty text, never cut. An empty text also means the folder is unknown.
#pragma once

#include <string>
#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

// True when a text of this many characters fits a path buffer with its terminator.
constexpr bool FitsPath(std::size_t length) { return length < kPathChars; }

// folder + "\" + name; empty when either is empty or the result does not fit.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

// folder + name, for a folder that ends with its separator; empty as for JoinPath.
std::wstring AppendToFolder(std::wstring_view folder, std::wstring_view name);

std::wstring GetSystemFolder();         // GetSystemDirectoryW
std::wstring GetWindowsFolder();        // GetWindowsDirectoryW
std::wstring GetSystemWindowsFolder();  // GetSystemWindowsDirectoryW: shared on a terminal server

std::wstring MakeWindowsFilePath(std::wstring_view name);
std::wstring MakeSystemFilePath(std::wstring_view name);

// The printer's driver folder (DRIVER_INFO_3) + name; empty without driver information.
std::wstring MakeDriverFilePath(std::wstring_view name, PrinterHandle printer);

// A path that starts with one or more "..\" (any case) taken from the system folder upwards:
// with C:\WINDOWS\system32, ..\fonts gives C:\WINDOWS\fonts and ..\..\temp gives C:\temp.
// Empty without a leading "..\" or with more levels than the system folder has.
std::wstring ResolveSystemRelativePath(std::wstring_view path);

// The absolute form of `path` with "." and ".." resolved (GetFullPathNameW); empty for an empty
// path or one that would not fit kPathChars.
std::wstring GetFullPath(std::wstring_view path);

}  // namespace kelm
