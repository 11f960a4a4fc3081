/*
 * Answers questions about the Windows version, terminal server and the account the code runs
 * under. Version questions mostly go through QueryOsVersion, and a failed version or token call
 * makes the answer no. IsTerminalServer chooses between a marker library and the system's suite
 * mask. Two answers are kept for the process through Cached, whose atomics are the only state
 * shared between threads here.
 */
#include "platform/environment.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/handles.h"
#include "platform/spooler.h"
#include "platform/system_paths.h"

namespace kelm {

namespace {

constexpr DWORD kWindows2000Major = 5;
constexpr DWORD kWindowsServer2003Minor = 2;
constexpr WORD kWindows2000Sp4 = 4;
constexpr wchar_t kTerminalMarkerLibrary[] = L"TK00C150.dll";
constexpr char kTerminalMarkerEntry[] = "_IsTSE_WMICOM_KELM_Printer_Driver";
constexpr int kMarkerTerminalServer = 1;

// A cached yes/no answer: 0 not yet asked, then Yes or No.
enum CachedAnswer : int { NotAsked = 0, Yes = 1, No = 2 };

// Takes no lock, so threads that arrive together may each run ask; it must therefore be harmless
// to repeat. The first answer stored wins for all of them.
template <class Ask>
bool Cached(std::atomic<int>& answer, Ask ask) {
    int known = answer.load(std::memory_order_acquire);
    if (known == NotAsked) {
        known = ask() ? Yes : No;
        int expected = NotAsked;
        // On failure the exchange puts the stored answer into expected. If this thread found No
        // but another has already stored Yes, known becomes 1 and both return true.
        if (!answer.compare_exchange_strong(expected, known, std::memory_order_acq_rel))
            known = expected;
    }
    return known == Yes;
}

std::atomic<int> windows2000Answer{NotAsked};
std::atomic<int> terminalServerAnswer{NotAsked};

bool AskTerminalMarker(PrinterHandle printer) {
    std::wstring path = AppendToFolder(GetDriverDirectoryOrSpool(printer), kTerminalMarkerLibrary);
    if (path.empty())
        return false;
    // The marker stays loaded until the function returns, so its entry can still be called below.
    UniqueLibrary marker(LoadLibraryW(path.c_str()));
    if (!marker)
        return false;
    using MarkerEntry = int(WINAPI*)();
    auto entry = reinterpret_cast<MarkerEntry>(
        reinterpret_cast<void*>(GetProcAddress(marker.get(), kTerminalMarkerEntry)));
    return entry != nullptr && entry() == kMarkerTerminalServer;
}

bool AskTerminalSuite() {
    OSVERSIONINFOEXW version{};
    version.dwOSVersionInfoSize = sizeof version;
    version.wSuiteMask = VER_SUITE_TERMINAL;
    // VER_AND asks that the bits set in wSuiteMask be present; other suites of the system do not
    // matter.
    DWORDLONG mask = VerSetConditionMask(0, VER_SUITENAME, VER_AND);
    return VerifyVersionInfoW(&version, VER_SUITENAME, mask) != FALSE;
}

}  // namespace

std::optional<OSVERSIONINFOW> QueryOsVersion() {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExW(&version))
        return std::nullopt;
    return version;
}

bool IsWindows2000OrLater() {
    return Cached(windows2000Answer, [] {
        auto version = QueryOsVersion();
        return version && version->dwMajorVersion >= kWindows2000Major;
    });
}

bool IsLaterThanWindowsXp() {
    auto version = QueryOsVersion();
    // Windows XP is 5.1 and fails both tests; 5.2 passes the second, and 6.0 passes the first
    // whatever its minor version.
    return version && (version->dwMajorVersion > kWindows2000Major ||
                       (version->dwMajorVersion == kWindows2000Major &&
                        version->dwMinorVersion >= kWindowsServer2003Minor));
}

bool IsWindows9x() {
    auto version = QueryOsVersion();
    return version && version->dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}

bool IsWindows2000BeforeSp4() {
    // The extended structure is needed for wServicePackMajor; its size field tells GetVersionExW
    // which of the two forms to fill. Version 5.0 with service pack 3 gives true, with service
    // pack 4 false.
    OSVERSIONINFOEXW version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version)))
        return false;
    return version.dwMajorVersion == kWindows2000Major && version.dwMinorVersion == 0 &&
           version.wServicePackMajor < kWindows2000Sp4;
}

bool IsTerminalServer(PrinterHandle printer) {
    // Without a printer there is no driver folder to look in, so the suite mask answers on newer
    // systems too.
    if (printer != nullptr && IsLaterThanWindowsXp())
        return AskTerminalMarker(printer);
    return AskTerminalSuite();
}

bool IsTerminalServerCached(PrinterHandle printer) {
    return Cached(terminalServerAnswer, [printer] { return IsTerminalServer(printer); });
}

// CheckTokenMembership asks the thread's impersonation token, or a copy of the process token
// when the thread has none, without impersonating or reverting: a thread that serves a client
// under the client's token keeps that token afterwards.
bool IsAdministrator() {
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    UniqueSid administrators;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0,
                                  0, 0, 0, 0, administrators.put()))
        return false;
    BOOL member = FALSE;
    // The call's own success and the membership are separate results, and both must be true. A
    // group that is present in the token for denial only, as in an unelevated administrator's
    // token, does not count as membership.
    return CheckTokenMembership(nullptr, administrators.get(), &member) && member;
}

bool IsContextAdministrator(const PrinterContext* context) {
    // A null context does not skip the test; only a context with checkRights off does.
    if (context != nullptr && !context->work.checkRights)
        return true;
    return IsAdministrator();
}

bool IsRunningAsSpooler() {
    UniqueKernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put()))
        return false;
    DWORD size = 0;
    // This first call has no buffer and is expected to fail; it serves to learn the size. If it
    // fails for another reason, size stays 0 and the next test ends the function.
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (size < sizeof(TOKEN_USER))
        return false;
    // The block is larger than TOKEN_USER because the SID that User.Sid points to lies in it as
    // well, so the buffer must outlive the comparison.
    std::vector<std::uint8_t> buffer(size);
    if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size))
        return false;
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    UniqueSid localSystem;
    if (!AllocateAndInitializeSid(&ntAuthority, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0,
                                  localSystem.put()))
        return false;
    const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
    return user->User.Sid != nullptr && EqualSid(user->User.Sid, localSystem.get());
}

}  // namespace kelm
