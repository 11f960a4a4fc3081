// Questions about the running system: Windows family and version, terminal server, membership
// of the administrators group.
//
// Answers marked cached are asked once a process and kept; the others ask each time.
#pragma once

#include <windows.h>

#include <optional>

#include "kelm/printer_context.h"

namespace kelm {

// The spooler's environment of this build, naming its driver keys in the registry.
#if defined(_WIN64)
inline constexpr wchar_t kBuildEnvironment[] = L"Windows x64";
#else
inline constexpr wchar_t kBuildEnvironment[] = L"Windows NT x86";
#endif

// GetVersionExW; empty when it fails.
std::optional<OSVERSIONINFOW> QueryOsVersion();

bool IsWindows2000OrLater();    // major version 5 or more (cached)
bool IsLaterThanWindowsXp();    // version 5.2 or more
bool IsWindows9x();             // the Windows 95, 98 and Me family
bool IsWindows2000BeforeSp4();  // version 5.0 with a service pack below 4

// True on a terminal server. Later than Windows XP with a printer, the driver set's marker
// library in the printer's driver folder answers; otherwise the system's suite mask.
bool IsTerminalServer(PrinterHandle printer);

// The first answer of IsTerminalServer in this process (cached).
bool IsTerminalServerCached(PrinterHandle printer);

// True when the calling thread's token (its impersonation token, else the process token) is a
// member of the built-in administrators group. Leaves the thread's impersonation as it was.
bool IsAdministrator();

// IsAdministrator, or true without a test for a context opened with the no-rights-check flag.
bool IsContextAdministrator(const PrinterContext* context);

// True when the process token's user is the LocalSystem account, as in the print spooler. What
// the thread impersonates does not count. Asked each time.
bool IsRunningAsSpooler();

}  // namespace kelm
