// The work folders "_kelm" that hold the driver's settings files.
//
// Windows 2000 and later: one machine folder, chosen by the administrator (for a printer
// connection, the server printer's "_KELMDirectoryClient"; else the registry's "_KELMDirectory")
// or by default at the root of the system drive; one user folder in each user's profile.
// Windows NT 4: the system folder for the machine, system folder\tovek\_kelm\<profile name> for
// a user. Folders come without a final backslash; empty means none. Nothing is cached.
#pragma once

#include <string>
#include <string_view>

#include "kelm/printer_context.h"

namespace kelm {

// The name of every work folder, and before Windows 2000 of the folder in the system folder that
// holds the user folders.
inline constexpr std::wstring_view kWorkFolderName = L"_kelm";
inline constexpr std::wstring_view kVendorFolderName = L"tovek";

std::wstring GetMachineWorkFolder(const PrinterContext& context);
std::wstring GetMachineWorkFolderOfPrinter(PrinterHandle printer);

// The Windows 2000 rule for the machine folder, on any version.
std::wstring FindMachineWorkFolder(const PrinterContext& context);
std::wstring FindMachineWorkFolderOfPrinter(PrinterHandle printer);

// The root of the system drive followed by "_kelm", such as C:\_kelm.
std::wstring GetDefaultMachineWorkFolder();

// The folder of the context's settings ini when that is already built and absolute; else the
// calling user's work folder.
std::wstring GetUserWorkFolder(const PrinterContext& context);

// The work folder of the calling thread's user.
std::wstring GetCurrentUserWorkFolder();

// The profile folder of the calling thread's user (its impersonation token, else the process's).
std::wstring GetUserProfileFolder();

enum class FolderLookup : int {
    Unavailable = -1,  // "%USERPROFILE%" but the user has no work folder
    NotFound = 0,      // missing, empty, too long, or the folder does not exist
    Found = 1,
};

struct ClientWorkFolder {
    FolderLookup result = FolderLookup::NotFound;
    std::wstring folder;  // set when Found
};

// The work folder that a "_KELMDirectoryClient" text names: "%SYSTEMROOT%..." is taken from the
// Windows folder, "%USERPROFILE%..." stands for the user's work folder itself, any other text is
// a folder as it stands. Except for the user's folder, the base must exist and "\_kelm" is added.
ClientWorkFolder ResolveClientWorkFolder(std::wstring_view value);

// ResolveClientWorkFolder on a printer-data text value.
ClientWorkFolder ReadWorkFolderFromPrinterData(PrinterHandle printer, const wchar_t* valueName);

}  // namespace kelm
