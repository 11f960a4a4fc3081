// Settings packages: a printer's whole settings (device options, printer configuration, custom
// sizes, stamps, and each preset and quality set as a file of its own) exported into a package
// folder beside the machine work folder, removed again, and spread from a combined file at
// install time.
//
// A package folder is <machine work folder>\kelm\<14 time digits><settings file's base name>\;
// its files are named by a six-digit base-36 code of the time: "K<code>1.ksb" the package,
// "K<code><i>.ksd" the presets and "K<code+1><i>.ksq" the quality sets. A list beside the
// settings file (extension "lst") names them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <windows.h>

#include "kelm/printer_context.h"

namespace kelm {

// Six base-36 digits ('0'-'9', 'A'-'Z'), most significant first, and a NUL.
using Base36Code = std::array<wchar_t, 7>;

// The seconds of `time` on a calendar of 31-day months from 1970, in 32-bit arithmetic.
std::uint32_t PackageTimeCode(const SYSTEMTIME& time);
// `value` modulo 36^6 as six digits.
Base36Code EncodeBase36Code(std::uint32_t value);
// One up from the last digit, carrying leftwards; a carry past the first digit is dropped.
void IncrementBase36Code(Base36Code& code);

// Creates the package folder of a settings file and gives the package's path. False when a folder
// could not be created (the path is still given) or there is no machine work folder.
bool CreatePackageFolder(std::wstring_view settingsFile, std::wstring& packagePath, PrinterContext& context);
// Writes the package, its preset and quality files and the list. Stops at the first failure.
bool ExportSettingsPackage(std::wstring_view settingsFile, std::wstring_view packagePath,
                           PrinterContext& context);
// Deletes every file of the folder of `fileInFolder` and then the folder; true when it was
// removed.
bool DeletePackageFolder(std::wstring_view fileInFolder);
// Removes the package that the settings file's list names, and the list. Only a package folder
// directly under the machine work folder's "kelm" folder is removed. Always true.
bool DeleteSettingsPackage(std::wstring_view settingsFile, PrinterContext& context);
// Copies the sections of the install list's package's combined preset and quality files into
// the files they name. False only when out of memory.
bool SpreadPackageSections(PrinterContext& context);

}  // namespace kelm
